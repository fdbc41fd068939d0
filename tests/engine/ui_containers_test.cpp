/*
 * Drives page views, scroll views and panels with simulated touches and checks where their content
 * ends up, which events come out and what is drawn. The two fixtures build their container in
 * SetUp on the shared UI stage. A test then swipes through the event dispatcher, steps frames
 * where a glide has to finish, and reads the inner container's position. World y grows upwards, so
 * scrolling a list towards its end raises that position from a negative value to 0.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "ui_fixture.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

class Paging : public uitest::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("tile.png", 100, 100);
        pages = PageView::create();
        pages->setContentSize({800, 1280});
        for (int i = 0; i < 3; ++i) pages->addPage(Panel::create({800, 1280}));
        scene->addChild(pages);
        // Notes the page index as it stands when the event fires, so turns tells both how often
        // events came and which page they announced.
        pages->addEventListener([this](PageView* v, PageView::Event) { turns.push_back(v->getCurrentPageIndex()); });
    }
    float offset() const { return pages->getInnerContainerPosition().x; }

    PageView* pages = nullptr;
    std::vector<int> turns;
};

TEST_F(Paging, PagesStandSideBySide) {
    ASSERT_EQ(pages->getPageCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages->getPages()[static_cast<size_t>(i)]->getPositionX(), 800.0f * i);
    EXPECT_EQ(pages->getInnerContainerSize(), Size(2400, 1280));
}

TEST_F(Paging, ASwipeTurnsOnePageAndReportsItAfterTheRelease) {
    struct Case {
        const char* what;
        float dx;
        int page;
    };
    // The cases build on one another: each starts on the page where the one before ended. An
    // eighth of a page is 100 points, so -150 turns and 60 does not. From page 2, +500 moves the
    // offset from -1600 to -1100, or 1.375 pages, and the nearest is page 1.
    const Case cases[] = {
        {"left past an eighth", -150, 1},
        {"left again", -300, 2},
        {"left at the end stays", -300, 2},
        {"a short one springs back", 60, 2},
        {"right past half goes to the nearest", 500, 1},
        {"right", 200, 0},
    };
    for (const Case& c : cases) {
        turns.clear();
        swipe({400, 600}, {{400 + c.dx / 2, 600}, {400 + c.dx, 600}});
        // Checked before a frame is stepped: the event comes with the release, not after the
        // glide, and it comes even when the page stays the same.
        EXPECT_EQ(turns, std::vector<int>{c.page}) << c.what;
        frames(18);  // 0.3 s glide
        EXPECT_FLOAT_EQ(offset(), -800.0f * c.page) << c.what;
    }
}

TEST_F(Paging, TheContentFollowsTheFingerWhileDragging) {
    touch(TouchPhase::began, {400, 600});
    touch(TouchPhase::moved, {300, 650});
    EXPECT_FLOAT_EQ(offset(), -100);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().y, 0) << "horizontal only";
    touch(TouchPhase::moved, {600, 600});
    EXPECT_FLOAT_EQ(offset(), 0) << "held within the first page";
    touch(TouchPhase::ended, {600, 600});
}

TEST_F(Paging, ACancelledDragSpringsBackWithoutAnEvent) {
    touch(TouchPhase::began, {400, 600});
    // 300 points to the left would turn the page on a release; a cancelled touch must not.
    touch(TouchPhase::moved, {100, 600});
    touch(TouchPhase::cancelled, {100, 600});
    frames(18);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_TRUE(turns.empty());
}

TEST_F(Paging, ScrollingInCodeGlidesWithoutAnEvent) {
    pages->scrollToPage(2);
    // The index is the target at once while the offset still glides: after 9 of 18 frames it lies
    // strictly between 0 and -1600.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    frames(9);
    EXPECT_LT(offset(), 0);
    EXPECT_GT(offset(), -1600);
    frames(9);
    EXPECT_FLOAT_EQ(offset(), -1600);
    pages->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(offset(), 0);
    pages->setCurrentPageIndex(7);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_TRUE(turns.empty());
}

TEST_F(Paging, AViewWiderThanItsPagesStillShowsEachPageAtItsLeftEdge) {
    PageView* wide = PageView::create();
    wide->setContentSize({1600, 1280});  // two pages of 800 in a view as wide as both
    wide->addPage(Panel::create({800, 1280}));
    wide->addPage(Panel::create({800, 1280}));
    scene->addChild(wide, 5);
    // The content is no wider than the view, so limiting the scroll to the content's edges would
    // hold it at 0; page 1 still has to reach -800.
    wide->scrollToPage(1);
    frames(18);
    EXPECT_FLOAT_EQ(wide->getInnerContainerPosition().x, -800);
    // The drag of 150 lies between an eighth of a page (100) and an eighth of the view (200), so
    // it tells which width the threshold is taken from.
    swipe({400, 600}, {{500, 600}, {550, 600}});
    EXPECT_EQ(wide->getCurrentPageIndex(), 0) << "an eighth of a page, not of the view";
}

TEST_F(Paging, AButtonOnAPageIsTappedButADragStartingOnItTurnsThePage) {
    Button* b = Button::create("tile.png");
    b->setPosition(400, 600);
    pages->getPages()[0]->addChild(b);
    std::vector<TouchPhase> phases;
    b->addTouchEventListener([&](Widget*, TouchPhase p) { phases.push_back(p); });

    swipe({400, 600}, {{404, 602}});
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::began, TouchPhase::moved, TouchPhase::ended}));
    EXPECT_TRUE(turns.empty());

    phases.clear();
    // Once the page view takes the drag over, the button gets cancelled in place of ended, unlike
    // the move of about 4.5 points above, which still counts as a tap.
    swipe({400, 600}, {{380, 600}, {200, 600}});
    EXPECT_EQ(phases.back(), TouchPhase::cancelled);
    EXPECT_EQ(turns, std::vector<int>{1});
}

class Scrolling : public uitest::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("row.png", 700, 100);
        list = ScrollView::create();
        list->setContentSize({723, 900});
        list->setPosition(40, 100);  // window 40…763 × 100…1000
        list->setInnerContainerSize({723, 6500});
        scene->addChild(list);
    }
    ScrollView* list = nullptr;
};

TEST_F(Scrolling, TheTopShowsFirstAndDragsAreHeldWithinTheContent) {
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 900 - 6500);
    swipe({400, 500}, {{400, 520}, {400, 700}});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -5400);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0) << "vertical only";
    // 300 down from -5400 would give -5700; the limit is 900 - 6500 = -5600.
    swipe({400, 500}, {{400, 200}});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -5600) << "not above the top";
    swipe({400, 100}, {{400, 8000}});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0) << "not below the bottom";
}

TEST_F(Scrolling, ContentIsClippedAndRowsOutsideTheWindowCannotBeTouched) {
    Button* top = Button::create("row.png");
    top->setPosition(361.5f, 6420);
    list->addChild(top);
    Button* low = Button::create("row.png");
    low->setPosition(361.5f, 5560);  // straddles the window's lower edge while the top shows
    list->addChild(low);
    EXPECT_EQ(top->getParent(), list->getInnerContainer());

    int lowTouches = 0;
    low->addTouchEventListener([&](Widget*, TouchPhase) { ++lowTouches; });
    // The list stands at -5600, so the row's centre is at 100 - 5600 + 5560 = 60 and the row
    // covers 10…110. Just its top 10 points lie above the window's lower edge at 100, hence the
    // miss at 60 and the hit at 105.
    Vec2 lowOnScreen = low->convertToWorldSpaceAR({});
    EXPECT_FLOAT_EQ(lowOnScreen.y, 60);
    touch(TouchPhase::began, {lowOnScreen.x, 60});
    touch(TouchPhase::ended, {lowOnScreen.x, 60});
    EXPECT_EQ(lowTouches, 0);
    touch(TouchPhase::began, {lowOnScreen.x, 105});
    touch(TouchPhase::ended, {lowOnScreen.x, 105});
    EXPECT_EQ(lowTouches, 2) << "the part inside the window is touched";

    draw();
    const auto& d = renderer.drawn;
    ASSERT_GE(d.size(), 4u);
    auto push = std::find_if(d.begin(), d.end(), [](auto& x) { return x.kind == uitest::Drawn::pushClip; });
    ASSERT_NE(push, d.end());
    EXPECT_EQ(push->clip, Rect(40, 100, 723, 900));
    EXPECT_EQ(d.back().kind, uitest::Drawn::popClip);
    EXPECT_EQ(renderer.of(uitest::Drawn::quad).size(), 2u);
}

TEST_F(Scrolling, ARowIsTappedUnlessTheFingerScrolls) {
    Button* row = Button::create("row.png");
    row->setPosition(361.5f, 6420);
    list->addChild(row);
    std::vector<TouchPhase> phases;
    row->addTouchEventListener([&](Widget*, TouchPhase p) { phases.push_back(p); });
    Vec2 at = row->convertToWorldSpaceAR({});
    swipe(at, {{at.x, at.y + 5}});
    EXPECT_EQ(phases.back(), TouchPhase::ended);
    swipe(at, {{at.x, at.y + 50}});
    EXPECT_EQ(phases.back(), TouchPhase::cancelled);
    // Exactly 50 above the start: the 5-point tap before it left the list where it was.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -5600 + 50);
}


using Panels = uitest::UiTest;

TEST_F(Panels, ATouchEnabledPanelSwallowsWhatIsBehindAndDrawsItsBackground) {
    Node* back = Node::create();
    scene->addChild(back, 0);
    bool behind = false;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        behind = true;
        return true;
    };
    Stage::instance().events().addListener(l, back);
    Panel* dim = Panel::create({800, 1280});
    dim->setBackGroundColor({0, 0, 0});
    dim->setBackGroundColorOpacity(100);
    scene->addChild(dim, 1);

    swipe({400, 400}, {});
    EXPECT_TRUE(behind) << "touch is off until switched on";
    behind = false;
    dim->setTouchEnabled(true);
    swipe({400, 400}, {});
    EXPECT_FALSE(behind);

    // The node's opacity scales the background's: 100 × 128 / 255 is about 50.2, recorded as alpha
    // 50.
    dim->setOpacity(128);
    draw();
    auto rects = renderer.of(uitest::Drawn::rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].shape.tint, (Color4B{0, 0, 0, 50}));
    EXPECT_EQ(rects[0].box(), Rect(0, 0, 800, 1280));
}

}  // namespace
