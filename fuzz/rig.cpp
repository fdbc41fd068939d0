// Skeleton and armature files: a rig description, a skeleton's atlas and an armature's frame
// list; both players load them and play the first animation for a few frames.
#include "FuzzWorld.h"
#include "engine/base/Json.h"
#include "engine/fx/Armature.h"
#include "engine/fx/SkeletonAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    auto files = fuzzworld::split(data, size, 3);
    world.write("rig.json", files[0]);
    world.write("rig.atlas", files[1]);
    world.write("rig.plist", files[2]);
    // Called for its side effect: the texture is now cached under the key that addArmatureFileInfo
    // is given below, though no such file is written to the root.
    world.picture("skeleton.png", 128, 128);

    // Each input reuses the same three file names, so data cached from an earlier input has to go
    // before the load, here and again for the armatures and sprite frames.
    eng::SkeletonAnimation::clearCache();
    if (auto* skeleton = eng::SkeletonAnimation::createWithFile("rig.json", "rig.atlas", 0.5f)) {
        world.scene()->addChild(skeleton);
        // front() on an empty list is undefined, hence the check; a skeleton without animations is
        // still added and stepped.
        if (const eng::RigData* rig = skeleton->getRig(); rig && !rig->animations.empty())
            skeleton->setAnimation(0, rig->animations.front().name, true);
        fuzzworld::World::frames(3);
    }

    auto& armatures = eng::ArmatureDataManager::instance();
    armatures.removeAll();
    eng::Stage::instance().spriteFrames().removeAll();
    if (armatures.addArmatureFileInfo("skeleton.png", "rig.plist", "rig.json")) {
        auto json = eng::parseJson(files[0], "rig.json");
        // The armature is looked up by the "name" in the JSON; text that does not parse, or an
        // empty name, falls back to "rig".
        std::string name = json && !(*json)["name"].asString().empty() ? (*json)["name"].asString() : "rig";
        if (eng::Armature* armature = eng::Armature::create(name)) {
            world.scene()->addChild(armature);
            armature->getAnimation().playWithIndex(0);
            fuzzworld::World::frames(3);
        }
    }
    world.endInput();
    return 0;
}
