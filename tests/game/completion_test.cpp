#include "PlayScreenFixture.h"

#include "app/CommonTool.h"
#include "engine/ui/BitmapText.h"
#include "puzzle/BlockGame.h"
#include "puzzle/TishiReward.h"
#include "rewards/Achievements.h"
#include "rewards/GetRewardLayer.h"
#include "rewards/ProblemScene.h"
#include "selection/OverScene.h"

using namespace eng;

namespace {

class Completion : public PlayScreenTest {
 protected:
    void TearDown() override {
        CommonTool::getInstance()->setClock(nullptr);
        PlayScreenTest::TearDown();
    }
    template <class T>
    static T* childOf(Node* n) {
        for (Node* c : n->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
};

TEST_F(Completion, AFirstCompletionStoresProgressAndAStarOnce) {
    saved::setInt("CORAL", 4);
    GameScene* game = play("CORAL", 5);
    game->toOverScene();
    EXPECT_EQ(saved::getInt("CORAL", 0), 5);
    EXPECT_EQ(saved::get(keys::starNumber), 1);
    for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 1) << id;
    ASSERT_NE(childOf<OverScene>(game), nullptr);
    EXPECT_EQ(childOf<OverScene>(game)->m_level, 5);

    game->toOverScene();  // the same level again: nothing stored changes
    EXPECT_EQ(saved::getInt("CORAL", 0), 5);
    EXPECT_EQ(saved::get(keys::starNumber), 1);
}

TEST_F(Completion, TheEightiethStarOpensTheDeepGroup) {
    saved::set(keys::starNumber, 79);
    GameScene* game = play("PRAWN", 3);
    game->toOverScene();
    EXPECT_TRUE(saved::get(keys::hasSenior));
    saved::setBool("HasSenior", false);
    game = play("PRAWN", 4);
    game->toOverScene();  // 80 → 81 leaves it alone
    EXPECT_FALSE(saved::get(keys::hasSenior));
}

TEST_F(Completion, LevelEightyRescuesTheFishOnce) {
    saved::setInt("OCTOPUS", 79);
    saved::set(keys::starNumber, 10);
    GameScene* game = play("OCTOPUS", 80);
    game->toOverScene();
    EXPECT_TRUE(saved::getBool("SAVE_FISH_OCTOPUS", false));
    EXPECT_EQ(saved::getInt("OCTOPUS", 0), 80);
    EXPECT_NE(childOf<GetRewardLayer>(game), nullptr);
    EXPECT_EQ(childOf<OverScene>(game), nullptr);
    EXPECT_FALSE(game->m_blockGame->isVisible());
    EXPECT_EQ(achievements::state("OCTOPUS"), achievements::reached);
    // The rescue's star is counted once, by the reward layer.
    EXPECT_EQ(saved::get(keys::starNumber), 11);
    for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 1) << id;

    game = play("OCTOPUS", 80);
    game->toOverScene();
    EXPECT_NE(childOf<OverScene>(game), nullptr);
    EXPECT_EQ(saved::get(keys::starNumber), 11);
}

TEST_F(Completion, ADailyPuzzleRecordsTheDayAndRewardsItsDifficulty) {
    ASSERT_TRUE(CommonTool::getInstance()->setFixedDate(2026, 12, 23));
    saved::set(keys::pointOut, 1);
    GameScene* game = play("Hard", 12, true);
    game->toOverScene();
    EXPECT_EQ(saved::getInt("HardDailyDay", 0), 357);
    EXPECT_EQ(saved::get(keys::pointOut), 4);
    auto* problems = dynamic_cast<ProblemScene*>(running());
    ASSERT_NE(problems, nullptr);
    auto* reward = childOf<TishiReward>(problems);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(static_cast<BitmapText*>(reward->findByName("BitmapFontLabel_17"))->getString(), "3");
    EXPECT_EQ(saved::getInt("Hard", 0), 0);  // no set progress, no star
    EXPECT_EQ(saved::get(keys::starNumber), 0);
    EXPECT_FALSE(CommonTool::getInstance()->isHardReady());
}

TEST_F(Completion, TheFifthDailyPuzzleMakesASailor) {
    for (int day = 1; day <= 6; ++day) {
        GameScene* game = play("Easy", day, true);
        game->toOverScene();
        if (day == 5) {
            EXPECT_EQ(achievements::state("SAILOR"), achievements::reached);
            EXPECT_EQ(static_cast<ProblemScene*>(running())->m_banners.m_bannerCount, 1);
        }
    }
    EXPECT_EQ(achievements::counter("SAILOR"), 5);
}

}  // namespace
