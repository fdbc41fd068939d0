/*
 * Runs the sea backdrop on a stage stepped by hand and checks its layout at several window
 * heights, the random fish and their timing, and the fat fish's blinking. The stage, the file
 * lookup and the random streams are shared by the whole program, so the fixture resets the first
 * two around each test, and tests that depend on chance set a seed first. Time passes only through
 * the frame helper, so durations can be checked to the frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/RandomStreams.h"
#include "engine/base/Files.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "scenery/Backdrop.h"
#include "scenery/FatFish.h"

using namespace eng;

namespace {

class Backdrops : public ::testing::Test {
 protected:
    // The resource folder must be set before the backdrop is created, since its pictures are
    // loaded from there.
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setRoot(REEF_RES_DIR);
        open(1280);
    }
    void TearDown() override {
        Stage::instance().reset();
        Files::instance().reset();
    }
    // May be called again within a test. The stage is reset and the backdrop member replaced, so
    // node pointers from before the call must not be used.
    void open(float height) {
        Stage& s = Stage::instance();
        s.reset();
        s.setView("test", {800, height});
        Scene* scene = Scene::create();
        s.runWithScene(scene);
        backdrop = createNode<Backdrop>();
        scene->addChild(backdrop);
    }
    static void frames(int n) {
        // A fixed step makes 60 frames one second, however fast the machine is.
        for (int i = 0; i < n; ++i) Stage::instance().step(1.0f / 60);
    }
    std::vector<Sprite*> fish() const {
        std::vector<Sprite*> out;
        // Fish are told by their order of 10 plus depth, with the background below that. Anything
        // else added at 10 or more, such as the fat fish at 30, would be counted too.
        for (Node* c : backdrop->getChildren())
            if (c->getLocalZOrder() >= 10) out.push_back(static_cast<Sprite*>(c));
        return out;
    }
    Backdrop* backdrop = nullptr;
};

TEST_F(Backdrops, BackgroundFillsTheWindowAndCarriesTheScenery) {
    for (float h : {1067.0f, 1280.0f}) {
        open(h);
        auto* bg = static_cast<Sprite*>(backdrop->getChildren().front());
        EXPECT_FLOAT_EQ(bg->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(bg->getScaleY(), h / 1280);
        EXPECT_EQ(bg->getContentSize(), Size(800, 1280));
        ASSERT_EQ(bg->getChildrenCount(), 1u);  // the scenery, playing its loop
        EXPECT_EQ(bg->getChildren().front()->getLocalZOrder(), 20);
        EXPECT_EQ(bg->getChildren().front()->getNumberOfRunningActions(), 1);
    }
}

// Taller than 1280, the water stretches to the window and the sand and the scenery keep
// their own size at the bottom (stretched, the fronds would grow with the window).
TEST_F(Backdrops, OnTallWindowsTheWaterStretchesAndTheSeaFloorKeepsItsSize) {
    for (float h : {1422.0f, 1867.0f}) {
        SCOPED_TRACE(h);
        open(h);
        auto* water = static_cast<Sprite*>(backdrop->getChildren().front());
        EXPECT_FLOAT_EQ(water->getScaleY(), h / 1280);
        EXPECT_NEAR(water->convertToWorldSpace({0, 1280}).y, h, 0.01);
        ASSERT_EQ(water->getChildrenCount(), 2u);
        for (Node* floor : water->getChildren()) {
            EXPECT_NEAR(floor->convertToWorldSpace({0, 0}).y, 0, 0.01) << "on the bottom edge";
            // The floor undoes its parent's stretch: at 1422 the water is scaled by about 1.11,
            // yet 100 units of the floor still measure 100 in the window.
            EXPECT_NEAR(floor->convertToWorldSpace({0, 100}).y, 100, 0.01) << "at its own size";
        }
        EXPECT_EQ(water->getChildren().back()->getNumberOfRunningActions(), 1);  // the scenery's loop
    }
    // Turned back to a short window, the backdrop is made again as it is there.
    Stage::instance().setFrameSize({800, 1067});
    backdrop->layOutBackdrop();
    // One child besides the fish means that the old background was removed, not covered by the new
    // one.
    ASSERT_EQ(backdrop->getChildren().size(), 1u + fish().size());
    EXPECT_EQ(static_cast<Sprite*>(backdrop->getChildren().back())->getChildrenCount(), 1u);
}

TEST_F(Backdrops, TheGeneratorMakesAFishAboutHalfTheTimeMostlyFar) {
    randomStreams::seed(2024);
    int made = 0, far = 0;
    const int calls = 4000;
    for (int i = 0; i < calls; ++i) {
        size_t before = backdrop->getChildrenCount();
        // No frames are run in this loop, so no fish swims off and the fish present at the end are
        // the ones counted.
        backdrop->createFish(5);
        made += backdrop->getChildrenCount() != before;
    }
    for (Sprite* f : fish()) far += f->getTexture() && f->getTexture()->getKey() == "fishFar.png";
    // 0.49 of 4000 calls is 1960 fish, and the tolerance allows 120 either way.
    EXPECT_NEAR(made / double(calls), 0.49, 0.03);
    EXPECT_NEAR(far / double(made), 2.0 / 3, 0.04);
}

TEST_F(Backdrops, DeeperFishAreLargerInFrontMoreOpaqueAndSlower) {
    randomStreams::seed(7);
    // The frames run below last over 16 seconds, in which the five-second timer would add fish of
    // its own.
    backdrop->unschedule("createFish");  // only the fish made here
    for (int i = 0; i < 300; ++i) backdrop->createFish(5);
    std::set<int> depths;
    for (Sprite* f : fish()) {
        int d = f->getLocalZOrder() - 10;
        depths.insert(d);
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 14);
        // Sizes run from 0.1 at depth 0 to about 1.03 at depth 14.
        EXPECT_FLOAT_EQ(f->getScale(), static_cast<float>(d / 15.0 + 0.1));
        if (d >= 10) {
            EXPECT_EQ(f->getOpacity(), 200);
        }
        EXPECT_LT(f->getPositionY(), Stage::instance().getVisibleSize().height / 2);
    }
    EXPECT_EQ(depths.size(), 15u);
    // A fish of depth d crosses in d + 2 seconds and then removes itself.
    frames(2 * 60 + 1);
    // After 121 frames the fish of depth 0, which need 2 seconds, are gone, so the lowest order
    // left is above 10.
    for (Sprite* f : fish()) EXPECT_GT(f->getLocalZOrder(), 10);
    // Together 961 frames, one more than the 16 seconds a fish of depth 14 takes.
    frames(14 * 60);
    EXPECT_TRUE(fish().empty());
}

// Fish set off only on the generator's beat, every five seconds, about every other beat.
TEST_F(Backdrops, TheGeneratorRunsEveryFiveSeconds) {
    randomStreams::seed(1);
    std::vector<int> born;
    std::set<Node*> before;
    // 6000 frames are 100 seconds, or 20 beats of 300 frames.
    for (int frame = 1; frame <= 5 * 60 * 20; ++frame) {
        frames(1);
        std::set<Node*> now;
        for (Sprite* f : fish()) {
            now.insert(f);
            if (!before.count(f)) born.push_back(frame);
        }
        before = now;
    }
    for (int frame : born) EXPECT_EQ(frame % 300, 0) << "a fish set off in frame " << frame;
    EXPECT_GE(born.size(), 6u);  // of 20 beats
    EXPECT_LE(born.size(), 14u);
    EXPECT_EQ(std::set<int>(born.begin(), born.end()).size(), born.size());  // one fish a beat
}

TEST_F(Backdrops, TheFatFishBlinksEveryThreeSecondsAndHasOneBubbleStreamAtATime) {
    FatFish* fat = FatFish::create();
    backdrop->addChild(fat, 30);
    // Picked by its place among the children; the order of 2 checked next guards against another
    // sprite having moved there.
    auto* body = static_cast<Sprite*>(fat->body()->getChildren()[1]);
    ASSERT_EQ(body->getLocalZOrder(), 2);
    auto eyes = [&] { return body->getTexture() ? body->getTexture()->getKey() : std::string(); };
    // A cycle is 1 + 180 + 11 = 192 frames: the eyes close after three seconds and are open again
    // within 11 frames. The bubbles go when the eyes close, and exactly one new stream must be
    // there as the next cycle begins.
    for (int cycle = 0; cycle < 3; ++cycle) {
        frames(1);
        EXPECT_EQ(eyes(), "fishOpenEyes.png");
        int bubbles = 0;
        for (Node* c : body->getChildren()) bubbles += c->getTag() == FatFish::kBubbleTag;
        EXPECT_EQ(bubbles, 1);
        frames(180);
        EXPECT_EQ(eyes(), "fishCloseEyes.png");
        EXPECT_EQ(body->getChildByTag(FatFish::kBubbleTag), nullptr);
        frames(11);
        EXPECT_EQ(eyes(), "fishOpenEyes.png");
    }
    // The body bobs by at most 20 around 0; the 0.01 allows for rounding.
    EXPECT_NEAR(fat->body()->getPositionY(), 0, 20.01);
}

}  // namespace
