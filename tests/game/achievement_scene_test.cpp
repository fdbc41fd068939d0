/*
 * Drives the achievement screen by touches and the back key, then checks its nodes, the stored
 * settings and the screen that follows it. Tests write states and counters before opening, since a
 * row is built from what is stored at that moment; a later change shows up either through the
 * screen's own update after a claim or by opening it again. The helpers find a row by its
 * achievement id, which is also its node name, and walk down from there to the frame, bar, count
 * and tick. Frames have to be run between steps, because entering and closing are animated.
 */
#include "PlayScreenFixture.h"

#include "app/Achievements.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/HomeScene.h"
#include "rewards/AchievementScene.h"
#include "rewards/HintRewardDialog.h"
#include "selection/LevelScene.h"

using namespace eng;

namespace {

class AchievementScreen : public PlayScreenTest {
 protected:
    // Opened as the openers do, the entry animation finished.
    AchievementScene* open(navigation::Back back = navigation::Back::home, std::optional<std::string> reopenSet = {}) {
        AchievementScene* screen = AchievementScene::create();
        // The function returns a pointer, so the fatal ASSERT_NE, which needs a void function,
        // cannot be used here.
        EXPECT_NE(screen, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(screen);
        // The way back is set before the stage takes the scene, so it is in place when the screen
        // starts running.
        screen->setReturn(back, std::move(reopenSet));
        Stage::instance().replaceScene(scene);
        frames(61);
        return screen;
    }
    // Writes both settings directly, so no quest or other counter moves along. The state alone
    // makes a row claimable; the default count of 1 also serves a row such as UNLOCK_HARD, whose
    // target is 360.
    static void reach(const std::string& id, int count = 1) {
        saved::setInt(keys::achievementStateKey(id), achievements::reached);
        saved::setInt(keys::achievementProgressKey(id), count);
    }
    // Gives null when there is no child of that name or when it is not a Button.
    static Button* row(AchievementScene* s, const std::string& id) {
        return dynamic_cast<Button*>(s->scrollView()->getInnerContainer()->getChildByName(id));
    }
    static Node* frameOf(Node* row) { return row->getChildByName("progressBG"); }
    static ProgressTimer* barOf(Node* row) {
        return dynamic_cast<ProgressTimer*>(frameOf(row)->getChildByTag(AchievementScene::kBarTag));
    }
    // Takes the first Text below the frame; an empty result means there was none, and it fails the
    // comparison instead of crashing.
    static std::string countOf(Node* row) {
        for (Node* c : frameOf(row)->getChildren())
            if (auto* t = dynamic_cast<Text*>(c)) return t->getString();
        return "";
    }
    // The end of the texture key is compared, so the folder the picture came from does not matter.
    // A tick that exists but is hidden counts as no tick.
    static bool hasTick(Node* row) {
        for (Node* c : row->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && s->isVisible() && s->getTexture() &&
                                                    s->getTexture()->getKey().ends_with("achiveGou.png"))
                return true;
        return false;
    }
    // The level screen shows its group's title.
    static bool showsTitle(Node* n, const std::string& title) {
        if (auto* t = dynamic_cast<Text*>(n); t && t->getString() == title) return true;
        for (Node* c : n->getChildren())
            if (showsTitle(c, title)) return true;
        return false;
    }
};

TEST_F(AchievementScreen, RowsShowCountsBarsAndStates) {
    saved::setInt("progress_UNLOCK_EASY", 300);  // far beyond the target, claimed long ago
    saved::setInt("achive_UNLOCK_EASY", achievements::claimed);
    saved::setInt("progress_UNLOCK_NORMAL", 60);
    reach("PRAWN");
    saved::setInt("progress_QUEST_II", 15);  // reached at 15 but shown against 20
    saved::setInt("achive_QUEST_II", achievements::reached);
    saved::setInt("progress_FINAL_QUEST", 7);
    saved::setInt("progress_UNLOCK_HARD", 25'000'000);  // × 100 is past the int range
    saved::setInt("progress_UNLOCK_EXPERT", 1'000'000'000);  // the most a stored counter may hold
    AchievementScene* s = open();

    ASSERT_NE(s->header(), nullptr);
    // The 7 is the stored FINAL_QUEST counter, not a count of claimed rows: a single row is
    // claimed here.
    EXPECT_EQ(s->header()->getString(), "7/43");
    ASSERT_EQ(s->scrollView()->getInnerContainerSize(), Size(723, 6500));
    for (int i = 0; i < achievements::kCount; ++i) {
        Button* r = row(s, achievements::achieveNames[static_cast<size_t>(i)]);
        ASSERT_NE(r, nullptr) << i;
        // Rows are 150 apart from the top down: row 0 lies at 6420 and row 42 at 6420 - 6300 =
        // 120. Adding an achievement changes these numbers and the height of 6500.
        EXPECT_EQ(r->getPosition(), Vec2(361.5f, 6420 - 150.0f * i));
    }

    // Dot and touch follow the stored state, not the bar: UNLOCK_HARD is full but still open, so
    // it has neither, while QUEST_II has both at 75 percent. The bar is limited to 100 while the
    // text shows the counter as stored, as in 300/20.
    struct Case {
        const char* id;
        const char* count;
        float percent;
        bool dot, tick, touchable;
        const char* picture;
    } cases[] = {
        {"UNLOCK_EASY", "300/20", 100, false, true, false, "CSBResouse/PuzzleProblem/probremBlackBG.png"},
        {"UNLOCK_NORMAL", "60/240", 25, false, false, false, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
        {"PRAWN", "1/1", 100, true, false, true, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
        {"QUEST_II", "15/20", 75, true, false, true, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
        {"GOD_LIKE", "0/360", 0, false, false, false, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
        {"UNLOCK_HARD", "25000000/360", 100, false, false, false, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
        {"UNLOCK_EXPERT", "1000000000/600", 100, false, false, false, "CSBs/CSBResouse/PuzzleProblem/probremYellowBG.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Button* r = row(s, c.id);
        EXPECT_EQ(countOf(r), c.count);
        EXPECT_FLOAT_EQ(barOf(r)->getPercentage(), c.percent);
        EXPECT_EQ(barOf(r)->getOpacity(), 255);  // faded in
        EXPECT_EQ(r->getChildByName("redDot") != nullptr, c.dot);
        EXPECT_EQ(hasTick(r), c.tick);
        // A claimed row hides its frame and keeps it as a child, which is why the bar and count
        // can still be read above.
        EXPECT_EQ(frameOf(r)->isVisible(), !c.tick);
        EXPECT_EQ(r->isTouchEnabled(), c.touchable);
        EXPECT_EQ(r->getNormalPicture(), c.picture);
    }
}

TEST_F(AchievementScreen, OpenAndClaimedRowsIgnoreTaps) {
    saved::setInt("achive_UNLOCK_NORMAL", achievements::claimed);
    // Any hint granted by mistake would move this away from 4.
    saved::set(keys::pointOut, 4);
    AchievementScene* s = open();
    tap(row(s, "UNLOCK_EASY"));
    tap(row(s, "UNLOCK_NORMAL"));
    EXPECT_EQ(childOf<HintRewardDialog>(s), nullptr);
    EXPECT_EQ(achievements::state("UNLOCK_EASY"), achievements::open);
    EXPECT_EQ(saved::get(keys::pointOut), 4);
}

TEST_F(AchievementScreen, ClaimingGrantsAHintAndCountsTowardsTheQuests) {
    reach("UNLOCK_EASY", 20);
    saved::setInt("progress_QUEST_I", 9);  // this claim is the tenth
    // One claim takes these counters from 9 to 10, which completes QUEST_I alone: QUEST_II needs
    // 15 and FINAL_QUEST 32.
    saved::setInt("progress_QUEST_II", 9);
    saved::setInt("progress_FINAL_QUEST", 9);
    saved::set(keys::pointOut, 2);
    AchievementScene* s = open();
    Button* claimed = row(s, "UNLOCK_EASY");
    // Cleared after opening, so the line looked for below must come from the claim.
    logsink::clear();
    tap(claimed);

    EXPECT_EQ(achievements::state("UNLOCK_EASY"), achievements::claimed);
    EXPECT_EQ(achievements::counter("UNLOCK_EASY"), 20);
    EXPECT_EQ(saved::get(keys::pointOut), 3);
    EXPECT_TRUE(logsink::contains(R"([{"propsId":"PointOut","propsLeft":3}])"));
    HintRewardDialog* popup = childOf<HintRewardDialog>(s);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(popup->source(), navigation::HintSource::achievement);
    EXPECT_FALSE(claimed->isEnabled());
    // A row claimed while the screen is open gets this picture; built again from the same state it
    // gets probremBlackBG.png.
    EXPECT_EQ(claimed->getNormalPicture(), "CSBResouse/PuzzleProblem/probremRed.png");
    // The dot is hidden rather than removed, so the child is still found here, unlike on a row
    // built as claimed.
    EXPECT_EQ(claimed->getChildByName("redDot")->isVisible(), false);
    EXPECT_FALSE(frameOf(claimed)->isVisible());
    EXPECT_TRUE(hasTick(claimed));

    // QUEST_I reached: its banner is queued and its bar is full; QUEST_II's bar is measured against 15.
    EXPECT_EQ(achievements::state("QUEST_I"), achievements::reached);
    EXPECT_EQ(s->banners().queued(), 1);
    EXPECT_FLOAT_EQ(barOf(row(s, "QUEST_I"))->getPercentage(), 100);
    // 10 of 15 is 66.67 percent, cut to the whole number 66.
    EXPECT_FLOAT_EQ(barOf(row(s, "QUEST_II"))->getPercentage(), 66);
    EXPECT_EQ(s->header()->getString(), "10/43");
    frames(2);
    EXPECT_NE(s->findByName("blueMission_1"), nullptr);

    tap(claimed);  // disabled now: nothing more
    EXPECT_EQ(saved::get(keys::pointOut), 3);

    // Built again, the claimed row is dark with its tick; the new quest waits with its dot.
    s = open();
    EXPECT_EQ(row(s, "UNLOCK_EASY")->getNormalPicture(), "CSBResouse/PuzzleProblem/probremBlackBG.png");
    EXPECT_TRUE(hasTick(row(s, "UNLOCK_EASY")));
    EXPECT_NE(row(s, "QUEST_I")->getChildByName("redDot"), nullptr);
    // The text keeps the displayed target of 20, although the quest completes at 15.
    EXPECT_EQ(countOf(row(s, "QUEST_II")), "10/20");
}

TEST_F(AchievementScreen, DraggingOverAReachedRowScrollsWithoutClaiming) {
    reach("UNLOCK_HARD");
    AchievementScene* s = open();
    Button* r = row(s, "UNLOCK_HARD");
    // Touches are given in world coordinates, so the middle of the row is converted first.
    Vec2 from = r->convertToWorldSpace({r->getContentSize().width / 2, r->getContentSize().height / 2});
    auto& e = Stage::instance().events();
    e.dispatchTouch(TouchPhase::began, from);
    for (int dy = 10; dy <= 200; dy += 10) e.dispatchTouch(TouchPhase::moved, from + Vec2(0, static_cast<float>(dy)));
    e.dispatchTouch(TouchPhase::ended, from + Vec2(0, 200));
    EXPECT_EQ(achievements::state("UNLOCK_HARD"), achievements::reached);
    EXPECT_EQ(childOf<HintRewardDialog>(s), nullptr);
    // -6500 + 935 = -5565 is where the list rests with its top row in view; the extra 100 asks for
    // more than half of the 200 dragged.
    EXPECT_GT(s->scrollView()->getInnerContainerPosition().y, -6500 + 935 + 100);
}

TEST_F(AchievementScreen, ClosingReturnsWhereItWasOpenedFrom) {
    struct Case {
        navigation::Back back;
        std::optional<std::string> reopenSet;
        const char* title;  // of the level screen, or none for home
    } cases[] = {
        {navigation::Back::home, std::nullopt, nullptr},
        {navigation::Back::basicLevels, std::nullopt, "Shallow Reef"},
        // From the reward layer with the deep group chosen.
        {navigation::Back::hardLevels, std::nullopt, "Deep Trench"},
        {navigation::Back::hardLevels, "SEAL", "Deep Trench"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.back));
        AchievementScene* s = open(c.back, c.reopenSet);
        Node* panel = s->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getOpacity(), 255);
        logsink::clear();
        tap(panel->findByName("Button_1"));
        frames(60);
        // Last use of the panel: the screen is faded out but still exists. After the next 62
        // frames it is expected to be destroyed, so neither pointer may be followed any more.
        EXPECT_EQ(panel->getOpacity(), 0);
        frames(62);
        Node* now = running();
        if (!c.title) {
            EXPECT_NE(dynamic_cast<HomeScene*>(now), nullptr);
            // Leaves before the title check, as a null title cannot be turned into a std::string.
            continue;
        }
        ASSERT_NE(dynamic_cast<LevelScene*>(now), nullptr);
        EXPECT_TRUE(showsTitle(now, c.title));
        EXPECT_TRUE(logsink::contains("~AchievementScene()"));
    }
}

TEST_F(AchievementScreen, TheBackKeyClosesOnceHoweverOftenItIsPressed) {
    AchievementScene* s = open(navigation::Back::basicLevels);
    // Tells whether the screen is gone without keeping it alive; the raw pointer could not be
    // asked after the close.
    WeakPtr<AchievementScene> weak(s);
    audio->clear();
    backKey();
    // Thirty frames put the second press in the middle of the closing fade.
    frames(30);
    backKey();
    frames(100);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
    int transitions = 0;
    for (const auto& played : audio->effects()) transitions += played.find("Transition") != std::string::npos;
    // A second close would play the transition sound again.
    EXPECT_EQ(transitions, 1);
}

}  // namespace
