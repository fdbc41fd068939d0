// The screen kit: the three ways a scene file meets the window, release-only buttons,
// node lookups that say what is missing, the back key that closes the top dialog first, and
// a panel screen's bubbles in and out.
#include "PlayScreenFixture.h"

#include "app/BaseLayer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "kit/Kit.h"

using namespace eng;

namespace {

// Adds nothing to the play screen fixture; it only groups these tests under their own name.
class ScreenKit : public PlayScreenTest {};

TEST_F(ScreenKit, EachFitRulePlacesTheSceneFileForTheWindow) {
    // The layout's shape is 800 / 1280 = 0.625. A window 1067 high has 800 / 1067 = 0.750, so the
    // scale drops by the difference of 0.125 to about 0.875. The scaled width is then about 700,
    // which leaves an x of 50 on each side.
    const float aspectScale = 1 - (800.0f / 1067 - 0.625f);
    // Windows taller than 1280 never enlarge the layout: at 1422 the scale stays 1. byAspect then
    // shares out the spare height, (1422 - 1280) / 2 = 71, while byHeight puts the root at the
    // window's middle, 711. byHeightRaised keeps y at 60 in both windows, and centred does not
    // scale even when the window is short.
    struct Case {
        kit::Fit fit;
        float height, scale, x, y;
    } cases[] = {
        {kit::Fit::byHeight, 1067, 1067.0f / 1280, 400, 533.5f},
        {kit::Fit::byHeight, 1422, 1.0f, 400, 711},
        {kit::Fit::byHeightRaised, 1067, 1067.0f / 1280, (1 - 1067.0f / 1280) * 400, 60},
        {kit::Fit::byHeightRaised, 1280, 1.0f, 0, 60},
        {kit::Fit::byAspect, 1067, aspectScale, (800 - 800 * aspectScale) / 2, 0},
        {kit::Fit::byAspect, 1422, 1.0f, 0, 71},
        {kit::Fit::centred, 1067, 1.0f, 400, 533.5f},
    };
    for (const Case& c : cases) {
        window(c.height);
        // Asked for after the window has its new size, so that the scene file is loaded into the
        // screen that belongs to it.
        Node* screen = running();
        kit::LoadedScene scene = kit::loadScene(screen, "CSBs/ShopScene.csb", 100, c.fit);
        ASSERT_NE(scene.root, nullptr);
        EXPECT_EQ(scene.root->getParent(), screen);
        EXPECT_EQ(scene.timeline, nullptr) << "no start given: the timeline stays off";
        EXPECT_NEAR(scene.root->getScale(), c.scale, 1e-4) << static_cast<int>(c.fit) << " at " << c.height;
        EXPECT_NEAR(scene.root->getPositionX(), c.x, 0.5) << static_cast<int>(c.fit) << " at " << c.height;
        EXPECT_NEAR(scene.root->getPositionY(), c.y, 0.5) << static_cast<int>(c.fit) << " at " << c.height;
    }
    bool started = false;
    // Passing a start function is what brings the timeline in: it is returned and the function has
    // run by the time loadScene comes back.
    kit::LoadedScene played = kit::loadScene(running(), "CSBs/ShopScene.csb", 100, kit::Fit::byHeight,
                                             [&](Timeline&) { started = true; });
    EXPECT_NE(played.timeline, nullptr);
    EXPECT_TRUE(started);
    EXPECT_EQ(kit::loadScene(running(), "CSBs/NoSuchScene.csb", 100, kit::Fit::byHeight).root, nullptr);
}

TEST_F(ScreenKit, AButtonActsOnlyWhenATouchEndsOnIt) {
    Node* screen = running();
    Button* button = Button::create("CSBs/CSBResouse/HomeResouse/menuButton.png");
    button->setPosition(400, 640);
    button->setScale(0.8f);
    screen->addChild(button);
    int pressed = 0;
    // The last argument is the scale the button rests at. Without it the bounce could end at
    // another size than the 0.8 set above.
    kit::onRelease(button, [&] { ++pressed; }, 0.8f);
    kit::onRelease(nullptr, [&] { ++pressed; });  // a missing button is left alone

    tap(button);
    EXPECT_EQ(pressed, 1);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f) << "back at its standing scale at once";
    drag({400, 640}, {20, 20});  // the finger leaves the button before it lifts
    EXPECT_EQ(pressed, 1);
    frames(15);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f) << "after the small bounce";
}

TEST_F(ScreenKit, AMissingNodeIsLoggedByNameAndFoundNodesKeepTheirType) {
    Node* root = kit::loadScene(running(), "CSBs/ShopScene.csb", 100, kit::Fit::byHeight).root;
    ASSERT_NE(root, nullptr);
    // The log message names the parent as well as the missing node, so the root needs a name of
    // its own first.
    root->setName("shop");
    logsink::clear();
    EXPECT_NE(kit::find(root, "shopPanel"), nullptr);
    // child() looks one level down, while find() searches the whole tree; that is why the same
    // buttonExit is missing here and found two lines later. A node of the wrong type counts as not
    // found.
    EXPECT_EQ(kit::child(root, "buttonExit"), nullptr) << "not a direct child";
    EXPECT_TRUE(logsink::contains("kit: no node named buttonExit under shop"));
    EXPECT_NE(kit::find<Widget>(root, "buttonExit"), nullptr);
    EXPECT_EQ(kit::find<Button>(root, "shopPanel"), nullptr) << "a panel is no button";
    EXPECT_EQ(kit::find(nullptr, "shopPanel"), nullptr);
}

TEST_F(ScreenKit, TheBackKeyClosesTheTopDialogBeforeTheScreensOwnBack) {
    // Returning true tells the back key that the press has been used up, so the screen's own
    // handler is not called for it.
    class Dialog : public BaseLayer {
     public:
        bool closeByBack() override {
            removeFromParent();
            return true;
        }
    };
    Node* screen = running();
    int backs = 0;
    kit::onBackKey(screen, [&] { ++backs; });
    auto* dialog = createNode<Dialog>();
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog);
    backKey();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(backs, 0);
    backKey();
    EXPECT_EQ(backs, 1);
}

TEST_F(ScreenKit, APanelScreenComesWithBubblesAndLeavesWithThemAfterItsSlide) {
    // Collects positions in child order, so the last entry is the newest emitter; bubbles from
    // earlier steps may still be on the screen.
    auto bubblesAt = [](Node* screen) {
        std::vector<Vec2> at;
        for (Node* child : screen->getChildren())
            if (dynamic_cast<ParticleSystem*>(child)) at.push_back(child->getPosition());
        return at;
    };
    Node* screen = running();
    audio->clear();
    kit::arriveWithBubbles(screen);
    EXPECT_EQ(audio->effects(), std::vector<std::string>{"Audio/Transition.mp3"});
    EXPECT_EQ(bubblesAt(screen), std::vector<Vec2>{Vec2(400, 0)});

    // The sound is the only difference between the two rounds: quiet must play nothing, yet the
    // bubbles and the timing stay the same.
    for (kit::Sound sound : {kit::Sound::transition, kit::Sound::quiet}) {
        Node* panel = Node::create();
        screen->addChild(panel);
        audio->clear();
        int left = 0;
        kit::leaveWithBubbles(screen, panel, [&] { ++left; }, sound);
        EXPECT_EQ(audio->effects().size(), sound == kit::Sound::transition ? 1u : 0u);
        EXPECT_EQ(bubblesAt(screen).back(), Vec2(400, 200));
        // The slide takes two seconds: nothing is called at 119 frames, and by 121 the callback
        // has run exactly once. Leaving earlier would cut the panel off on its way out.
        frames(119);
        EXPECT_EQ(left, 0) << "the panel is still on its way out";
        frames(2);
        EXPECT_EQ(left, 1);
    }
}

}  // namespace
