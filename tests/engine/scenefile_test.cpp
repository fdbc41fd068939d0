/*
 * Loads scene.csb through SceneFile and checks the node tree and the timeline that come out of it.
 * The base fixture hangs the loaded root under the test scene; the derived one also runs the
 * file's timeline on that root, and its tests then move it by seeking or by ticking frames. The
 * expected numbers mirror the contents of scene.csb, so an edit to that file has to be matched
 * here. One test stands outside the fixtures and feeds torn or odd text straight to the parser.
 */
#include <string>

#include "engine/base/Log.h"
#include "engine/io/SceneFile.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

class SceneFiles : public uitest::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        root = SceneFile::load("scene.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
    }
    // The cast gives null both for a name that is not found and for a node of another type, so one
    // non-null check proves name and type together.
    template <class T>
    T* find(const std::string& name) {
        return dynamic_cast<T*>(root->findByName(name));
    }
    Node* root = nullptr;
};

TEST_F(SceneFiles, EveryNodeIsFoundByNameAsItsType) {
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), Size(800, 1280));
    EXPECT_NE(find<Sprite>("Bg"), nullptr);
    EXPECT_NE(find<Button>("ok"), nullptr);
    EXPECT_NE(find<Text>("title"), nullptr);
    EXPECT_NE(find<BitmapText>("score"), nullptr);
    EXPECT_NE(find<Picture>("plate"), nullptr);
    EXPECT_NE(find<Panel>("Dim"), nullptr);
    EXPECT_NE(find<ScrollView>("List"), nullptr);
    EXPECT_NE(find<PageView>("Pages"), nullptr);
    EXPECT_NE(find<ProgressBar>("bar"), nullptr);
    EXPECT_NE(find<ClippingNode>("sweep"), nullptr);
    EXPECT_NE(find<Layer>("Top"), nullptr);
    EXPECT_NE(root->findByName("Odd"), nullptr) << "an unknown type still makes a node";
    // Both messages come from the load in SetUp, which went on past the bad type and the bad x
    // value and still gave a tree.
    EXPECT_TRUE(logsink::contains("unknown node type wobbly"));
    EXPECT_TRUE(logsink::contains("x=\"bad\""));
}

TEST_F(SceneFiles, AttributesAndDefaultsAreApplied) {
    Node* panel = root->getChildByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 5);
    EXPECT_EQ(panel->getContentSize(), Size(600, 400));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // ok was reached from the root by name, yet its parent is panel, so findByName searches deeper
    // than the direct children.
    EXPECT_EQ(panel->findByName("ok")->getParent(), panel);
    EXPECT_EQ(find<Button>("ok")->getAnchorPoint(), Vec2(0.5f, 0.5f)) << "buttons are centred";
    EXPECT_EQ(find<Button>("ok")->getContentSize(), Size(100, 40)) << "the picture's size";
    EXPECT_EQ(find<Button>("ok")->getTitleText(), "OK");
    EXPECT_EQ(find<ProgressBar>("bar")->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(find<ProgressBar>("bar")->getPercent(), 40);

    Text* title = find<Text>("title");
    EXPECT_EQ(title->getStyle().color, (Color4B{255, 128, 0, 255}));
    EXPECT_EQ(title->getStyle().outlineWidth, 3);
    EXPECT_EQ(title->getStyle().wrapWidth, 500);
    EXPECT_EQ(title->getContentSize(), Size(140, 40)) << "a text's width attribute wraps, it does not size";

    EXPECT_EQ(find<Picture>("plate")->getContentSize(), Size(160, 40));
    EXPECT_TRUE(find<Picture>("plate")->isScale9Enabled());

    Panel* dim = find<Panel>("Dim");
    EXPECT_FALSE(dim->isVisible());
    EXPECT_TRUE(dim->isTouchEnabled());
    EXPECT_EQ(dim->getBackGroundColorOpacity(), 100);

    Node* top = find<Layer>("Top");
    EXPECT_EQ(top->getTag(), 7);
    EXPECT_EQ(top->getOpacity(), 128);
    EXPECT_FALSE(top->isCascadeOpacityEnabled());
    EXPECT_TRUE(panel->isCascadeOpacityEnabled()) << "fading the root fades the screen";
    // Displayed opacity takes in the ancestors, so zero at the root has to reach ok through panel,
    // which is why panel must cascade.
    root->setOpacity(0);
    EXPECT_EQ(find<Button>("ok")->getDisplayedOpacity(), 0);
}

TEST_F(SceneFiles, ContainersTakeTheirChildrenTheirOwnWay) {
    ScrollView* list = find<ScrollView>("List");
    EXPECT_EQ(list->getContentSize(), Size(700, 900));
    EXPECT_EQ(list->getInnerContainerSize(), Size(700, 3000));
    // A child from the file lands in the inner container, the part that scrolls, and not directly
    // under the list.
    EXPECT_EQ(find<Button>("row")->getParent(), list->getInnerContainer());
    PageView* pages = find<PageView>("Pages");
    ASSERT_EQ(pages->getPageCount(), 2);
    EXPECT_EQ(pages->getPages()[1]->getName(), "page1");
    EXPECT_EQ(pages->getPages()[1]->getPositionX(), 800);
    ClippingNode* sweep = find<ClippingNode>("sweep");
    ASSERT_NE(sweep->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(sweep->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(find<Sprite>("shine")->getParent(), sweep);
}

TEST(SceneFileErrors, UnreadableFilesGiveNothingAndSayWhy) {
    logsink::clear();
    EXPECT_EQ(SceneFile::parse("<scene><node type=\"sprite\"", "torn.csb"), nullptr);
    EXPECT_TRUE(logsink::contains("scene file torn.csb"));
    EXPECT_EQ(SceneFile::parse("<level/>", "other.csb"), nullptr);
    EXPECT_TRUE(logsink::contains("other.csb: the root element is not <scene>"));
    EXPECT_EQ(SceneFile::load("nowhere.csb"), nullptr);
    EXPECT_EQ(SceneFile::loadTimeline("nowhere.csb"), nullptr);
    EXPECT_TRUE(logsink::contains("nowhere.csb"));
    // Opening and closing tags balance, so the XML is well formed and it is the nesting that gets
    // it refused.
    std::string deep = "<scene>";
    for (int i = 0; i < 80; ++i) deep += "<node>";
    for (int i = 0; i < 80; ++i) deep += "</node>";
    deep += "</scene>";
    EXPECT_EQ(SceneFile::parse(deep, "deep.csb"), nullptr);
    EXPECT_TRUE(logsink::contains("deep.csb: too deep"));
    auto none = SceneFile::parseTimeline("<scene/>", "plain.csb");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->tracks.empty()) << "a file without a timeline has an empty one";
    Stage::instance().reset();
}

class Timelines : public SceneFiles {
 protected:
    // The base comes first because the timeline needs a root to run on; runAction ties its tracks
    // to the nodes below that root.
    void SetUp() override {
        SceneFiles::SetUp();
        timeline = SceneFile::loadTimeline("scene.csb");
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
        bg = root->findByName("Bg");
    }
    Timeline* timeline = nullptr;
    Node* bg = nullptr;
};

TEST_F(Timelines, PlaysFromAToBInALoopAtSixtyFramesASecond) {
    EXPECT_EQ(timeline->getFrameCount(), 480);
    EXPECT_TRUE(logsink::contains("no node named Nobody"));
    timeline->gotoFrameAndPlay(0, 480, true);
    EXPECT_EQ(bg->getPosition(), Vec2(0, 100));
    struct Step {
        int frames;
        int frame;
        float x;
    };
    // The steps add up to frames 60, 240, 360, 480 and 540. Frame 480 is the end of the range and
    // shows as 0, and 540 as 60. Up to 240 the node gains 2 units a frame (60 gives 120); at 360
    // it is halfway back, where the easing also gives half, 240.
    const Step steps[] = {{60, 60, 120}, {180, 240, 480}, {120, 360, 240}, {120, 0, 0}, {60, 60, 120}};
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_EQ(timeline->getCurrentFrame(), s.frame);
        EXPECT_NEAR(bg->getPositionX(), s.x, 0.01f) << "frame " << s.frame;
    }
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(Timelines, KeysEaseHoldAndStep) {
    Node* shine = root->findByName("shine");
    Node* ok = root->findByName("ok");
    timeline->gotoFrameAndPause(300);
    // Frame 300 is a quarter of the way from 240 to 480. Sine in-out turns 0.25 into 0.5 * (1 -
    // cos(pi / 4)), about 0.146, so x is about 480 - 70.3 = 409.7.
    EXPECT_NEAR(bg->getPositionX(), 480 - 480 * 0.5f * (1 - std::cos(3.14159265f * 0.25f)), 0.01f) << "sine in-out";
    EXPECT_EQ(shine->getOpacity(), 255) << "held after the last key";
    EXPECT_FALSE(ok->isVisible());
    // 1.625 is 1 + 300/480 and 2.25 is 1 + 2 * 300/480, what linear growth over the 480 frames
    // gives.
    EXPECT_FLOAT_EQ(root->getScaleX(), 1.625f) << "a track without a node moves the root";
    EXPECT_FLOAT_EQ(root->getScaleY(), 2.25f);
    frames(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 300) << "paused";
    timeline->gotoFrameAndPause(99);
    EXPECT_TRUE(ok->isVisible()) << "visibility steps at its keys";
    EXPECT_EQ(shine->getOpacity(), 255);
    timeline->gotoFrameAndPause(30);
    EXPECT_EQ(shine->getOpacity(), 128);
}

TEST_F(Timelines, AShiftedNodeMovesAboutItsNewPlaceInCopiesToo) {
    timeline->gotoFrameAndPause(60);
    timeline->shiftPositions("Bg", {5, 300});
    EXPECT_EQ(bg->getPosition(), Vec2(125, 400)) << "applied at once to the frame shown";
    timeline->gotoFrameAndPlay(0, 480, true);
    frames(60);
    EXPECT_NEAR(bg->getPositionX(), 125, 0.01f);
    EXPECT_NEAR(bg->getPositionY(), 400, 0.01f);
    // The track has y = 100 at this frame, so 100 - 100 = 0. Had the two shifts added up, y would
    // be 300.
    timeline->shiftPositions("Bg", {0, -100});  // a second shift replaces the first
    EXPECT_NEAR(bg->getPositionY(), 0, 0.01f);
    Node* other = SceneFile::load("scene.csb");
    Action* copy = timeline->clone();
    other->runAction(copy);
    // Without the shift frame 0 puts Bg at (0, 100); (0, 0) shows that the clone took the shift
    // along and moves the nodes of its own root.
    static_cast<Timeline*>(copy)->gotoFrameAndPause(0);
    EXPECT_EQ(other->findByName("Bg")->getPosition(), Vec2(0, 0));
}

TEST_F(Timelines, ASinglePlayHoldsAtItsEndAndRemovedNodesAreSkipped) {
    timeline->gotoFrameAndPlay(0, 120, false);
    root->findByName("shine")->removeFromParent();
    // More frames than the range holds: the timeline must stop at 120, where x is 2 * 120 = 240,
    // and the track of the removed node must not disturb the others.
    frames(200);
    EXPECT_EQ(timeline->getCurrentFrame(), 120);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_NEAR(bg->getPositionX(), 240, 0.01f);
}

}  // namespace
