/*
 * Follows the rescue that begins when the last level of a set is won, from the saved counts to the
 * show on screen. Winning level 80 puts a RescueLayer on the play screen, and stars, achievements
 * and hints are recorded at that moment, before a frame runs. The frames after it only show what
 * was stored: banners, the fish with its box, the chest and the OK button. The tests therefore
 * read the save first, then step through the show by frame counts at 60 a second and check that
 * nothing is granted twice.
 */
#include "PlayScreenFixture.h"
#include "app/Achievements.h"
#include "app/RandomStreams.h"
#include "app/TextTable.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/AchievementScene.h"
#include "rewards/RescueLayer.h"
#include "scenery/FatFish.h"

using namespace eng;

namespace {

class RewardLayer : public PlayScreenTest {
 protected:
    // The rescue of `set` as the completion of its level 80 starts it.
    RescueLayer* rescue(const std::string& set = "PRAWN") {
        // 79 levels done make this win the one that completes the set, which is what starts the
        // rescue in place of the results. When no layer is found the failure is recorded and null
        // returned, so callers assert before they use it.
        saved::setInt(set, 79);
        m_game = play(set, 80);
        m_game->showWinOutcome();
        for (Node* c : m_game->getChildren())
            if (auto* layer = dynamic_cast<RescueLayer*>(c)) return layer;
        ADD_FAILURE() << "no reward layer";
        return nullptr;
    }
    // The names on the banners shown so far, in the order they appeared.
    static std::vector<std::string> bannerNames(Node* host) {
        std::vector<std::string> names;
        for (Node* c : host->getChildren())
            if (Node* banner = c->findByName("blueMission_1"))
                names.push_back(static_cast<Text*>(banner->findByName("acheivementName"))->getString());
        return names;
    }
    // Banners show titles, not ids, so expected names go through the same text table.
    static std::string title(const char* id) { return texttable::get("Achievement.xml", id); }
    GameScene* m_game = nullptr;
};

TEST_F(RewardLayer, RecordsTheRescueOnceAtOnce) {
    saved::setInt("StarNumber", 79);
    // The star achievements keep counters of their own. They start at 79 like the star number, so
    // one rescue takes both to 80.
    for (const char* id : achievements::starNames) saved::setInt(keys::achievementProgressKey(id), 79);
    RescueLayer* layer = rescue("OCTOPUS");
    ASSERT_NE(layer, nullptr);
    // No frame has run since the win, so these values must have been written at once and not by
    // the show; leaving early cannot lose them.
    EXPECT_EQ(saved::getInt("StarNumber", 0), 80);
    EXPECT_EQ(achievements::state("OCTOPUS"), achievements::reached);
    EXPECT_EQ(achievements::counter("OCTOPUS"), 1);
    EXPECT_EQ(achievements::state("SEA_MISSION_1"), achievements::reached);
    EXPECT_EQ(achievements::counter("IRON_CROWN"), 1);
    // The 80th star opens the deep group, also when a rescue brings it.
    EXPECT_TRUE(saved::getBool("HasSenior", false));

    frames(60 * 12);  // the whole show: nothing is counted again
    EXPECT_EQ(saved::getInt("StarNumber", 0), 80);
    for (const char* id : achievements::starNames) EXPECT_EQ(achievements::counter(id), 80) << id;
    EXPECT_EQ(achievements::counter("IRON_CROWN"), 1);
}

TEST_F(RewardLayer, BannersFollowInRuleOrderTwoSecondsApart) {
    // One rescue is already counted, so this one is the second and earns IRON_CROWN as well. With
    // CRAB itself and the 80th star, that makes three banners.
    saved::setInt(keys::achievementProgressKey("IRON_CROWN"), 1);  // the second rescue
    saved::setInt("StarNumber", 79);
    for (const char* id : achievements::starNames) saved::setInt(keys::achievementProgressKey(id), 79);
    RescueLayer* layer = rescue("CRAB");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->banners().queued(), 3);
    frames(1);
    EXPECT_EQ(bannerNames(layer), (std::vector<std::string>{title("CRAB")}));
    // The first banner is up after frame 1. At 1 + 118 = 119 frames it is still alone, at 121 the
    // second has joined it, and at 241 the third: one every 120 frames.
    frames(118);
    EXPECT_EQ(bannerNames(layer).size(), 1u);
    frames(2);
    EXPECT_EQ(bannerNames(layer), (std::vector<std::string>{title("CRAB"), title("IRON_CROWN")}));
    frames(120);
    EXPECT_EQ(bannerNames(layer),
              (std::vector<std::string>{title("CRAB"), title("IRON_CROWN"), title("SEA_MISSION_1")}));
}

TEST_F(RewardLayer, TheHintsAreGrantedWithTheRescueAndShownByTheOpenChest) {
    for (auto [seed, set] : {std::pair{1u, "PRAWN"}, std::pair{7u, "CORAL"}, std::pair{42u, "CRAB"}}) {
        randomStreams::seed(seed);
        saved::setInt("PointOut", 3);
        RescueLayer* layer = rescue(set);
        ASSERT_NE(layer, nullptr);
        // The save starts each round at 3, so the rest is the grant. A grant of 4, for example,
        // leaves 7 in the save and must later read "X4" at the chest.
        int granted = saved::getInt("PointOut", 0) - 3;
        EXPECT_GE(granted, 2) << seed;
        EXPECT_LE(granted, 5) << seed;
        EXPECT_EQ(layer->rewardCount(), granted);
        frames(620);  // 10.33 s: the chest is there, its hints not shown yet
        EXPECT_EQ(layer->countText(), nullptr);
        EXPECT_EQ(layer->okButton(), nullptr);
        EXPECT_EQ(layer->fish()->getChildByTag(RescueLayer::kBoxTag), nullptr);  // delivered
        frames(20);  // 10.67 s
        ASSERT_NE(layer->countText(), nullptr);
        EXPECT_EQ(layer->countText()->getString(), "X" + std::to_string(granted));
        EXPECT_EQ(saved::getInt("PointOut", 0) - 3, granted);  // shown, not granted again
        EXPECT_NE(layer->okButton(), nullptr);
    }
}

TEST_F(RewardLayer, TheFishSwimsInTurnsWithTheBoxAndLeaves) {
    RescueLayer* layer = rescue();
    ASSERT_NE(layer, nullptr);
    Size v = Stage::instance().getVisibleSize();
    EXPECT_EQ(layer->fish(), nullptr);  // the trail first
    // The show is sampled at running totals of 61, 331, 391 and 691 frames. The fish enters from
    // beyond the left edge unmirrored, is past the middle at about 5.5 s, comes back mirrored with
    // the box at 6.5 s, and rests at -200, off the screen, by 11.5 s.
    frames(61);
    ASSERT_NE(layer->fish(), nullptr);
    EXPECT_LT(layer->fish()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(layer->fish()->body()->getScaleX(), 1);
    frames(60 * 4 + 30);  // 5.5 s: freed, on its way out
    EXPECT_GT(layer->fish()->getPositionX(), v.width / 2);
    frames(60);  // 6.5 s: back with the box
    EXPECT_NE(layer->fish()->getChildByTag(RescueLayer::kBoxTag), nullptr);
    EXPECT_FLOAT_EQ(layer->fish()->body()->getScaleX(), -1);
    frames(60 * 5);
    EXPECT_FLOAT_EQ(layer->fish()->getPositionX(), -200);
}

TEST_F(RewardLayer, OkOpensTheAchievementsThatCloseToTheChosenGroup) {
    for (bool hard : {false, true}) {
        RescueLayer* layer = rescue(hard ? "SEAL" : "PRAWN");
        ASSERT_NE(layer, nullptr);
        // Eleven seconds in, the OK button exists; at 10.33 s it was still null. The second tap
        // must not disturb the change of scene begun by the first.
        frames(60 * 11);
        tap(layer->okButton());
        tap(layer->okButton());
        frames(1);
        auto* achievements = dynamic_cast<AchievementScene*>(running());
        ASSERT_NE(achievements, nullptr);
        // The way back depends on the group of the rescued set: SEAL returns to the hard levels,
        // PRAWN to the basic ones.
        EXPECT_EQ(achievements->returnsTo(), hard ? navigation::Back::hardLevels : navigation::Back::basicLevels);
        EXPECT_FALSE(achievements->reopenSet().has_value());
        EXPECT_EQ(GameScene::shown(), nullptr);
    }
}

}  // namespace
