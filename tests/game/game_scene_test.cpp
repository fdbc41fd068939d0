/*
 * Plays the puzzle screen through its buttons, touches and back key, and checks what it saves,
 * where it leads and where it puts things. Most tests open a level with play(), act, run frames
 * until the animations are over, then read the board, the saved hints or the running scene. Layout
 * is compared in window coordinates, so that scaling and parent offsets count too. The board
 * exists only after the opening curtain has crossed, and a replay makes a new one, so a board
 * pointer must be fetched again after a replay, whereas a change of window shape keeps the same
 * board.
 */
#include "PlayScreenFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Navigation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "home/SettingsLayer.h"
#include "home/ShopScene.h"
#include "puzzle/Board.h"
#include "rewards/DailyPuzzlesScene.h"
#include "selection/LevelGridLayer.h"
#include "selection/LevelScene.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace {

class PlayScreen : public PlayScreenTest {};

TEST_F(PlayScreen, BuildsItsControlsBehindTheCurtains) {
    auto lv = levelfile::openLevel("PRAWN", 3);
    // The scene is made directly here instead of through play(), so that the moment before the
    // board exists can be seen.
    Stage::instance().replaceScene(GameScene::createScene({"PRAWN", 3, lv}));
    GameScene* game = GameScene::shown();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->board(), nullptr);  // not before the left curtain has crossed
    frames(18);
    ASSERT_NE(game->board(), nullptr);
    EXPECT_EQ(game->getChildByTag(GameScene::kBoardTag), game->board());
    ASSERT_NE(game->hintCount(), nullptr);
    EXPECT_EQ(game->hintCount()->getString(), "0");
    ASSERT_NE(game->controls()->findByName("grade_hand"), nullptr);
    EXPECT_EQ(audio->currentMusic(), "Audio/deepsea.mp3");
    EXPECT_EQ(game->warmUpRequests(), GameScene::kWarmUpCount);
    ASSERT_NE(game->videoButton(), nullptr);
    EXPECT_FALSE(game->videoButton()->isEnabled());  // no platform video without the Java side
}

TEST_F(PlayScreen, TheHintButtonSpendsAHintOrOpensTheShop) {
    GameScene* game = play("PRAWN", 3);
    tap(game->controls()->findByName("Button_2_0_3"));
    auto* shop = dynamic_cast<ShopScene*>(game->getChildren().back());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isOverlay());
    EXPECT_EQ(shop->getLocalZOrder(), 100000);
    // Removed directly, without its closing animation, so that the next tap reaches the hint
    // button at once.
    shop->removeFromParent();

    // The saved count is changed behind the screen's back. The tap must spend from the saved
    // value, 1 to 0, whatever the label showed before.
    saved::set(keys::pointOut, 1);
    tap(game->controls()->findByName("Button_2_0_3"));
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    EXPECT_EQ(game->hintCount()->getString(), "0");
    int hinted = 0;
    // Counts the cells marked by the hint. How many there are depends on the piece, so the test
    // asks for at least one.
    game->board()->forEachCell([&](BoardCell* c) { hinted += c->isHinted(); });
    EXPECT_GT(hinted, 0);
}

TEST_F(PlayScreen, AfterTheWinNoButtonReactsButTheBackKeyLeaves) {
    GameScene* game = play("PRAWN", 3);
    saved::set(keys::pointOut, 3);
    // The win is set by hand, without solving, so no results layer is involved and the buttons are
    // stopped by the won state itself.
    game->setWin(true);
    for (const char* name : {"Button_2_0_1", "Button_2_0_2", "Button_2_0_3", "Button_2_0_4"})
        tap(game->controls()->findByName(name));
    // Each button would leave its own trace: a spent hint, a settings layer or another scene. The
    // three checks cover these in turn.
    EXPECT_EQ(saved::get(keys::pointOut), 3);
    EXPECT_EQ(game->getChildByName("set"), nullptr);
    EXPECT_EQ(running(), game);
    backKey();
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
    EXPECT_EQ(GameScene::shown(), nullptr);  // at once, not only when the old scene is released
}

TEST_F(PlayScreen, TheBackKeyFirstClosesTheSettings) {
    GameScene* game = play("PRAWN", 3);
    tap(game->controls()->findByName("Button_2_0_2"));
    ASSERT_NE(dynamic_cast<SettingsLayer*>(game->getChildByName("set")), nullptr);
    backKey();
    frames(1);
    EXPECT_EQ(game->getChildByName("set"), nullptr);
    // One press closes one layer, so the play screen must still be running after it.
    EXPECT_EQ(running(), game);
    tap(game->controls()->findByName("Button_2_0_1"));
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
    EXPECT_EQ(GameScene::shown(), nullptr);
}

TEST_F(PlayScreen, AShortWindowScalesAndLiftsTheBoard) {
    window(1067);
    GameScene* game = play("PRAWN", 3);
    Board* board = game->board();
    // 1067 / 1280 is about 0.834. The rest of the width is split evenly, 800 * (1 - 0.834) / 2 =
    // 66.6, and the board is lifted by half the missing height, (1280 - 1067) / 2 = 106.5.
    EXPECT_FLOAT_EQ(board->getScale(), 1067.0f / 1280);
    EXPECT_NEAR(board->getPositionX(), 66.6, 0.1);
    EXPECT_NEAR(board->getPositionY(), 106.5, 0.1);
    // Scaled about its corner, the board stays centred across the window.
    Vec2 centre = board->convertToWorldSpace(board->centreCells());
    EXPECT_NEAR(centre.x, 400, 0.5);
    EXPECT_FLOAT_EQ(game->controls()->getScale(), 1067.0f / 1280);
}

TEST_F(PlayScreen, AReplayPutsTheBoardAndTheTrayWhereTheFirstShowDid) {
    // Where every cell and tray piece sits on the window, and the board's scale.
    auto layout = [](Board* board) {
        // The scale goes in as a first point with y 0, so that a single comparison of two lists
        // covers scale, cells and tray.
        std::vector<Vec2> at{{board->getScale(), 0}};
        auto world = [](Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
        board->forEachCell([&](BoardCell* c) { at.push_back(world(c)); });
        // Thirteen tags are tried, the base and the twelve after it; tags without a piece are
        // skipped. Going by tag keeps the order the same for both boards, whatever the order of
        // the tray's children.
        for (int tag = Board::kBoxTagBase; tag <= Board::kBoxTagBase + 12; ++tag)
            if (Node* box = board->tray()->getChildByTag(tag)) at.push_back(world(box));
        return at;
    };
    for (float height : {1067.0f, 1422.0f}) {
        SCOPED_TRACE(height);
        window(height);
        // Set again for each height, because the loop body wins the level and the next round needs
        // it unsolved.
        saved::setInt(keys::setProgressKey("CORAL"), 43);  // not yet won: it opens unsolved
        GameScene* game = play("CORAL", 44);
        // Copied out as plain points, since the replay replaces the board they were read from.
        const std::vector<Vec2> first = layout(game->board());
        solveByTouch(game);
        ASSERT_TRUE(game->isWon());
        // The results come up only after the win animation, so they are looked for five seconds
        // later.
        frames(300);
        ResultsLayer* results = childOf<ResultsLayer>(game);
        ASSERT_NE(results, nullptr);
        tap(results->replayButton());
        frames(121 + 30);  // the results fade out, the level starts again and the pieces fly home
        ASSERT_FALSE(game->isWon());
        // Compared without a tolerance: a replay has to reach the very same positions, not merely
        // close ones.
        EXPECT_EQ(layout(game->board()), first);
    }
}

// Where the board's cells and the pieces in its tray sit on the window, and its scale.
struct BoardLayout {
    float scale = 0;
    std::vector<Vec2> cells;
    std::map<int, Vec2> shownPieces;  // by tag
};
// Takes a snapshot that stays valid when the board moves or goes. Cells are kept in visiting
// order, pieces by tag, and hidden tray pieces are left out, so a placed piece is absent from the
// map.
BoardLayout boardLayout(Board* board) {
    BoardLayout at{board->getScale(), {}, {}};
    auto world = [](Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    board->forEachCell([&](BoardCell* c) { at.cells.push_back(world(c)); });
    for (Node* box : board->tray()->getChildren())
        if (box->getTag() >= Board::kBoxTagBase && box->isVisible()) at.shownPieces[box->getTag()] = world(box);
    return at;
}

// Every cell where `fresh` has it, and every piece shown in the tray where `fresh` shows it.
void expectLaidOutAs(const BoardLayout& now, const BoardLayout& fresh) {
    EXPECT_NEAR(now.scale, fresh.scale, 1e-5);
    // A failed assertion here leaves only this helper; the calling test goes on. The sizes have to
    // agree first, because the loop below reads both lists by the same index.
    ASSERT_EQ(now.cells.size(), fresh.cells.size());
    for (size_t i = 0; i < now.cells.size(); ++i) {
        EXPECT_NEAR(now.cells[i].x, fresh.cells[i].x, 0.01) << i;
        EXPECT_NEAR(now.cells[i].y, fresh.cells[i].y, 0.01) << i;
    }
    // Goes through the pieces shown now, not those of the fresh layout, so a piece already placed
    // on the board may be missing. Callers who care about the number compare the map sizes
    // themselves.
    for (const auto& [tag, at] : now.shownPieces) {
        ASSERT_TRUE(fresh.shownPieces.count(tag)) << tag;
        EXPECT_NEAR(at.x, fresh.shownPieces.at(tag).x, 0.01) << tag;
        EXPECT_NEAR(at.y, fresh.shownPieces.at(tag).y, 0.01) << tag;
    }
}

TEST_F(PlayScreen, TheBoardLiesBetweenTheTitleAtTheTopAndTheControlsAtTheBottom) {
    struct Case {
        // The insets are the strips to keep clear at the top and bottom. With 1867, 96 and 70 the
        // title's top edge has to lie at 1867 - 96 - 20 = 1751, and no control may reach below 70.
        float height, top, bottom;
    } cases[] = {{1067, 0, 0}, {1280, 0, 0}, {1867, 0, 0}, {1867, 96, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.top << " " << c.bottom);
        window(c.height);
        Stage::instance().setSafeInsets({c.top, c.bottom});
        GameScene* game = play("SEAL", 80);  // a big board and a full tray
        Board* board = game->board();
        // The title is placed by its centre, so half its height down gives its lower edge, the
        // limit for the cells.
        float title = game->title()->getPositionY() - game->title()->getContentSize().height / 2;
        EXPECT_NEAR(game->title()->getPositionY() + game->title()->getContentSize().height / 2, c.height - c.top - 20, 0.01);
        // Each value starts at the far end of its range, so the first node measured replaces it: 0
        // where the highest point is sought, a huge number where the lowest is.
        float cellsTop = 0, trayBottom = 1e9f, controlsTop = 0, controlsBottom = 1e9f;
        board->forEachCell([&](BoardCell* cell) {
            cellsTop = std::max(cellsTop, cell->convertToWorldSpace({0, cell->getContentSize().height}).y);
        });
        for (Node* box : board->tray()->getChildren())
            trayBottom = std::min(trayBottom, box->convertToWorldSpace({}).y);
        for (Node* button : game->controls()->getChildren()) {
            controlsTop = std::max(controlsTop, button->convertToWorldSpace({0, button->getContentSize().height}).y);
            controlsBottom = std::min(controlsBottom, button->convertToWorldSpace({}).y);
        }
        // Together these give the order from top to bottom: title, cells, tray, controls, with no
        // overlap between neighbours.
        EXPECT_LT(cellsTop, title);
        EXPECT_GT(trayBottom, controlsTop);
        EXPECT_GE(controlsBottom, c.bottom);
        EXPECT_LT(controlsBottom, c.bottom + 80);  // the controls keep to the bottom edge
    }
}

TEST_F(PlayScreen, ATurnLaysTheBoardOutForTheNewShapeKeepingItsPlacedPiecesAndSendingTheHeldOneHome) {
    // The layout a fresh play screen has on each shape.
    std::map<float, BoardLayout> fresh;
    for (float h : {1067.0f, 1867.0f}) {
        window(h);
        // Taken before any piece is placed, so these layouts hold the full tray for each shape.
        fresh[h] = boardLayout(play("CORAL", 44)->board());
    }
    window(1280);
    saved::setInt(keys::setProgressKey("CORAL"), 43);
    GameScene* game = play("CORAL", 44);
    // From here a change of the frame size runs layOutAgain; the resizing below relies on this
    // handler.
    Stage::instance().setViewChangedHandler(navigation::layOutAgain);
    Board* board = game->board();
    std::string error;
    auto first = automation::nextMove(*board, error);
    ASSERT_TRUE(first);
    drag(first->from, first->to);
    frames(30);
    // One piece has to be on the board before the turn, to show later that it stays there.
    ASSERT_TRUE(automation::isPlaced(*board, first->color));
    auto held = automation::nextMove(*board, error);
    ASSERT_TRUE(held);
    auto& touches = Stage::instance().events();
    // The touch begins and moves but does not end, so the piece is still in the hand when the
    // window changes.
    touches.dispatchTouch(TouchPhase::began, held->from);
    touches.dispatchTouch(TouchPhase::moved, held->to);
    ASSERT_NE(board->heldBox(), nullptr);

    for (float h : {1067.0f, 1867.0f}) {
        SCOPED_TRACE(h);
        // Width and height are both halved: 400 by 533.5 has the shape of 800 by 1067, so the
        // layout must match the fresh one measured at that height.
        Stage::instance().setFrameSize({400, h / 2});  // a page of that shape, half the pixels
        ASSERT_EQ(GameScene::shown(), game);
        ASSERT_EQ(game->board(), board);  // the same board, laid out again
        // The turn has let go of the held piece. In the second round this stays so, since nothing
        // is picked up in between.
        EXPECT_EQ(board->heldBox(), nullptr);
        EXPECT_TRUE(automation::isPlaced(*board, first->color));
        expectLaidOutAs(boardLayout(board), fresh[h]);
        // The held piece is back in the tray and counted again, so just the one placed piece is
        // missing.
        EXPECT_EQ(boardLayout(board).shownPieces.size() + 1, fresh[h].shownPieces.size()) << "all but the placed one";

        // The controls shrink on a short window, to about 0.834 at 1067, but do not grow past full
        // size at 1867.
        EXPECT_NEAR(game->controls()->getScale(), std::min(1.0f, h / 1280), 1e-5);  // the controls, fitted again
        EXPECT_NEAR(game->title()->getPositionY(), h - 20 - game->title()->getContentSize().height / 2, 0.01);
    }
    touches.dispatchTouch(TouchPhase::ended, held->to);  // the finger that held a piece lifts: nothing lands
    frames(30);
    EXPECT_FALSE(automation::isPlaced(*board, held->color));
    // Solving to the end shows that the board still takes touches correctly after two turns.
    solveByTouch(game);
    EXPECT_TRUE(game->isWon());
}

TEST_F(PlayScreen, DailyModeShowsTheDifficultyAndLeadsBackToTheDailyPuzzles) {
    // The third argument asks for daily mode, in which the set name is a difficulty.
    GameScene* game = play("Hard", 7, true);
    bool titled = false;
    // Looks through the direct children for a text reading exactly "Hard", without relying on a
    // node name.
    for (Node* c : game->getChildren())
        if (auto* t = dynamic_cast<Text*>(c)) titled = titled || t->getString() == "Hard";
    EXPECT_TRUE(titled);
    tap(game->controls()->findByName("Button_2_0_1"));
    EXPECT_NE(dynamic_cast<DailyPuzzlesScene*>(running()), nullptr);
    game = play("Easy", 2, true);
    backKey();
    EXPECT_NE(dynamic_cast<DailyPuzzlesScene*>(running()), nullptr);
}

// Whatever way the level was reached (here none: no home, no level choice before it).
TEST_F(PlayScreen, BackLeadsToTheLevelChoiceOfTheSetsOwnGroupWithItsGridOpen) {
    // The flag is the group the set belongs to: PRAWN must open the ordinary level choice, SEAL
    // the hard one.
    for (auto [set, deep] : {std::pair{"PRAWN", false}, {"SEAL", true}}) {
        SCOPED_TRACE(set);
        GameScene* game = play(set, 2);
        ASSERT_NE(game, nullptr);
        tap(game->controls()->findByName("Button_2_0_1"));
        auto* levels = dynamic_cast<LevelScene*>(running());
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->isHard(), deep);
        ASSERT_NE(levels->openGrid(), nullptr);
        EXPECT_EQ(levels->openGrid()->setName(), set);
    }
}

TEST_F(PlayScreen, RestartAndReplayPutTheBoardBack) {
    GameScene* game = play("PRAWN", 3);
    RefPtr<Board> board(game->board());  // kept, so that no new board can take its address
    tap(game->controls()->findByName("Button_2_0_4"));
    // Checked before any frame runs: the board is busy from the tap itself, and the twelve frames
    // that follow let the pieces get home before solving starts.
    EXPECT_TRUE(board->isBusy());  // pieces fly home
    frames(12);
    solveByTouch(GameScene::shown());
    ASSERT_TRUE(game->isWon());
    frames(300);  // the bursts, the bubbles, then the results
    ResultsLayer* results = nullptr;
    for (Node* c : game->getChildren())
        if (auto* r = dynamic_cast<ResultsLayer*>(c)) results = r;
    ASSERT_NE(results, nullptr);
    tap(results->replayButton());
    frames(121);  // the results fade out, then the level starts again
    EXPECT_FALSE(game->isWon());
    // A replay makes a new board, unlike the turn of the window, which keeps it. The new one must
    // also get the z-order of 100.
    EXPECT_NE(game->board(), board.get());
    EXPECT_EQ(game->board()->getLocalZOrder(), 100);
}

TEST_F(PlayScreen, WithoutTheShopsSceneFileTheHintButtonLeavesThePlayScreenPlayable) {
    ASSERT_TRUE(std::filesystem::remove(copyOfResources() / "CSBs" / "ShopScene.csb"));
    GameScene* game = play("PRAWN", 3);
    // Cleared just before the tap, so that the line found below can only come from asking for the
    // shop.
    logsink::clear();
    tap(game->controls()->findByName("Button_2_0_3"));  // no hints: the shop is asked for
    EXPECT_EQ(childOf<ShopScene>(game), nullptr);
    EXPECT_TRUE(logsink::contains("CSBs/ShopScene.csb is missing or damaged: the screen is passed over"));
    // After the failed shop the same button must still spend a hint, which shows that nothing is
    // left covering the controls.
    saved::set(keys::pointOut, 1);
    tap(game->controls()->findByName("Button_2_0_3"));
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    backKey();
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
}

TEST_F(PlayScreen, TheHintCountPlateFitsItsTextByOneRuleAfterEveryChange) {
    videosReady(true);
    saved::set(keys::pointOut, 1);
    GameScene* game = play("PRAWN", 3);
    // Checks the label against the saved count and then the plate against the label. With a text
    // 20 wide the plate must be 48 - 10 + 20 = 58 and the label sit at 29.
    auto fits = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(game->hintCount()->getString(), std::to_string(saved::get(keys::pointOut)));
        float text = game->hintCount()->getContentSize().width;
        float plate = game->hintPlate()->getContentSize().width;
        EXPECT_FLOAT_EQ(plate, 48 - 10 + text);  // the plate as drawn, less 10, plus the text
        EXPECT_FLOAT_EQ(game->hintCount()->getPositionX(), plate / 2);
    };
    fits("load");
    Node* hint = game->controls()->findByName("Button_2_0_3");
    tap(hint);
    // No frame has run since the tap, so the plate has to be fitted in the same step that changes
    // the text.
    fits("a hint");
    tap(hint);  // none left: the shop, whose video buys one
    ShopScene* shop = childOf<ShopScene>(game);
    ASSERT_NE(shop, nullptr);
    frames(70);
    tap(shop->videoButton());
    answerVideo(1);
    frames(1);
    fits("a bought hint");
    shop->removeFromParent();
    tap(game->videoButton());
    answerVideo(1);
    frames(1);
    fits("a video's hint");
    // Runs a little longer to catch a later step that would resize the plate by another rule.
    frames(20);
    fits("a video's hint, a moment later");
    navigation::showHintsReceived(game, 10000, 10, navigation::HintSource::video);
    fits("ten received hints");
    // The whole way of the count: 1 at loading, 0 after the hint, 1 from the shop, 2 from the
    // video, and 10 received make 12.
    EXPECT_EQ(saved::get(keys::pointOut), 12);
}

TEST_F(PlayScreen, AnEarnedVideoForAHintGrantsOne) {
    videosReady(true);
    GameScene* game = play("PRAWN", 3);
    saved::set(keys::pointOut, 4);
    game->videoSuccess(nullptr);  // not a video this screen asked for: nothing
    frames(20);
    EXPECT_EQ(saved::get(keys::pointOut), 4);

    ASSERT_TRUE(game->videoButton()->isEnabled());
    tap(game->videoButton());
    // Disabled as soon as it is tapped, so a second video cannot be asked for while the first is
    // pending.
    EXPECT_FALSE(game->videoButton()->isEnabled());
    // The reward type is what tells a hint video from others when its answer comes back.
    EXPECT_EQ(SDKUtil::getInstance()->getRewardType(), RewardADType::hint);
    answerVideo(1);
    frames(20);
    EXPECT_EQ(saved::get(keys::pointOut), 5);
    EXPECT_EQ(game->hintCount()->getString(), "5");
    // The loading layer must be gone after the answer, or it would go on covering the screen.
    EXPECT_EQ(SDKUtil::getInstance()->getLoadingLayer(), nullptr);
}

}  // namespace
