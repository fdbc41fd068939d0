/*
 * Checks the layer shown after a won level: its share and star, its buttons, the win count, the
 * ads and the achievement banners. Most tests put the layer over a play screen directly, while a
 * few solve the board by touch and wait for the layer to come up. Creating the layer already
 * counts the win and asks for the ad, so saved values must be set beforehand. The outcome is read
 * from the layer, the save, the log and the scene that runs afterwards.
 */
#include <algorithm>

#include "PlayScreenFixture.h"
#include "app/Achievements.h"
#include "app/automation/BoardSolver.h"
#include "engine/base/NotificationCenter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "platform/SDKUtil.h"
#include "puzzle/Board.h"
#include "rewards/HintRewardDialog.h"
#include "scenery/FatFish.h"
#include "selection/LevelScene.h"
#include "selection/ResultsLayer.h"

using namespace eng;

namespace {

// SDKUtil is dropped both before and after each test, so a reward type or a pending video from one
// test cannot reach the next.
class Results : public PlayScreenTest {
 protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        SDKUtil::destroyInstance();
    }
    void TearDown() override {
        SDKUtil::destroyInstance();
        PlayScreenTest::TearDown();
    }
    // The results of `level` of `set` over its play screen, as the completion puts them.
    ResultsLayer* results(const std::string& set = "CORAL", int level = 5) {
        // Every call starts a new play screen and creates a layer, and so raises "WinNum" by one.
        // The set goes in at creation but the level only through setLevel, which "next" needs in
        // order to know what follows.
        m_game = play(set, level);
        ResultsLayer* layer = ResultsLayer::createWithLevel(set);
        EXPECT_NE(layer, nullptr);
        layer->setLevel(level);
        m_game->addChild(layer, 10000);
        return layer;
    }
    // Compares whole log lines, so a longer message that merely contains the text is not counted.
    static int interstitialRequests() {
        const auto& lines = logsink::lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "show inters success!"));
    }
    template <class T>
    static int childrenOf(Node* n) {
        // Adds 1 for each direct child of type T; anything deeper in the tree is left out.
        int count = 0;
        for (Node* c : n->getChildren()) count += dynamic_cast<T*>(c) != nullptr;
        return count;
    }
    // Wins the level on screen as a player does, each tray piece dragged to its place
    // (a level done before opens solved: restart first), and waits for the win
    // sequence; returns the results layer it ends with.
    ResultsLayer* winByTouches(const std::string& set, int level) {
        m_game = play(set, level);
        Board* board = automation::findBoard();
        EXPECT_NE(board, nullptr);
        if (!board) return nullptr;
        if (board->isSolved()) {
            tap(m_game->controls()->findByName("Button_2_0_4"));
            frames(90);
        }
        EXPECT_TRUE(solve(board));
        // Waits frame by frame for at most 600 frames, ten seconds, and stops as soon as the layer
        // is there. If it never comes, the null below reaches the caller's assertion and the test
        // does not hang.
        for (int i = 0; i < 60 * 10 && childrenOf<ResultsLayer>(m_game) == 0; ++i) frames(1);
        for (Node* c : m_game->getChildren())
            if (auto* layer = dynamic_cast<ResultsLayer*>(c)) return layer;
        return nullptr;
    }
    GameScene* m_game = nullptr;
};

TEST_F(Results, ShowsTheSetsShareDone) {
    // A set has 80 levels, so 20 done is 25.0% and 60 is 75.0%. The other two are ties at one
    // decimal, 1 / 80 = 1.25% and 79 / 80 = 98.75%, and the expected texts end in the even digit:
    // 1.2 and 98.8.
    struct Case {
        int done;
        const char* text;
    } cases[] = {{20, "25.0%"}, {60, "75.0%"}, {1, "1.2%"}, {79, "98.8%"}};
    for (const Case& c : cases) {
        saved::setInt("CORAL", c.done);
        ResultsLayer* layer = results();
        EXPECT_EQ(layer->percent()->getString(), c.text) << c.done;
        EXPECT_TRUE(layer->star()->isVisible());
        EXPECT_TRUE(layer->percent()->isVisible());
    }
}

TEST_F(Results, AFinishedSetHidesTheStarAndTheShareAndCheers) {
    saved::setInt("CORAL", 80);
    // Cleared before the play screen starts, so the two sounds expected below are all that the
    // start and the results play together.
    audio->clear();
    ResultsLayer* layer = results("CORAL", 80);
    EXPECT_FALSE(layer->star()->isVisible());
    EXPECT_FALSE(layer->percent()->isVisible());
    // The order counts as well: the jellyfish sound comes first, the achievement sound second.
    auto effects = audio->effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(effects[0].find("jellyfish"), std::string::npos);
    EXPECT_EQ(effects[1], "Audio/AchieveIn.mp3");
}

TEST_F(Results, AFinishedSetTakesTheCaptionOfTheShareAwayWithIt) {
    saved::setInt("PRAWN", 79);
    ResultsLayer* layer = winByTouches("PRAWN", 79);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->root()->getChildByName("caption")->isVisible());

    saved::setInt("PRAWN", 80);  // a finished set whose fish is free, replaying its last level
    // Without the freed fish, winning level 80 would start the rescue, as the tests of the reward
    // layer show, and no results layer would come. The caption is checked beside the share because
    // a caption left alone would announce a number that is gone.
    saved::setBool(keys::saveFishKey("PRAWN"), true);
    layer = winByTouches("PRAWN", 80);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->percent()->isVisible());
    EXPECT_FALSE(layer->root()->getChildByName("caption")->isVisible());
}

TEST_F(Results, TheFirstResultsCountOneWinWithoutTheHomeScreenBefore) {
    // Started straight into a level: nobody has stored "WinNum" yet.
    ASSERT_NE(winByTouches("PRAWN", 1), nullptr);
    // The default of -1 tells a value that was never stored from a stored 0, so this proves that
    // the layer wrote the count itself.
    EXPECT_EQ(saved::getInt("WinNum", -1), 1);
    ASSERT_NE(winByTouches("PRAWN", 2), nullptr);
    EXPECT_EQ(saved::getInt("WinNum", -1), 2);
}

TEST_F(Results, CountsItselfAndAsksForAnInterstitialOnEveryFifthWin) {
    // The count after the win decides: 4 + 1 = 5 and 14 + 1 = 15 ask for an ad, 6 + 1 = 7 does
    // not. At least 10 stars are needed, so 9 fails on the same fifth win. Multiples of 20 also
    // need the rating: 19 + 1 = 20 asks only when rated, and 39 + 1 = 40 stays free even with 300
    // stars.
    struct Case {
        int winsBefore, stars;
        bool rated;
        int interstitials;
    } cases[] = {
        {0, 10, false, 0},   // the first results layer
        {4, 10, false, 1},   // the fifth
        {4, 9, false, 0},    // too few stars for ads here
        {14, 10, false, 1},  // the fifteenth
        {19, 10, false, 0},  // the twentieth is kept free until the player rates
        {19, 10, true, 1},
        {39, 300, false, 0},
        {6, 10, true, 0},
    };
    for (const Case& c : cases) {
        saved::setInt("WinNum", c.winsBefore);
        saved::setInt("StarNumber", c.stars);
        saved::setBool("HasRated", c.rated);
        m_game = play("CORAL", 5);
        // Cleared after the play screen has started, so only what the creation of the layer logs
        // is counted.
        logsink::clear();
        ResultsLayer* layer = ResultsLayer::createWithLevel("CORAL");
        ASSERT_NE(layer, nullptr);
        // Checked before the layer is added to the play screen: creation alone has to count the
        // win.
        EXPECT_EQ(saved::getInt("WinNum", -1), c.winsBefore + 1);
        EXPECT_EQ(interstitialRequests(), c.interstitials) << c.winsBefore << " wins, " << c.stars << " stars";
        m_game->addChild(layer);
    }
}

TEST_F(Results, AnnouncesAStarAchievementReachedExactlyOnce) {
    saved::setInt("StarNumber", 240);
    ResultsLayer* first = results();
    // A star achievement is reached at its exact number, not by passing it. 240 brings
    // UNLOCK_NORMAL and a single banner, although the 20 that brings UNLOCK_EASY lies far below.
    EXPECT_EQ(achievements::state("UNLOCK_NORMAL"), achievements::reached);
    EXPECT_EQ(first->banners().queued(), 1);
    frames(2);
    int bannerRoots = 0;
    // A banner is known by its z order of 99999 together with the blueMission_1 node inside it;
    // each match adds 1.
    for (Node* c : first->getChildren()) bannerRoots += c->getLocalZOrder() == 99999 && c->findByName("blueMission_1");
    EXPECT_EQ(bannerRoots, 1);

    // The stars are still 240, but the state already says reached, so the second layer has nothing
    // to announce.
    ResultsLayer* again = results();
    EXPECT_EQ(again->banners().queued(), 0);
    EXPECT_EQ(achievements::state("SEA_MISSION_1"), achievements::open);  // 240 is not 80
}

TEST_F(Results, WithoutAVideoTheRowClosesUp) {
    ResultsLayer* layer = results();
    // Without a video the button is taken out of the layout altogether, not just hidden, so
    // looking it up by name finds nothing.
    EXPECT_EQ(layer->videoButton(), nullptr);
    EXPECT_EQ(layer->root()->getChildByName("Button_1_0"), nullptr);
    // The video button (128 wide) stood 40 right of "next": the two move by 64 + 20.
    EXPECT_FLOAT_EQ(layer->replayButton()->getPositionX(), 232 + 84);
    EXPECT_FLOAT_EQ(layer->nextButton()->getPositionX(), 394 + 84);
    EXPECT_TRUE(layer->replayButton()->isVisible());
    EXPECT_TRUE(layer->nextButton()->isVisible());
}

TEST_F(Results, ReplayStartsOnceHoweverOftenItIsPressed) {
    ResultsLayer* layer = results();
    // The layer is destroyed during the test; the weak pointer turns null then and can be asked
    // without touching freed memory.
    WeakPtr<ResultsLayer> alive(layer);
    tap(layer->replayButton());
    tap(layer->replayButton());
    EXPECT_TRUE(layer->isBusy());
    // The bubbles hang on the play screen, not on the layer, and therefore outlive it. A second
    // start by the second tap would show here as 2.
    EXPECT_EQ(childrenOf<ParticleSystem>(m_game), 1);
    frames(119);
    EXPECT_NE(alive.get(), nullptr);  // still fading
    frames(3);
    EXPECT_EQ(alive.get(), nullptr);
    // The restart happens on the same play screen: it counts as not won again and has a board.
    EXPECT_FALSE(m_game->isWon());
    EXPECT_NE(m_game->board(), nullptr);
    frames(600);
    EXPECT_EQ(childrenOf<ParticleSystem>(m_game), 0);  // the bubbles go after 10 s more
}

TEST_F(Results, NextOpensTheFollowingLevel) {
    ResultsLayer* layer = results("CORAL", 5);
    tap(layer->nextButton());
    frames(1);
    ASSERT_NE(GameScene::shown(), nullptr);
    // The old play screen has been replaced, so its pointer is only compared here and not
    // followed.
    EXPECT_NE(GameScene::shown(), m_game);
    EXPECT_EQ(GameScene::shown()->level(), 6);
    EXPECT_EQ(GameScene::shown()->setName(), "CORAL");
}

TEST_F(Results, NextAfterTheLastLevelListsTheSetsOfItsGroup) {
    // Level 80 is the last of a set, so there is no level 81 to open. CORAL must lead to the basic
    // list and SEAL to the hard one.
    for (auto [set, hard] : {std::pair{"CORAL", false}, std::pair{"SEAL", true}}) {
        ResultsLayer* layer = results(set, 80);
        tap(layer->nextButton());
        frames(1);
        auto* levels = dynamic_cast<LevelScene*>(running());
        ASSERT_NE(levels, nullptr) << set;
        EXPECT_EQ(levels->isHard(), hard) << set;
    }
}

TEST_F(Results, AnEarnedVideoGrantsOneHintOnTheLayer) {
    saved::setInt("PointOut", 2);
    // Videos are made ready before the layer is built, because without one the layer comes up with
    // no video button.
    videosReady(true);
    ResultsLayer* layer = results();
    ASSERT_TRUE(layer->videoButton()->isVisible());
    tap(layer->videoButton());
    EXPECT_EQ(SDKUtil::getInstance()->getRewardType(), RewardADType::over2);
    answerVideo(1);
    frames(1);
    EXPECT_EQ(saved::getInt("PointOut", 0), 3);
    EXPECT_EQ(childrenOf<HintRewardDialog>(layer), 1);
    EXPECT_TRUE(logsink::contains("111111111111111"));

    // Gone with the layer: no more grants.
    int observers = NotificationCenter::instance().observerCount("RewardADCallBack");
    layer->removeFromParent();
    frames(1);
    EXPECT_EQ(NotificationCenter::instance().observerCount("RewardADCallBack"), observers - 1);
}

TEST_F(Results, TheLargeOfferCanBeWatchedOrWavedAway) {
    saved::setInt("StarNumber", 30);
    ResultsLayer* layer = results();
    // Without the platform no video is ever ready: put the offer up by hand.
    layer->showLargeOffer();
    EXPECT_FALSE(layer->replayButton()->isVisible());
    EXPECT_FALSE(layer->nextButton()->isVisible());
    ASSERT_NE(layer->offerPanel(), nullptr);
    EXPECT_FALSE(layer->offerPanel()->isTouchEnabled());  // until the button has arrived
    // The button needs about a fifth of a second to slide in; 13 frames bring it to its final
    // place.
    frames(13);
    Size v = Stage::instance().getWinSize();
    Size b = layer->offerButton()->getContentSize();
    EXPECT_FLOAT_EQ(layer->offerButton()->getPositionX(), v.width / 2);
    EXPECT_FLOAT_EQ(layer->offerButton()->getPositionY(), v.height / 2 - b.height / 2 - 300);
    EXPECT_EQ(layer->offerPanel()->getOpacity(), 100);
    EXPECT_TRUE(layer->offerPanel()->isTouchEnabled());

    // Waved away: the row is back.
    tap(layer->offerPanel());
    EXPECT_EQ(layer->offerPanel(), nullptr);
    EXPECT_EQ(layer->offerButton(), nullptr);
    EXPECT_TRUE(layer->replayButton()->isVisible());
    EXPECT_TRUE(layer->nextButton()->isVisible());
    // The accessors are null right after the tap, while the node count is taken one frame later,
    // when the panel must have left the tree.
    frames(1);
    EXPECT_EQ(childrenOf<Panel>(layer), 0);

    // Watched: the video is asked for and its reward arrives on the layer.
    layer->showLargeOffer();
    frames(13);
    Button* offer = layer->offerButton();
    tap(offer);
    EXPECT_EQ(layer->offerButton(), nullptr);
    EXPECT_TRUE(layer->replayButton()->isVisible());
    // The large offer asks with over1 and the small video button with over2, which keeps the two
    // requests apart.
    EXPECT_EQ(SDKUtil::getInstance()->getRewardType(), RewardADType::over1);
    int before = saved::getInt("PointOut", 0);
    SDKUtil::getInstance()->getRewardADResult(1);
    EXPECT_EQ(saved::getInt("PointOut", 0), before + 1);
    EXPECT_EQ(childrenOf<HintRewardDialog>(layer), 1);
}

TEST_F(Results, TheBackKeyWavesTheLargeOfferAwayBeforeItLeavesThePlayScreen) {
    saved::setInt("StarNumber", 30);
    ResultsLayer* layer = results();
    layer->showLargeOffer();  // by hand, as above
    frames(13);
    // The first press is used up by the offer, so the play screen is still running; only the
    // second one reaches it.
    backKey();
    EXPECT_EQ(layer->offerPanel(), nullptr);
    EXPECT_TRUE(layer->nextButton()->isVisible());
    EXPECT_EQ(running(), m_game);
    backKey();  // the results have no close: the play screen goes back
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
}

TEST_F(Results, WithoutItsSceneFileTheWinIsStillCountedAndAnnounced) {
    saved::setInt("StarNumber", 20);
    saved::setInt("WinNum", 3);
    // The root points to the settings folder, so the layer's scene file cannot be found. Creation
    // must still return a layer, with 3 + 1 = 4 wins counted and the achievement for 20 stars
    // queued.
    Files::instance().reset();
    Files::instance().setRoot(settings.dir().string());  // no resources there
    ResultsLayer* layer = ResultsLayer::createWithLevel("CORAL");
    ASSERT_NE(layer, nullptr);
    running()->addChild(layer);
    EXPECT_TRUE(logsink::contains("CSBs/OverScene.csb"));
    EXPECT_EQ(saved::getInt("WinNum", -1), 4);
    EXPECT_EQ(achievements::state("UNLOCK_EASY"), achievements::reached);
    EXPECT_EQ(layer->banners().queued(), 1);
    // Two frames let the queue start its banner while there are no resources to build it from.
    frames(2);
}

TEST_F(Results, ShortWindowsScaleTheLayout) {
    window(1067);
    ResultsLayer* layer = results();
    // The layout is 1280 high, so a window of 1067 gives a scale of about 0.834. It shrinks around
    // its middle: the layout point (400, 640) has to land on (400, 533.5), the centre of the
    // window.
    EXPECT_FLOAT_EQ(layer->root()->getScale(), 1067.0f / 1280);
    EXPECT_TRUE(logsink::contains("visibleSize.height:1067.000000"));
    Vec2 centre = layer->root()->convertToWorldSpace({400, 640});
    EXPECT_NEAR(centre.x, 400, 0.01);
    EXPECT_NEAR(centre.y, 1067.0 / 2, 0.01);
}

}  // namespace
