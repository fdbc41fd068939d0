// Rewarded videos end to end: a screen's button asks, the platform answers as its
// callbacks hand answers on, and only the screen that asked grants, once, on the
// engine's thread in the next frame.
#include <thread>

#include "PlayScreenFixture.h"
#include "app/Calendar.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/ShopScene.h"
#include "rewards/DailyScene.h"
#include "rewards/HintRewardDialog.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace {

class VideoRewards : public PlayScreenTest {
 protected:
    static int rewardDialogs(Node* n) {
        int count = dynamic_cast<HintRewardDialog*>(n) != nullptr;
        for (Node* c : n->getChildren()) count += rewardDialogs(c);
        return count;
    }
    static int logCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : logsink::lines()) n += l == line;
        return n;
    }
    // With no hints, the hint button opens the shop over the board; the panel slides in.
    ShopScene* openShop(GameScene* game) {
        tap(game->controls()->findByName("Button_2_0_3"));
        frames(70);
        return childOf<ShopScene>(game);
    }
    // PRAWN 3 won under the shop: the shop is modal, so the board beneath cannot be
    // finished by touch and its completion comes as the end of the win sequence brings it.
    ShopScene* shopOverResults(GameScene* game) {
        ShopScene* shop = openShop(game);
        game->setWin(true);
        game->showWinOutcome();
        return shop;
    }
};

TEST_F(VideoRewards, TheShopsVideoOverTheResultsGrantsOneHint) {
    videosReady(true);
    GameScene* game = play("PRAWN", 3);
    ShopScene* shop = shopOverResults(game);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(childOf<ResultsLayer>(game), nullptr);
    ASSERT_TRUE(shop->videoButton()->isEnabled());
    tap(shop->videoButton());
    answerVideo(1);
    frames(1);
    EXPECT_EQ(rewardDialogs(game), 1);
    EXPECT_NE(childOf<HintRewardDialog>(shop), nullptr);
    EXPECT_EQ(saved::get(keys::pointOut), 1);
    EXPECT_EQ(shop->headLabel()->getString(), "1");
}

TEST_F(VideoRewards, AnAnswerFromAnotherThreadIsActedOnAtTheNextFrameOnce) {
    videosReady(true);
    GameScene* game = play("PRAWN", 3);
    saved::set(keys::pointOut, 2);
    ASSERT_TRUE(game->videoButton()->isEnabled());
    tap(game->videoButton());
    std::thread platform([] { answerVideo(1); });
    platform.join();
    EXPECT_EQ(saved::get(keys::pointOut), 2);
    EXPECT_EQ(rewardDialogs(game), 0);
    frames(1);
    EXPECT_EQ(saved::get(keys::pointOut), 3);
    EXPECT_EQ(rewardDialogs(game), 1);

    logsink::clear();
    answerVideo(1);  // the same answer delivered again
    frames(20);
    EXPECT_EQ(saved::get(keys::pointOut), 3);
    EXPECT_EQ(rewardDialogs(game), 1);
    EXPECT_EQ(logCount("video answer 1 without a request: ignored"), 1);
    EXPECT_EQ(game->hintCount()->getString(), "3");
}

// A skipped video (0) or a failed one (any other value but 1) takes the loading overlay away and
// pays nothing, not even when a late "watched" follows; a watched one pays once.
TEST_F(VideoRewards, OnlyAWatchedVideoPays) {
    videosReady(true);
    saved::set(keys::pointOut, 2);
    struct Case {
        int result;
        bool pays;
    } cases[] = {{0, false}, {2, false}, {-1, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        GameScene* game = play("PRAWN", 3);  // its video button offers one video
        int before = saved::get(keys::pointOut);
        tap(game->videoButton());
        ASSERT_NE(SDKUtil::getInstance()->getLoadingLayer(), nullptr);
        answerVideo(c.result);
        answerVideo(1);  // late: the request is settled
        frames(1);
        EXPECT_EQ(SDKUtil::getInstance()->getLoadingLayer(), nullptr);
        EXPECT_EQ(saved::get(keys::pointOut), before + (c.pays ? 1 : 0));
        EXPECT_EQ(rewardDialogs(game), c.pays ? 1 : 0);
    }
}

TEST_F(VideoRewards, AnswersNobodyAskedForGrantNothing) {
    videosReady(true);
    GameScene* game = play("PRAWN", 3);
    ShopScene* shop = shopOverResults(game);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(childOf<ResultsLayer>(game), nullptr);
    logsink::clear();
    for (int i = 0; i < 60; ++i) {  // a platform layer that answers every frame
        answerVideo(1);
        frames(1);
    }
    EXPECT_EQ(rewardDialogs(game), 0);
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    EXPECT_EQ(logCount("video answer 1 without a request: ignored"), 60);

    // The sign-in track, open for a video sign-in, signs nobody in either.
    ASSERT_TRUE(Calendar::getInstance()->setFixedDate(2025, 3, 1));
    Stage::instance().replaceScene(DailyScene::createScene());
    frames(1);
    answerVideo(1);
    frames(1);
    EXPECT_TRUE(Calendar::getInstance()->isDailyReady());
    EXPECT_EQ(saved::get(keys::pointOut), 0);
    Calendar::getInstance()->setClock({});
}

}  // namespace
