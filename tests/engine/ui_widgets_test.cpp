/*
 * Draws widgets through the recording renderer and compares sizes, quads, clips and touch answers
 * with fixed numbers. A test typically registers plain pictures of known size, adds a widget to
 * the scene, draws a frame and reads back source rectangles in the picture and boxes in the scene.
 * Text sizes follow from the fixture's box letters, those of bitmap text from font.fnt in the test
 * data. The clipping tests also look at the order of clip pushes and pops, and one swaps in a
 * second renderer to reach the alpha stencil path.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/AlphaStencil.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "ui_fixture.h"
#include "engine/scene/TextureCache.h"

using namespace eng;
using uitest::Drawn;

namespace {

class Widgets : public uitest::UiTest {
 protected:
    // The quads drawn by one node, placed at the origin of the scene.
    std::vector<Drawn> quadsOf(Node* n) {
        // Adds the node to the scene, so use it once per node and afterwards call draw() and read
        // the renderer. The result holds the quads of the whole scene, not just this node's.
        scene->addChild(n);
        draw();
        return renderer.of(Drawn::quad);
    }
};

TEST_F(Widgets, TextIsMeasuredWithoutItsOutlineWhichWidensOnlyThePicture) {
    Text* t = Text::create("Level", "CSBs/jianti.TTF", 40);
    EXPECT_EQ(t->getContentSize(), Size(100, 40));
    t->enableOutline({40, 205, 247, 255}, 3);
    t->enableShadow({15, 90, 183, 255}, {2, -2});
    EXPECT_EQ(t->getContentSize(), Size(100, 40));
    t->setAnchorPoint({0, 0});
    auto quads = quadsOf(t);
    ASSERT_EQ(quads.size(), 1u);
    // Five letters of 40 / 2 = 20 measure 100 × 40; the outline adds 3 on every side, giving 106 ×
    // 46 from -3. The label's origin stays at the corner of its letters.
    EXPECT_EQ(quads[0].box(), Rect(-3, -3, 106, 46));
    t->setString("Lv");
    EXPECT_EQ(t->getContentSize(), Size(40, 40));
    t->setString("");
    EXPECT_EQ(t->getContentSize(), Size(0, 0));
}

TEST_F(Widgets, BitmapTextPlacesGlyphsByOffsetAdvanceAndKerning) {
    BitmapText* t = BitmapText::create("AB", "font.fnt");
    ASSERT_NE(t->getFont(), nullptr);
    EXPECT_EQ(t->getContentSize(), Size(18, 16));  // 11 − 2 kerning + 9
    ASSERT_EQ(t->glyphs().size(), 2u);
    // Boxes are measured upwards from the text's lower left corner. A starts at 0 with offset 1;
    // for B the pen stands at 11 - 2 = 9 and the offset is 0.
    EXPECT_EQ(t->glyphs()[0].box, Rect(1, 2, 10, 12));
    EXPECT_EQ(t->glyphs()[0].source, Rect(0, 0, 10, 12));
    EXPECT_EQ(t->glyphs()[1].box, Rect(9, 0, 8, 12));

    t->setString("A\nB A");
    EXPECT_EQ(t->getContentSize(), Size(25, 32));  // second line: 9 + 5 + 11
    // The first line is lifted by one line height: 16 + 2 = 18. In the second the pen reaches 9 +
    // 5 = 14 before the last A, whose offset makes it 15.
    EXPECT_EQ(t->glyphs()[0].box, Rect(1, 18, 10, 12));
    EXPECT_EQ(t->glyphs()[1].box, Rect(0, 0, 8, 12));
    EXPECT_EQ(t->glyphs().back().box, Rect(15, 2, 10, 12));

    t->setAnchorPoint({0, 0});
    t->setPosition(100, 50);
    auto quads = quadsOf(t);
    ASSERT_EQ(quads.size(), 3u) << "the space draws nothing";
    EXPECT_EQ(quads[0].texture, "font.png");
    EXPECT_EQ(quads[0].box(), Rect(101, 68, 10, 12));
}

// Counts on plates ("x9" to "x10", "+1") change after the label was drawn: a centred label's
// box is centred on its position again, whatever its new width.
TEST_F(Widgets, ACentredLabelStaysCentredWhenItsTextChanges) {
    Text* text = Text::create("9", "CSBs/jianti.TTF", 40);
    BitmapText* bitmap = BitmapText::create("A", "font.fnt");
    struct Case {
        Widget* label;
        std::function<void(const std::string&)> setString;
        std::vector<std::string> texts;
    } cases[] = {{text, [text](const std::string& s) { text->setString(s); }, {"10", "9", "x100"}},
                 {bitmap, [bitmap](const std::string& s) { bitmap->setString(s); }, {"AB A", "B", "A\nB A"}}};
    for (const Case& c : cases) {
        c.label->setAnchorPoint({0.5f, 0.5f});
        c.label->setPosition(400, 300);
        scene->addChild(c.label);
    }
    // Takes both corners through the node's transform, so a transform left over from the old width
    // would shift the centre.
    auto box = [](const Widget* w) {
        Size s = w->getContentSize();
        Vec2 a = w->convertToWorldSpace({0, 0}), b = w->convertToWorldSpace({s.width, s.height});
        return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    for (size_t i = 0; i < 3; ++i) {
        draw();  // the transform is built for the text as it stands
        for (const Case& c : cases) {
            c.setString(c.texts[i]);
            Rect r = box(c.label);
            EXPECT_EQ(r.size, c.label->getContentSize()) << c.texts[i];
            EXPECT_FLOAT_EQ(r.midX(), 400) << c.texts[i];
            EXPECT_FLOAT_EQ(r.midY(), 300) << c.texts[i];
        }
        draw();
        std::vector<Drawn> quads = renderer.of(Drawn::quad);
        // The bitmap label draws from font.png, so the other quad is the Text's. Without an
        // outline its picture must cover the label's box exactly: "x100" is 80 × 40, at 360…440 ×
        // 280…320.
        auto picture = std::find_if(quads.begin(), quads.end(), [](const Drawn& d) { return d.texture != "font.png"; });
        ASSERT_NE(picture, quads.end());
        EXPECT_EQ(picture->box(), box(text)) << "the picture of " << cases[0].texts[i];
    }
}

TEST_F(Widgets, BitmapFontsSkipWhatTheyCannotDraw) {
    logsink::clear();
    BitmapText* t = BitmapText::create("ZCA", "font.fnt");
    EXPECT_TRUE(logsink::contains("glyph 90 lies outside its page"));
    EXPECT_TRUE(logsink::contains("has no glyph 67"));
    // Z (90) and C (67) are dropped and the rest is still laid out, so one glyph, A, remains.
    EXPECT_EQ(t->glyphs().size(), 1u);
    // A font that cannot be loaded still yields a label, one of no size; parse itself returns null
    // for text it cannot use and logs the name it was given.
    EXPECT_EQ(BitmapText::create("A", "missing.fnt")->getContentSize(), Size(0, 0));
    EXPECT_EQ(BitmapFont::parse("info face=x\n", "broken.fnt"), nullptr);
    EXPECT_TRUE(logsink::contains("broken.fnt"));
}

TEST_F(Widgets, ProgressBarsShowTheirPercentFromTheChosenEdge) {
    picture("bar.png", 200, 20);
    ProgressBar* bar = ProgressBar::create("bar.png", 25);
    bar->setAnchorPoint({0, 0});
    auto quads = quadsOf(bar);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].shape.source, Rect(0, 0, 50, 20));
    EXPECT_EQ(quads[0].box(), Rect(0, 0, 50, 20));
    // From the right edge, 25 percent of 200 is the last 50 columns, and the quad moves along with
    // its source: the bar is uncovered, not squeezed.
    bar->setDirection(ProgressBar::Direction::right);
    draw();
    EXPECT_EQ(renderer.of(Drawn::quad)[0].shape.source, Rect(150, 0, 50, 20));
    EXPECT_EQ(renderer.of(Drawn::quad)[0].box(), Rect(150, 0, 50, 20));
    bar->setPercent(140);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(0);
    draw();
    EXPECT_TRUE(renderer.of(Drawn::quad).empty());
}

TEST_F(Widgets, ProgressTimerBarsGrowFromTheirMidpointAlongTheirChangeRate) {
    picture("bar.png", 200, 20);
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect source;
    };
    // The picture is 200 × 20. With rate 1 on x, 40 percent is 80 wide: a midpoint of 0 starts it
    // at the left, one of 1 at 200 - 80 = 120. An axis with rate 0 keeps its full extent. Source
    // rows count from the top, so the lower half starts at row 10.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 40, {0, 0, 80, 20}},     // from the left edge
        {{1, 0.5f}, {1, 0}, 40, {120, 0, 80, 20}},   // from the right edge
        {{0.5f, 0}, {0, 1}, 50, {0, 10, 200, 10}},   // upwards: the picture's lower rows
        {{0, 0.5f}, {1, 0}, 100, {0, 0, 200, 20}},
    };
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    timer->setAnchorPoint({0, 0});
    scene->addChild(timer);
    for (const Case& c : cases) {
        timer->setType(ProgressTimer::Type::bar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        draw();
        auto quads = renderer.of(Drawn::quad);
        ASSERT_EQ(quads.size(), 1u);
        Rect got = quads[0].shape.source;
        EXPECT_NEAR(got.minX(), c.source.minX(), 1e-3);
        EXPECT_NEAR(got.minY(), c.source.minY(), 1e-3);
        EXPECT_NEAR(got.size.width, c.source.size.width, 1e-3);
        EXPECT_NEAR(got.size.height, c.source.size.height, 1e-3);
        EXPECT_NEAR(quads[0].shape.size.width, c.source.size.width, 1e-3) << "the picture is shown at its size";
    }
}

TEST_F(Widgets, NineSlicePicturesKeepTheirCorners) {
    picture("plate.png", 100, 40);
    Picture* plate = Picture::create("plate.png");
    // The insets name the stretching middle: 80 × 20 inside 100 × 40 leaves borders of 10. At 160
    // wide the corners stay 10 × 10 and the middle grows to 160 - 20 = 140.
    plate->setCapInsets({10, 10, 80, 20});
    plate->setContentSize({160, 40});
    plate->setAnchorPoint({0, 0});
    auto quads = quadsOf(plate);
    ASSERT_EQ(quads.size(), 9u);
    // Quads come row by row from the top left, so the middle is the fifth. Sources count y from
    // the top and boxes from the bottom, which is why source row 0 lands at y 30.
    EXPECT_EQ(quads.front().shape.source, Rect(0, 0, 10, 10));
    EXPECT_EQ(quads.front().box(), Rect(0, 30, 10, 10)) << "top-left";
    EXPECT_EQ(quads[4].box(), Rect(10, 10, 140, 20)) << "middle";
    EXPECT_EQ(quads.back().shape.source, Rect(90, 30, 10, 10));
    EXPECT_EQ(quads.back().box(), Rect(150, 0, 10, 10)) << "bottom-right";
}

// Also offers AlphaStencil, so a ClippingNode can mask by the stencil's alpha instead of clipping
// to a rectangle. It notes the calls and applies no mask.
class StencilRenderer : public uitest::RecordingRenderer, public AlphaStencil {
 public:
    void pushAlphaStencil(const std::vector<Quad>& stencil, float alphaThreshold, bool inv) override {
        pushes.push_back({stencil.size(), alphaThreshold});
        inverted = inv;
    }
    void popAlphaStencil() override { ++pops; }
    std::vector<std::pair<size_t, float>> pushes;
    int pops = 0;
    bool inverted = false;
};

TEST_F(Widgets, ClippingNodesClipTheirChildrenToTheStencil) {
    picture("star.png", 100, 100);
    picture("shine.png", 40, 40);
    ClippingNode* clip = ClippingNode::create(Sprite::create("star.png"));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(400, 400);
    clip->addChild(Sprite::create("shine.png"), 1);
    scene->addChild(clip);

    // A renderer without alpha stencils gets the stencil's box as the clip: 100 × 100 centred on
    // 400, so 350…450.
    draw();
    const auto& d = renderer.drawn;
    ASSERT_EQ(d.size(), 3u) << "the stencil itself is not drawn";
    EXPECT_EQ(d[0].kind, Drawn::pushClip);
    EXPECT_EQ(d[0].clip, Rect(350, 350, 100, 100));
    EXPECT_EQ(d[1].texture, "shine.png");
    EXPECT_EQ(d[2].kind, Drawn::popClip);

    StencilRenderer masks;
    Stage::instance().setRenderer(&masks);
    Stage::instance().drawScene();
    // The stage has to let go of masks before the test returns, because it is a local; the ASSERT
    // below can return early, so the switch comes first.
    Stage::instance().setRenderer(&renderer);
    ASSERT_EQ(masks.pushes.size(), 1u);
    EXPECT_EQ(masks.pushes[0], (std::pair<size_t, float>{1, 0.5f}));
    EXPECT_EQ(masks.pops, 1);
    EXPECT_TRUE(masks.of(Drawn::pushClip).empty());
}

TEST_F(Widgets, WidgetsOutsideAClipCannotBeTouched) {
    picture("star.png", 100, 100);
    ClippingNode* clip = ClippingNode::create(Sprite::create("star.png"));
    clip->setPosition(400, 400);
    scene->addChild(clip);
    Button* inside = Button::create("star.png");
    Button* outside = Button::create("star.png");
    outside->setPosition(150, 0);  // 500…600: beside the stencil
    clip->addChild(inside);
    clip->addChild(outside);
    // Both points lie within the buttons' own boxes; the clip at 350…450 is what tells them apart.
    EXPECT_TRUE(inside->hitTest({420, 420}));
    EXPECT_FALSE(outside->hitTest({550, 400}));
}

// A clip inside a clip: the inner one closes before what the outer one draws after it, which is
// still clipped by the outer; a widget shows and is touched only where both clips hold it.
TEST_F(Widgets, NestedClipsCloseInnerFirstAndTouchesNeedEveryClip) {
    picture("star.png", 100, 100);
    picture("shine.png", 40, 40);
    ClippingNode* outer = ClippingNode::create(Sprite::create("star.png"));
    outer->setPosition(400, 400);  // clips to 350…450
    scene->addChild(outer);
    Panel* inner = Panel::create({100, 100});
    inner->setClippingEnabled(true);
    inner->setAnchorPoint({0, 0});
    inner->setPosition(0, 0);  // clips to 400…500
    outer->addChild(inner, 1);
    inner->addChild(Sprite::create("shine.png"), 1);
    outer->addChild(Sprite::create("star.png"), 2);
    Button* button = Button::create("shine.png");
    button->setPosition(50, 50);  // 430…470 in the scene
    inner->addChild(button, 3);

    draw();
    std::vector<std::string> order;
    for (const Drawn& d : renderer.drawn)
        order.push_back(d.kind == Drawn::pushClip  ? "push " + std::to_string(int(d.clip.minX())) + "," +
                                                        std::to_string(int(d.clip.maxX()))
                        : d.kind == Drawn::popClip ? "pop"
                                                   : d.texture);
    // The inner clip is passed on as its own 400…500, not cut to the outer one, so combining open
    // clips is left to the renderer. The star comes after the inner pop and before the outer one.
    EXPECT_EQ(order, (std::vector<std::string>{"push 350,450", "push 400,500", "shine.png", "shine.png", "pop",
                                               "star.png", "pop"}));

    EXPECT_TRUE(button->hitTest({440, 440}));   // inside both
    EXPECT_FALSE(button->hitTest({460, 460}));  // inside the inner clip only
}

TEST_F(Widgets, RemovingAllChildrenOfAClipStopsClippingInsteadOfLeavingItOpen) {
    picture("star.png", 100, 100);
    ClippingNode* clip = ClippingNode::create(Sprite::create("star.png"));
    clip->addChild(Sprite::create("star.png"));
    scene->addChild(clip);
    clip->removeAllChildren();
    // The node is still in the scene with its stencil. Pushes and pops are both checked, because a
    // push without its pop would go on clipping what is drawn later.
    draw();
    EXPECT_TRUE(renderer.of(Drawn::pushClip).empty());
    EXPECT_TRUE(renderer.of(Drawn::popClip).empty());
}

}  // namespace
