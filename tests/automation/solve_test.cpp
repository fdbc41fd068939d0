// "solve" plays a shipped level through the touch events a player makes.
#include "AutomationFixture.h"

#include "app/StoredKeys.h"
#include "engine/base/Files.h"
#include "levels/LevelFiles.h"
#include "puzzle/Board.h"
#include "puzzle/GameScene.h"

using namespace eng;

namespace {

class Solve : public AutomationTest {
 protected:
    void SetUp() override {
        AutomationTest::SetUp();
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
    }
    void TearDown() override {
        AutomationTest::TearDown();
        Files::instance().reset();
    }
    Board* open(const std::string& set, int level, Size window) {
        Stage::instance().setFrameSize(window);
        auto lv = levelfile::openLevel(set, level);
        EXPECT_TRUE(lv) << set << " " << level;
        if (!lv) return nullptr;
        Stage::instance().replaceScene(GameScene::createScene({set, level, lv}));
        for (int i = 0; i < 30; ++i) Stage::instance().step(1.0f / 60);  // the curtains open, the board is built
        return GameScene::shown() ? GameScene::shown()->board() : nullptr;
    }
    static bool full(const Board* board) {
        bool filled = true;
        board->forEachCell([&](const BoardCell* c) { filled = filled && c->isFilled(); });
        return filled;
    }
};

TEST_F(Solve, PrawnLevelOneIsWonOnEveryWindowShape) {
    for (Size window : {Size{800, 1280}, Size{800, 1067}, Size{800, 1422}}) {
        saved::setInt("PRAWN", 0);  // the last shape's solve stored the win: start unsolved again
        Board* board = open("PRAWN", 1, window);
        ASSERT_TRUE(board);
        EXPECT_FALSE(full(board));
        ASSERT_TRUE(run("expect-scene GameScene\nsolve\nwait 0.5\n")) << failure << " at height " << window.height;
        EXPECT_TRUE(full(board));
        EXPECT_TRUE(board->isWinning());
        EXPECT_EQ(board->heldBox(), nullptr);
    }
}

TEST_F(Solve, LaterLevelsOfSeveralSets) {
    for (const char* set : {"PRAWN", "CORAL", "LOBSTER"})
        for (int level : {2, 40, 80}) {
            Board* board = open(set, level, {800, 1280});
            ASSERT_TRUE(board);
            ASSERT_TRUE(run("solve\n")) << set << " " << level << ": " << failure;
            EXPECT_TRUE(full(board)) << set << " " << level;
        }
}

// In-process runs keep the headless program's frames: each picture the play screen
// warms up is there the frame after it is asked for, however busy the machine is.
TEST_F(Solve, ThePlayScreensWarmUpKeepsToTheProgramsFrames) {
    auto lv = levelfile::openLevel("PRAWN", 2);
    ASSERT_TRUE(lv);
    Stage::instance().replaceScene(GameScene::createScene({"PRAWN", 2, lv}));
    GameScene* game = GameScene::shown();
    ASSERT_TRUE(game);
    for (int frame = 1; frame <= GameScene::kWarmUpCount + 1; ++frame) {
        Stage::instance().step(1.0f / 60);
        EXPECT_EQ(game->warmUpLoads(), frame - 1) << "frame " << frame;
    }
}

TEST_F(Solve, WithoutABoardTheScriptFails) {
    EXPECT_FALSE(run("solve\n"));
    EXPECT_EQ(failure, "test.txt:1: solve: expected a board on screen, found none");
}

}  // namespace
