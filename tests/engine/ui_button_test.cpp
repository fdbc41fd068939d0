/*
 * Drives a button with simulated touches and checks the phases it reports, the picture it shows,
 * the area it reacts to and what it draws. The fixture puts one button in the scene and its
 * listener appends each phase to a list as text, so a whole gesture can be compared at once. A
 * second listener behind the button tells whether a touch was swallowed or passed on. Tests about
 * geometry build their own button under a scaled holder instead.
 */
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

std::string name(TouchPhase p) {
    switch (p) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::ended: return "ended";
        case TouchPhase::cancelled: return "cancelled";
    }
    return "?";
}

class Buttons : public uitest::UiTest {
 protected:
    // The base set-up comes first because the scene used below belongs to it. The three pictures
    // share one size, so changing state does not change the button's box.
    void SetUp() override {
        UiTest::SetUp();
        picture("up.png", 100, 40);
        picture("down.png", 100, 40);
        picture("off.png", 100, 40);
        button = Button::create("up.png", "down.png", "off.png");
        button->setPosition(200, 200);  // box 150…250 × 180…220
        scene->addChild(button, 1);
        button->addTouchEventListener([this](Widget*, TouchPhase p) { phases.push_back(name(p)); });
    }
    // A listener behind the button that records whether it saw a touch.
    void listenBehind() {
        // Order 0 lies below the button's 1, so the button is offered the touch first. This
        // listener has no hit test and takes any touch that gets this far.
        Node* back = Node::create();
        scene->addChild(back, 0);
        auto* l = TouchListener::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            behind = true;
            return true;
        };
        Stage::instance().events().addListener(l, back);
    }
    // The texture key is the picture's name, which tells the three states apart.
    std::string shown() const { return button->getShownFrame()->getTexture()->getKey(); }

    Button* button = nullptr;
    std::vector<std::string> phases;
    bool behind = false;
};

TEST_F(Buttons, PhasesFollowTheFingerAndALiftOutsideCancels) {
    struct Case {
        const char* what;
        Vec2 from;
        std::vector<Vec2> path;
        std::vector<std::string> expected;
    };
    // With the box 150…250 × 180…220, (300, 200) is outside and (240, 210) inside. The last
    // position decides between ended and cancelled, and a touch that starts outside is never
    // picked up, even if it slides onto the button.
    const Case cases[] = {
        {"tap", {200, 200}, {}, {"began", "ended"}},
        {"slide within", {200, 200}, {{240, 210}}, {"began", "moved", "ended"}},
        {"leave and lift outside", {200, 200}, {{300, 200}}, {"began", "moved", "cancelled"}},
        {"leave and come back", {200, 200}, {{300, 200}, {210, 200}}, {"began", "moved", "moved", "ended"}},
        {"start outside", {260, 200}, {{200, 200}}, {}},
    };
    for (const Case& c : cases) {
        phases.clear();
        swipe(c.from, c.path);
        EXPECT_EQ(phases, c.expected) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(Buttons, PressedPictureWhileTheFingerIsOverIt) {
    EXPECT_EQ(shown(), "up.png");
    touch(TouchPhase::began, {200, 200});
    EXPECT_EQ(shown(), "down.png");
    touch(TouchPhase::moved, {400, 200});
    EXPECT_EQ(shown(), "up.png");
    touch(TouchPhase::moved, {200, 200});
    EXPECT_EQ(shown(), "down.png");
    // The finger is over the button here, yet a cancelled touch still reports cancelled and
    // restores the normal picture.
    touch(TouchPhase::cancelled, {200, 200});
    EXPECT_EQ(phases.back(), "cancelled");
    EXPECT_EQ(shown(), "up.png");
}

TEST_F(Buttons, DisabledOrTouchDisabledButtonsTakeNoTouchAndLetItThrough) {
    listenBehind();
    button->setEnabled(false);
    EXPECT_EQ(shown(), "off.png");
    swipe({200, 200}, {});
    EXPECT_TRUE(phases.empty());
    EXPECT_TRUE(behind);

    // The flag is only ever set by the listener, so it has to be cleared before each new swipe.
    behind = false;
    button->setEnabled(true);
    button->setTouchEnabled(false);
    swipe({200, 200}, {});
    EXPECT_TRUE(phases.empty());
    EXPECT_TRUE(behind);

    behind = false;
    button->setTouchEnabled(true);
    swipe({200, 200}, {});
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_FALSE(behind) << "a button swallows its touches";
}

TEST_F(Buttons, WithoutSwallowingTheTouchAlsoReachesWhatIsBehind) {
    listenBehind();
    button->setSwallowTouches(false);
    swipe({200, 200}, {});
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(behind);
}

TEST_F(Buttons, HitTestingHonoursTheVisibilityOfAncestorsAndTheTransform) {
    Node* holder = Node::create();
    scene->addChild(holder, 2);
    Button* inner = Button::create("up.png");
    inner->setPosition(100, 100);
    holder->addChild(inner);
    holder->setScale(2);  // inner box: 100…300 × 160…240
    EXPECT_TRUE(inner->hitTest({290, 230}));
    EXPECT_FALSE(inner->hitTest({310, 200}));
    // Only the holder is hidden. The point is the middle of the inner button, so the miss comes
    // from the ancestor alone.
    holder->setVisible(false);
    EXPECT_FALSE(inner->hitTest({200, 200}));
}

TEST_F(Buttons, AMinimumTouchSizeGrowsOnlyTheShortSideAboutTheCentreInWorldPoints) {
    Node* holder = Node::create();
    scene->addChild(holder, 2);
    Button* inner = Button::create("up.png");  // 100 x 40
    inner->setPosition(200, 200);
    holder->addChild(inner);
    holder->setScale(0.5f);  // drawn 50 x 20 about (100, 100)
    inner->setMinimumTouchSize({40, 60});
    // The width of 50 already exceeds 40 and stays 75…125, while the height of 20 grows to 60,
    // giving 70…130. The points lie one unit either side of those four edges.
    struct Case {
        Vec2 at;
        bool hit;
    } cases[] = {{{100, 129}, true}, {{100, 71}, true}, {{100, 131}, false}, {{100, 69}, false},
                 {{124, 100}, true}, {{76, 100}, true}, {{126, 100}, false}, {{74, 100}, false}};
    for (const Case& c : cases) EXPECT_EQ(inner->hitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
    // The scales multiply to 2 * 0.5 = 1. The minimum counts in world points, so it does not grow
    // with the button, and x = 149 is now inside 50…150.
    inner->setScale(2);  // drawn 100 x 40: its own width, the height still grown to 60
    EXPECT_TRUE(inner->hitTest({100, 129}));
    EXPECT_FALSE(inner->hitTest({100, 131}));
    EXPECT_TRUE(inner->hitTest({149, 100}));
}

TEST_F(Buttons, ACustomSizeStretchesThePictureAndOutlivesNewPictures) {
    button->setContentSize({97, 88});
    // The new picture is 100 x 40, but a size set by hand is kept. One quad then stretches the
    // whole picture over 97 x 88.
    button->loadTextures("down.png", "down.png", "down.png");
    EXPECT_EQ(button->getContentSize(), Size(97, 88));
    draw();
    auto quads = renderer.of(uitest::Drawn::quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].shape.size, Size(97, 88));
    EXPECT_EQ(quads[0].shape.source, Rect(0, 0, 100, 40));
}

TEST_F(Buttons, TheTitleIsDrawnOverThePictureButIsNotAChild) {
    button->setTitleFontName("f.ttf");
    button->setTitleFontSize(20);
    button->setTitleText("Go");
    EXPECT_EQ(button->getChildrenCount(), 0u);
    draw();
    auto quads = renderer.of(uitest::Drawn::quad);
    ASSERT_EQ(quads.size(), 2u);
    // Quads are listed in drawing order, so the title at index 1 lies above the picture at index
    // 0.
    EXPECT_EQ(quads[1].box(), Rect(190, 190, 20, 20)) << "centred on the button";
}

TEST_F(Buttons, AButtonMayRemoveItselfOnReleaseAndWorksAgainWhenReAdded) {
    WeakPtr<Button> weak(button);
    button->retain();  // kept to add it again
    // Setting a listener again replaces the one from the fixture. If both were called, each phase
    // would be listed twice at the end.
    button->addTouchEventListener([this](Widget* w, TouchPhase p) {
        phases.push_back(name(p));
        if (p == TouchPhase::ended) w->removeFromParent();
    });
    swipe({200, 200}, {});
    frames(1);
    EXPECT_TRUE(weak);
    EXPECT_EQ(button->getParent(), nullptr);
    scene->addChild(button, 1);
    // The scene holds the button again by now. Released before being added, it would have lost its
    // last owner.
    button->release();
    phases.clear();
    // This swipe removes the button once more, now without the extra reference, so the pointer is
    // not used afterwards.
    swipe({200, 200}, {});
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
