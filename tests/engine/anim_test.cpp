/*
 * Plays picture animations, skeletons and armatures on a sprite or scene and checks what is shown,
 * where the bones stand and what was logged. The tests move time on with frames(), 60 frames to
 * the second, so every expected moment is a frame count. Skeleton and armature data sit in caches
 * shared by the whole process, which the fixture empties around each test. Background loading has
 * two stages, the worker's and the delivery by the frame loop, and the armature tests check them
 * apart.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/fx/Armature.h"
#include "engine/fx/FrameAnimation.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "ui_fixture.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

class Animations : public uitest::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        // Without this an armature loaded by one test would still be found by the next, and the
        // checks that create() gives null before or after a failed load would depend on the test
        // order.
        ArmatureDataManager::instance().removeAll();
        SkeletonAnimation::clearCache();
    }
    void TearDown() override {
        ArmatureDataManager::instance().removeAll();
        SkeletonAnimation::clearCache();
        UiTest::TearDown();
    }
    // A sprite without a texture reads as "none", so the wait before the first picture can be
    // checked like any other step.
    static std::string shown(Sprite* s) { return s->getTexture() ? s->getTexture()->getKey() : "none"; }
};

TEST_F(Animations, FramesFollowEachOtherAtTheirDelayAndTheLastStays) {
    Animation* hand = Animation::createWithPictures("hand/hand00%d.png", 1, 3, 0.3f);
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->getDuration(), 0.9f);
    Sprite* s = Sprite::create();
    scene->addChild(s);
    bool done = false;
    s->runAction(sequence({delay(0.5f), animate(hand), callFunc([&] { done = true; })}));
    struct Step {
        int frames;
        const char* picture;
    };
    // 0.5 s wait, then 0.3 s (18 frames) per picture.
    const Step steps[] = {{29, "none"},  {1, "hand/hand001.png"}, {17, "hand/hand001.png"},
                          {1, "hand/hand002.png"}, {18, "hand/hand003.png"}, {17, "hand/hand003.png"}};
    // The counts add up to frames 29, 30, 47, 48, 66 and 83: each picture is checked at or near
    // its first and last frame. The end is due at frame 84, which is 30 of waiting plus 3 times
    // 18.
    for (const Step& st : steps) {
        frames(st.frames);
        EXPECT_EQ(shown(s), st.picture) << "after frame " << Stage::instance().getFrameCount();
    }
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(shown(s), "hand/hand003.png");
    EXPECT_EQ(s->getContentSize(), Size(11, 8)) << "the sprite takes each picture's size";
}

TEST_F(Animations, LoopsRepeatAndTheOriginalPictureCanComeBack) {
    Animation* hand = Animation::createWithPictures("hand/hand00%d.png", 1, 2, 0.1f, 2);
    hand->setRestoreOriginalFrame(true);
    // Two pictures of 0.1 s played twice: 2 * 2 * 0.1 = 0.4 s.
    EXPECT_FLOAT_EQ(hand->getDuration(), 0.4f);
    Sprite* s = Sprite::create("hand/hand003.png");
    scene->addChild(s);
    s->runAction(animate(hand));
    frames(13);  // third picture of four: the first again
    EXPECT_EQ(shown(s), "hand/hand001.png");
    // Frame 25 is one past the 24 that 0.4 s take, so the picture from before the animation is
    // back.
    frames(12);
    EXPECT_EQ(shown(s), "hand/hand003.png");
    EXPECT_EQ(Animation::createWithPictures("nothing%d.png", 1, 2, 0.1f), nullptr);
}

TEST_F(Animations, ASkeletonLoopsItsNamedAnimation) {
    SkeletonAnimation* glow = SkeletonAnimation::createWithFile("skeleton.json", "skeleton.atlas", 1.0f);
    ASSERT_NE(glow, nullptr);
    glow->setPosition(100, 100);
    scene->addChild(glow);
    EXPECT_TRUE(glow->setAnimation(0, "animation", true));
    // An unknown name is refused and must leave the running animation alone, as the checks further
    // down confirm.
    EXPECT_FALSE(glow->setAnimation(1, "dance", true));
    frames(15);  // a quarter turn
    Affine spark = glow->boneTransform("spark");
    EXPECT_NEAR(spark.tx, 10, 1e-3);
    EXPECT_NEAR(spark.ty, -20, 1e-3) << "clockwise, like node rotation";
    // The length of the transformed x axis is the scale, whatever the rotation.
    EXPECT_NEAR(std::hypot(spark.a, spark.b), 1.5, 1e-3) << "halfway to double size";
    frames(45);
    EXPECT_NEAR(glow->boneTransform("spark").tx, 30, 1e-3) << "round again";
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(glow->getCurrentAnimation(), "animation");

    draw();
    auto quads = renderer.of(uitest::Drawn::quad);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].shape.source, Rect(0, 0, 32, 32));
    // The node stands at (100, 100) and the box is centred on (110, 100), so a 32 wide region
    // starts at 110 - 16 = 94 and 100 - 16 = 84.
    Rect ray = quads[0].box();  // the ray's region centred on its bone
    EXPECT_NEAR(ray.minX(), 94, 1e-3);
    EXPECT_NEAR(ray.minY(), 84, 1e-3);
    EXPECT_NEAR(ray.size.width, 32, 1e-3);
    EXPECT_EQ(quads[1].shape.source, Rect(32, 0, 16, 16));
    EXPECT_EQ(quads[1].shape.tint.a, 255);
}

TEST_F(Animations, BadSkeletonFilesAreRefusedWithTheirName) {
    logsink::clear();
    EXPECT_EQ(SkeletonAnimation::createWithFile("missing.json", "skeleton.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile("skeleton.json", "font.fnt"), nullptr);
    EXPECT_TRUE(logsink::contains("atlas font.fnt"));
    EXPECT_FALSE(parseJson("{\"bones\": [}", "torn.json"));
    EXPECT_TRUE(logsink::contains("torn.json"));
    // The parent "b" does exist, but is listed after its child; a rig needs each parent before the
    // bones that name it.
    auto orphan = parseJson(R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "orphan.json");
    ASSERT_TRUE(orphan);
    EXPECT_EQ(parseRig(*orphan, "orphan.json"), nullptr);
    EXPECT_TRUE(logsink::contains("orphan.json: bone a names a parent"));
}

TEST_F(Animations, AnArmatureLoadsInTheBackgroundAndCompletesInALaterFrame) {
    auto& manager = ArmatureDataManager::instance();
    std::vector<bool> completions;
    manager.addArmatureFileInfoAsync("xiangzi0.png", "xiangzi0.plist", "xiangzi.ExportJson",
                                     [&](bool ok) { completions.push_back(ok); });
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(Armature::create("xiangzi"), nullptr) << "not loaded yet";
    // Waiting for the worker first makes the next check meaningful: the loading is over, yet the
    // callback has not run.
    Stage::instance().textures().waitForWorker();
    EXPECT_TRUE(completions.empty()) << "only the frame loop delivers it";
    frames(1);
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(Stage::instance().spriteFrames().hasFrame("xiangzi_lid.png"));

    Armature* box = Armature::create("xiangzi");
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    // No loop argument is given here or to play() below, so the movement's own setting decides
    // whether it ends.
    EXPECT_TRUE(box->getAnimation().playWithIndex(0));
    EXPECT_EQ(box->getAnimation().getCurrentMovementID(), "open");
    frames(30);
    Affine lid = box->boneTransform("lid");
    EXPECT_NEAR(lid.ty, 23, 1e-3);
    // With b negated the angle counts clockwise, as node rotation does, so -20 is a turn to the
    // left.
    EXPECT_NEAR(std::atan2(-lid.b, lid.a) * 180 / 3.14159265, -20, 1e-2);
    frames(120);
    EXPECT_FALSE(box->getAnimation().isPlaying()) << "its own setting: once";
    EXPECT_TRUE(box->getAnimation().play("shake"));
    frames(120);
    EXPECT_TRUE(box->getAnimation().isPlaying()) << "its own setting: looping";
}

TEST_F(Animations, AFailedArmatureLoadStillCompletes) {
    std::vector<bool> completions;
    // Only the picture is missing; that alone must fail the whole load, report false once and
    // register no armature.
    ArmatureDataManager::instance().addArmatureFileInfoAsync("nope.png", "xiangzi0.plist", "xiangzi.ExportJson",
                                                             [&](bool ok) { completions.push_back(ok); });
    frames(1);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Armature::create("xiangzi"), nullptr);
    EXPECT_TRUE(logsink::contains("no armature named xiangzi"));
}

}  // namespace
