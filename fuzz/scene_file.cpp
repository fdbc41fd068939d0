// Scene files: the node tree, then its timeline played on it for a few frames.
#include <algorithm>

#include "FuzzWorld.h"
#include "engine/io/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    std::string xml(reinterpret_cast<const char*>(data), size);
    eng::Node* root = eng::SceneFile::parse(xml, "fuzz.csb");
    auto timeline = eng::SceneFile::parseTimeline(xml, "fuzz.csb");
    if (root && timeline) {
        world.scene()->addChild(root);
        eng::Timeline* t = eng::Timeline::create(timeline);
        root->runAction(t);
        // The frame count comes from the input and may be zero or less; the end is kept at 1 or
        // more, so a count of 0 plays from 0 to 1.
        t->gotoFrameAndPlay(0, std::max(1, timeline->frames), true);
        fuzzworld::World::frames(3);
        // Integer division: a count of 61 pauses at frame 30. The extra step runs the stage once
        // with the timeline paused.
        t->gotoFrameAndPause(timeline->frames / 2);
        fuzzworld::World::frames(1);
    }
    world.endInput();
    return 0;
}
