// The level grid of a set and its page indicator: pages, level states, the page it
// opens on, broken level files, and opening a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "selection/LevelGridLayer.h"
#include "selection/PageControl.h"

using namespace eng;

namespace {

class SetGrid : public PlayScreenTest {
 protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        Files::instance().addSearchPath(REEF_TEST_DATA "/grid");
    }
    // The grid of a set with that many levels completed, alone on the running scene.
    LevelGridLayer* show(const std::string& set, int completed, int hard = 0) {
        // Progress has to be saved before the grid is made, since the opening page and the
        // buttons' states are expected to follow from it.
        saved::setInt(keys::setProgressKey(set), completed);
        LevelGridLayer* grid = LevelGridLayer::createWithHard(set, hard);
        EXPECT_NE(grid, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(grid);
        Stage::instance().replaceScene(scene);
        frames(1);
        return grid;
    }
    static std::vector<size_t> buttonsPerPage(LevelGridLayer* grid) {
        std::vector<size_t> counts;
        for (Node* page : grid->pageView()->getPages()) counts.push_back(page->getChildrenCount());
        return counts;
    }
    static std::string picture(LevelGridLayer* grid, int level) {
        Button* b = grid->levelButton(level);
        return b ? b->getNormalPicture() : "none";
    }
    // The star is told from the button's other children by being a Sprite at a scale of exactly
    // 0.6f; the exact comparison holds as long as the grid sets that same value.
    static bool hasStar(Button* b) {
        for (Node* child : b->getChildren())
            if (dynamic_cast<Sprite*>(child) && child->getScale() == 0.6f) return true;
        return false;
    }
    // Tests compare texture pointers, which relies on the cache handing back one texture for one
    // file name.
    static Texture* texture(const char* file) { return Stage::instance().textures().addImage(file); }
};

// PRAWN has 80 levels and fills four pages; ODD has 21 and puts the last alone on a second page. A
// set with no levels still gets one empty page and one dot.
TEST_F(SetGrid, PagesHoldTwentyLevelsAndOneDotEach) {
    struct Case {
        const char* set;
        std::vector<size_t> perPage;
    } cases[] = {
        {"PRAWN", {20, 20, 20, 20}},
        {"ODD", {20, 1}},
        {"NONE", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        LevelGridLayer* grid = show(c.set, 0);
        EXPECT_EQ(buttonsPerPage(grid), c.perPage);
        EXPECT_EQ(grid->pageControl()->dotCount(), static_cast<int>(c.perPage.size()));
    }
}

TEST_F(SetGrid, ButtonsStandInFourColumnsAndFiveRowsScaledOnShortWindows) {
    for (float h : {1280.0f, 1067.0f}) {
        SCOPED_TRACE(h);
        window(h);
        LevelGridLayer* grid = show("PRAWN", 0);
        // Columns stand 160 apart and rows k * 150, measured down from the window's top; x does
        // not shrink with the height. At 1067 k is about 0.834, so level 20 in the fifth row has y
        // = 1067 - 750 = 317, rounded.
        float k = h / 1280;
        Button* sixth = grid->levelButton(6);  // second row, second column
        Button* last = grid->levelButton(20);
        EXPECT_FLOAT_EQ(sixth->getPositionX(), 320);
        EXPECT_FLOAT_EQ(sixth->getPositionY(), h - k * 450);
        EXPECT_FLOAT_EQ(last->getPositionX(), 640);
        EXPECT_FLOAT_EQ(last->getPositionY(), h - k * 900);
        EXPECT_FLOAT_EQ(last->getScale(), h < 1280 ? k : 1.0f);
    }
}

TEST_F(SetGrid, OnlyTheDoneLevelsAndTheNextOneOpen) {
    LevelGridLayer* grid = show("PRAWN", 0);
    EXPECT_EQ(picture(grid, 1), "levelPicCur.png");
    EXPECT_EQ(picture(grid, 2), "levelPicLock.png");
    // The locked level is tapped first, while the grid is still the running screen; the tap on
    // level 1 below leaves it.
    tap(grid->levelButton(2));
    EXPECT_EQ(running(), grid);

    tap(grid->levelButton(1));
    auto* game = dynamic_cast<GameScene*>(running());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level(), 1);
    EXPECT_EQ(game->setName(), "PRAWN");
    EXPECT_FALSE(game->isDaily());
    EXPECT_EQ(game->boardElement(), grid->boardOf(1));
    EXPECT_EQ(game->piecesElement(), grid->piecesOf(1));
}

TEST_F(SetGrid, ItOpensOnThePageOfTheLastCompletedLevel) {
    // The cases follow (completed - 1) / 20, held between the first and last page: 20 gives page 0
    // although level 21 comes next, 21 gives page 1, 500 stops at page 3 and -4 at page 0.
    struct Case {
        int completed, page;
    } cases[] = {{0, 0}, {20, 0}, {21, 1}, {40, 1}, {80, 3}, {500, 3}, {-4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        LevelGridLayer* grid = show("PRAWN", c.completed);
        EXPECT_EQ(grid->pageView()->getCurrentPageIndex(), c.page);
        EXPECT_EQ(grid->pageControl()->dot(c.page)->getTexture(), texture("pageBlack.png"));
    }
}

TEST_F(SetGrid, DoneLevelsCarryAStarAndTheNextOneIsMarked) {
    LevelGridLayer* all = show("PRAWN", 80);
    for (int level = 1; level <= 80; ++level) {
        // Stopping here on a mismatch keeps a missing button from reaching hasStar as null, since
        // picture() answers "none" for one.
        ASSERT_EQ(picture(all, level), "levelPic.png") << level;
        EXPECT_TRUE(hasStar(all->levelButton(level)));
    }
    LevelGridLayer* half = show("PRAWN", 40);
    EXPECT_EQ(picture(half, 40), "levelPic.png");
    EXPECT_EQ(picture(half, 41), "levelPicCur.png");
    EXPECT_FALSE(hasStar(half->levelButton(41)));
    EXPECT_EQ(picture(half, 42), "levelPicLock.png");

    LevelGridLayer* hard = show("PRAWN", 3, 1);
    EXPECT_EQ(picture(hard, 3), "hardlevel2.png");
    EXPECT_EQ(picture(hard, 4), "hardlevel2now.png");
    EXPECT_EQ(picture(hard, 5), "levelPicLock.png");
    auto* number = dynamic_cast<BitmapText*>(hard->levelButton(4)->getChildren().front());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "4");
}

TEST_F(SetGrid, SwipingMovesTheDot) {
    LevelGridLayer* grid = show("PRAWN", 0);
    auto& e = Stage::instance().events();
    e.dispatchTouch(TouchPhase::began, {600, 500});
    e.dispatchTouch(TouchPhase::moved, {400, 500});
    e.dispatchTouch(TouchPhase::moved, {200, 500});
    e.dispatchTouch(TouchPhase::ended, {200, 500});
    frames(30);
    EXPECT_EQ(grid->pageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(grid->pageControl()->dot(1)->getTexture(), texture("pageBlack.png"));
    EXPECT_EQ(grid->pageControl()->dot(0)->getTexture(), texture("pageWhite.png"));
}

TEST_F(SetGrid, ALevelMissingFromTheBoardFileEndsTheGridBeforeItsPage) {
    logsink::clear();
    // Level 23 belongs on the second page, so that page is left out whole, levels 21 and 22
    // included, while the indicator still has two dots. Thirty completed levels would point to
    // page 1, which does not exist, so the grid opens on page 0.
    LevelGridLayer* grid = show("GAP", 30);  // board elements 1..22, 24..26
    EXPECT_TRUE(logsink::contains("ERROR:level xml error!"));
    EXPECT_TRUE(logsink::contains("xml/GAP.xml level 23"));
    EXPECT_EQ(buttonsPerPage(grid), std::vector<size_t>{20});
    EXPECT_EQ(grid->pageControl()->dotCount(), 2);
    EXPECT_EQ(grid->pageView()->getCurrentPageIndex(), 0);

    // The weak pointer empties once the grid is destroyed, so this tells a removed grid from one
    // that something still holds.
    WeakPtr<LevelGridLayer> weak(grid);
    tap(grid->backButton());
    frames(1);
    EXPECT_FALSE(weak);
}

TEST_F(SetGrid, ALevelWithoutPiecesStaysClosed) {
    LevelGridLayer* grid = show("HALF", 3);
    // Cleared after the grid is built, so the message looked for below must come from the tap.
    // With three levels completed, level 2 is open by progress, and its missing pieces alone keep
    // it shut.
    logsink::clear();
    tap(grid->levelButton(2));
    EXPECT_EQ(running(), grid);
    EXPECT_TRUE(logsink::contains("xml/HALF2.xml level 2: no pieces"));
    tap(grid->levelButton(3));
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
}

TEST_F(SetGrid, TheIndicatorCentresItsDotsAndMarksOnlyAnExistingPage) {
    PageControl* dots = PageControl::create();
    EXPECT_EQ(dots->getContentSize(), (Size{0, 0}));
    dots->setNumberOfPage(3);
    Size dot = dots->dot(0)->getContentSize();
    ASSERT_GT(dot.width, 0);
    // Three dots have two gaps of 30 between them: dots 20 wide would give a width of 120, with
    // the third centred at 110.
    EXPECT_EQ(dots->getContentSize(), (Size{3 * dot.width + 60, dot.height}));
    EXPECT_FLOAT_EQ(dots->dot(2)->getPositionX(), dot.width * 2.5f + 60);

    dots->setPage(1);
    EXPECT_EQ(dots->dot(1)->getTexture(), texture("pageBlack.png"));
    // Valid pages are 0 to 2 here, so page 3 leaves no dot marked.
    dots->setPage(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dots->dot(i)->getTexture(), texture("pageWhite.png")) << i;
    // The count is capped, and the number of children shows that the three earlier dots do not
    // remain beside the new ones.
    dots->setNumberOfPage(99);
    EXPECT_EQ(dots->dotCount(), PageControl::kMaxDots);
    EXPECT_EQ(dots->getChildrenCount(), static_cast<size_t>(PageControl::kMaxDots));
}

}  // namespace
