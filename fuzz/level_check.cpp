// The level tool's check of one set: every reader of the tool, the solver and the tray layout.
#include "FuzzWorld.h"
#include "tools/levels/Checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    auto files = fuzzworld::split(data, size, 2);
    world.write("check/F.xml", files[0]);
    world.write("check/F2.xml", files[1]);
    reeflevels::CheckOptions options;
    options.fullSets = false;
    reeflevels::check({(world.root() / "check").string()}, options);
    world.endInput();
    return 0;
}
