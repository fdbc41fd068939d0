// Property lists as the engine reads them: particle files (then the emitter runs a few frames)
// and the frame lists of sprite sheets.
#include "FuzzWorld.h"
#include "engine/base/PropertyList.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto plist = eng::parsePlist(text, "fuzz.plist");
    eng::ParticleSettings settings;
    if (eng::particleSettingsFrom(plist ? &*plist : nullptr, "fuzz.plist", settings)) {
        eng::ParticleSystem* particles =
            eng::ParticleSystem::createWithSettings(settings, world.picture("particle.png", 8, 8));
        world.scene()->addChild(particles);
        fuzzworld::World::frames(3);
    }
    world.write("sheet.plist", text);
    auto& frames = eng::Stage::instance().spriteFrames();
    frames.removeAll();
    frames.addSpriteFramesWithFile("sheet.plist", world.picture("sheet.png", 256, 256));
    world.endInput();
    return 0;
}
