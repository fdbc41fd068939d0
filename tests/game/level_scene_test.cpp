// The level choice of a group: the top bar, the pages of set buttons with their
// arrows, the star thresholds of the difficult sets, the achievement red dot, and
// laying a set's grid over the screen and taking it away again.
#include <gtest/gtest.h>

#include <string>

#include "PlayScreenFixture.h"
#include "app/Achievements.h"
#include "app/Navigation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "home/HomeScene.h"
#include "levels/LevelSets.h"
#include "rewards/AchievementScene.h"
#include "rewards/StarsNeededDialog.h"
#include "selection/LevelGridLayer.h"
#include "selection/LevelScene.h"
#include "selection/PageControl.h"

using namespace eng;

namespace {

class LevelChoice : public PlayScreenTest {
 protected:
    // Builds a new scene on each call, so stars, progress and achievement states have to be saved
    // before it.
    LevelScene* open(bool hard) {
        Stage::instance().replaceScene(LevelScene::createScene(hard));
        frames(1);
        auto* levels = dynamic_cast<LevelScene*>(running());
        EXPECT_NE(levels, nullptr);
        return levels;
    }
    // The touch passes through the midpoint before it ends, and 30 frames let the page turn
    // finish, so callers can check the page at once.
    static void swipe(float fromX, float toX) {
        auto& e = Stage::instance().events();
        e.dispatchTouch(TouchPhase::began, {fromX, 640});
        e.dispatchTouch(TouchPhase::moved, {(fromX + toX) / 2, 640});
        e.dispatchTouch(TouchPhase::moved, {toX, 640});
        e.dispatchTouch(TouchPhase::ended, {toX, 640});
        frames(30);
    }
    static StarsNeededDialog* starsPrompt(LevelScene* levels) {
        for (Node* child : levels->getChildren())
            if (auto* prompt = dynamic_cast<StarsNeededDialog*>(child)) return prompt;
        return nullptr;
    }
    static std::string progressOf(Button* set) {
        for (Node* child : set->getChildren())
            if (auto* label = dynamic_cast<BitmapText*>(child)) return label->getString();
        return "none";
    }
    // True only if all six parts have the wanted visibility, so a mixed state fails for both
    // values of visible. The arrows are left out because theirs depends on the page, and the
    // achievement button because it stays up while a grid is open.
    static bool chrome(LevelScene* l, bool visible) {
        for (Node* n : std::initializer_list<Node*>{l->pageView(), l->pageControl(), l->titleLabel(), l->starLabel(),
                                                    l->starIcon(), l->backButton()})
            if (n->isVisible() != visible) return false;
        return true;
    }
};

TEST_F(LevelChoice, TheStarTotalStandsFurtherRightTheMoreDigitsItHas) {
    // The cases stand on both sides of each change in digit count: from 9 to 10 the label moves 20
    // further, from 99 to 100 and from 999 to 1000 only 10. One fixed step per digit would fail.
    struct Case {
        int stars;
        float offset;
    } cases[] = {{0, 80}, {9, 80}, {10, 100}, {99, 100}, {100, 110}, {999, 110}, {1000, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        saved::set(keys::starNumber, c.stars);
        LevelScene* levels = open(false);
        EXPECT_EQ(levels->starLabel()->getString(), std::to_string(c.stars));
        EXPECT_FLOAT_EQ(levels->starLabel()->getPositionX() - levels->starIcon()->getPositionX(), c.offset);
    }
}

TEST_F(LevelChoice, TheBasicGroupTurnsBetweenTwoPagesOfSets) {
    saved::setInt("CORAL", 37);
    LevelScene* levels = open(false);
    const auto& pages = levels->pageView()->getPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->getChildrenCount(), 6u);
    EXPECT_EQ(pages[1]->getChildrenCount(), 4u);
    EXPECT_EQ(levels->setButtons()[6]->getParent(), pages[1]);
    EXPECT_EQ(levels->setButtons()[6]->getName(), "SHELL_A");
    EXPECT_EQ(levels->setButtons()[2]->getNormalPicture(), "bottomRed.png");
    EXPECT_EQ(progressOf(levels->setButtons()[2]), "37/80");
    EXPECT_EQ(progressOf(levels->setButtons()[3]), "0/80");
    EXPECT_EQ(levels->pageControl()->dotCount(), 2);
    EXPECT_FALSE(levels->leftArrow()->isVisible());
    EXPECT_TRUE(levels->rightArrow()->isVisible());

    tap(levels->rightArrow());
    frames(30);
    EXPECT_EQ(levels->pageView()->getCurrentPageIndex(), 1);
    EXPECT_TRUE(levels->leftArrow()->isVisible());
    EXPECT_FALSE(levels->rightArrow()->isVisible());
    tap(levels->leftArrow());
    frames(30);
    EXPECT_EQ(levels->currentPage(), 0);
    EXPECT_FALSE(levels->leftArrow()->isVisible());

    // A swipe must leave the page index, the dot and both arrows as a tap on the right arrow does.
    swipe(600, 200);
    EXPECT_EQ(levels->currentPage(), 1);
    EXPECT_EQ(levels->pageControl()->dot(1)->getTexture(), Stage::instance().textures().addImage("pageBlack.png"));
    EXPECT_TRUE(levels->leftArrow()->isVisible());
    EXPECT_FALSE(levels->rightArrow()->isVisible());
}

TEST_F(LevelChoice, TheDifficultGroupIsOnePageWithoutArrowsEvenAfterASwipe) {
    LevelScene* levels = open(true);
    ASSERT_EQ(levels->pageView()->getPages().size(), 1u);
    EXPECT_EQ(levels->pageView()->getPages()[0]->getChildrenCount(), 6u);
    EXPECT_EQ(levels->pageControl()->dotCount(), 1);
    // There is no page to turn to. The arrows are checked after the swipe, so one that is brought
    // back by the touch would be noticed.
    swipe(600, 200);
    EXPECT_FALSE(levels->leftArrow()->isVisible());
    EXPECT_FALSE(levels->rightArrow()->isVisible());
}

TEST_F(LevelChoice, DifficultSetsOpenAtTheirStarThresholds) {
    // The missing counts give the thresholds. Without hasSenior the first set needs 79 + 1 = 80
    // stars and the second 80 + 20 = 100. With it the second needs 19 + 1 = 20, and the first is
    // already open at 19. With it, too, 560 stars open all six.
    struct Case {
        bool senior;
        int stars;
        int lockedFrom;  // sets before it are open
        int tapped;
        int missing;  // 0: the grid opens
    } cases[] = {
        {false, 79, 0, 0, 1},
        {false, 80, 1, 0, 0},
        {false, 80, 1, 1, 20},
        {true, 19, 1, 1, 1},
        {true, 19, 1, 0, 0},
        {true, 560, 6, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.senior << " " << c.stars << " tap " << c.tapped);
        saved::set(keys::hasSenior, c.senior);
        saved::set(keys::starNumber, c.stars);
        LevelScene* levels = open(true);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(levels->setButtons()[static_cast<size_t>(i)]->getNormalPicture(),
                      i < c.lockedFrom ? "bottomHard.png" : "bottomBlack.png")
                << i;
        tap(levels->setButtons()[static_cast<size_t>(c.tapped)]);
        StarsNeededDialog* prompt = starsPrompt(levels);
        // Prompt and grid exclude each other: a set short of stars gives the prompt and no grid,
        // an open one the grid and no prompt.
        if (c.missing) {
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->number(), c.missing);
            EXPECT_EQ(prompt->getLocalZOrder(), 10000);
            EXPECT_EQ(levels->openGrid(), nullptr);
        } else {
            EXPECT_EQ(prompt, nullptr);
            ASSERT_NE(levels->openGrid(), nullptr);
            EXPECT_EQ(levels->openGrid()->setName(), levelfile::namesOf(levelfile::Group::deep)[static_cast<size_t>(c.tapped)]);
            EXPECT_TRUE(levels->openGrid()->isHard());
        }
    }
}

TEST_F(LevelChoice, TheRedDotShowsOnlyWhileAnAchievementWaitsToBeClaimed) {
    LevelScene* none = open(false);
    EXPECT_EQ(none->redDot(), nullptr);
    // A claimed achievement no longer counts as waiting, so the dot stays away until another one
    // is reached but not claimed.
    saved::setInt(keys::achievementStateKey("PRAWN"), achievements::claimed);
    EXPECT_EQ(open(false)->redDot(), nullptr);
    saved::setInt(keys::achievementStateKey("CAPTAIN"), achievements::reached);
    LevelScene* one = open(false);
    ASSERT_NE(one->redDot(), nullptr);
    EXPECT_EQ(one->redDot()->getParent(), one->achievementButton());
    // At 60 frames a second these 1170 frames are 19.5 s, which ends half a second into the
    // wiggle, where the rotation is not zero.
    frames(60 * 19 + 30);  // the wiggle starts after 19 s
    EXPECT_NE(one->redDot()->getRotation(), 0.0f);
}

TEST_F(LevelChoice, TheGridBackButtonRestoresThePageItWasOpenedFrom) {
    LevelScene* levels = open(false);
    tap(levels->rightArrow());
    frames(30);
    // Set 7 is the second one on page 1, so closing its grid has to bring back that page's arrows,
    // left shown and right hidden, and not simply show both.
    tap(levels->setButtons()[7]);
    LevelGridLayer* grid = levels->openGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->setName(), "SHELL_B");
    EXPECT_EQ(grid->getParent(), levels);
    EXPECT_EQ(grid->getLocalZOrder(), 300);
    EXPECT_TRUE(chrome(levels, false));
    EXPECT_FALSE(levels->leftArrow()->isVisible());
    EXPECT_FALSE(levels->rightArrow()->isVisible());
    EXPECT_TRUE(levels->achievementButton()->isVisible());

    WeakPtr<LevelGridLayer> weak(grid);
    tap(grid->backButton());
    frames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(levels->openGrid(), nullptr);
    EXPECT_TRUE(chrome(levels, true));
    EXPECT_TRUE(levels->leftArrow()->isVisible());
    EXPECT_FALSE(levels->rightArrow()->isVisible());
}

TEST_F(LevelChoice, BackFromAGameOrTheAchievementsShowsThePageOfTheSetLastOpened) {
    LevelScene* levels = open(false);
    tap(levels->rightArrow());
    frames(30);
    tap(levels->setButtons()[7]);  // SHELL_B, on the second page
    tap(levels->openGrid()->levelButton(1));
    frames(30);
    ASSERT_NE(GameScene::shown(), nullptr);
    tap(GameScene::shown()->controls()->findByName("Button_2_0_1"));  // back from the game

    // Expects a scene that came back with SHELL_B's grid open, and closes that grid to look at the
    // page beneath. A failed ASSERT_ leaves the lambda only, not the test.
    auto onTheSetsPage = [](LevelScene* l) {
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->openGrid(), nullptr);
        EXPECT_EQ(l->openGrid()->setName(), "SHELL_B");
        tap(l->openGrid()->backButton());
        frames(1);
        EXPECT_EQ(l->pageView()->getCurrentPageIndex(), 1);
        EXPECT_EQ(l->currentPage(), 1);
        EXPECT_TRUE(l->leftArrow()->isVisible());
        EXPECT_FALSE(l->rightArrow()->isVisible());
        // The set's button lies on screen, where a tap reaches it.
        Vec2 at = l->setButtons()[7]->convertToWorldSpace({0, 0});
        // The page index alone could be right while the pages still stood at the first one; the
        // button would then lie past the right edge at 800.
        EXPECT_GE(at.x, 0);
        EXPECT_LT(at.x, 800);
    };
    // The scene from the start was replaced when the game opened, so the pointer is fetched anew
    // before further use.
    levels = dynamic_cast<LevelScene*>(running());
    onTheSetsPage(levels);

    // The check above closed the grid, so the set is opened again to give the achievements a grid
    // to come back to.
    tap(levels->setButtons()[7]);
    tap(levels->achievementButton());
    ASSERT_NE(dynamic_cast<AchievementScene*>(running()), nullptr);
    backKey();  // back from the achievements
    frames(130);
    onTheSetsPage(dynamic_cast<LevelScene*>(running()));
}

TEST_F(LevelChoice, ReopeningASetReplacesTheGridThatWasOpen) {
    LevelScene* levels = open(false);
    // difficultButtonShow opens a set by name, a basic one too, and is called the second time with
    // a grid already up. That first grid must be destroyed, not left beneath the new one.
    levels->difficultButtonShow("PRAWN");
    WeakPtr<LevelGridLayer> first(levels->openGrid());
    levels->difficultButtonShow("CORAL");
    frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(levels->openGrid()->setName(), "CORAL");
}

TEST_F(LevelChoice, BackGoesHomeFromTheSetsAndFromAnOpenGrid) {
    tap(open(false)->backButton());
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);

    // With a grid open the back key goes home at once, unlike the grid's own back button, which
    // returns to the sets.
    open(true)->difficultButtonShow("SEAL");
    backKey();
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(LevelChoice, TheAchievementsRememberTheGroupAndTheOpenGrid) {
    tap(open(false)->achievementButton());
    auto* basic = dynamic_cast<AchievementScene*>(running());
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->returnsTo(), navigation::Back::basicLevels);
    // No grid was open, so there is no set to reopen; the second half opens WALRUS first and
    // expects its name along with the hard group.
    EXPECT_FALSE(basic->reopenSet().has_value());

    LevelScene* hard = open(true);
    hard->difficultButtonShow("WALRUS");
    tap(hard->achievementButton());
    auto* deep = dynamic_cast<AchievementScene*>(running());
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->returnsTo(), navigation::Back::hardLevels);
    EXPECT_TRUE(deep->reopenSet().has_value());
    EXPECT_EQ(deep->reopenSet().value_or(""), "WALRUS");
}

}  // namespace

namespace {

// A new window shape makes the screen shown again for it, as it was reached: the group, the
// open grid, its top bar clear of the safe inset and its back button over the bottom one.
TEST_F(LevelChoice, ANewShapeMakesTheScreenAgainWithItsGridOpen) {
    LevelScene* levels = open(true);
    levels->difficultButtonShow("SEAL");
    Stage& stage = Stage::instance();
    // The handler has to be in place before the frame size changes, because that change is what
    // sets off the new layout.
    stage.setViewChangedHandler(navigation::layOutAgain);
    stage.setFrameSize({800, 1867}, {96, 70});
    frames(1);
    auto* again = dynamic_cast<LevelScene*>(running());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, levels);
    EXPECT_TRUE(again->isHard());
    ASSERT_NE(again->openGrid(), nullptr);
    EXPECT_EQ(again->openGrid()->setName(), "SEAL");
    // With 96 kept clear at the top the title stands at 1867 - 96 - 100 = 1671, and with 70 at the
    // bottom the back button stands at 270.
    EXPECT_NEAR(again->titleLabel()->getPositionY(), 1867 - 96 - 100, 0.01);
    EXPECT_NEAR(again->backButton()->getPositionY(), 70 + 200, 0.01);
    // The home screen is made again too.
    navigation::goHome();
    Node* home = running();
    // No frame runs between this change and the checks, so the home screen must be replaced within
    // the call itself.
    stage.setFrameSize({800, 1280}, {});
    EXPECT_NE(running(), home);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

}  // namespace
