// The text tables ("UI.xml", "Achievement.xml"): property lists of display texts by key.
#include "FuzzWorld.h"
#include "app/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    world.write("UI.xml", std::string(reinterpret_cast<const char*>(data), size));
    texttable::forget();
    for (const char* key : {"PRAWN", "Level", "", "REQUIREMENT43"}) texttable::get("UI.xml", key);
    world.endInput();
    return 0;
}
