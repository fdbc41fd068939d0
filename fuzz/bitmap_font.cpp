// Bitmap fonts (".fnt"): parsed, given pages, and laid out by a bitmap text.
#include "FuzzWorld.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/BitmapText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzzworld::World::instance();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pages;
    if (auto font = eng::BitmapFont::parse(text, "fuzz.fnt", &pages)) {
        for (int i = 0; i < font->pageCount(); ++i) font->setPage(i, world.picture("page.png", 128, 128));
        font->kerning(U'A', U'V');
    }
    // Through the file, as the game loads it: pages named by the file are missing here.
    world.write("fuzz.fnt", text);
    eng::BitmapFont::clearCache();
    if (eng::BitmapText* label = eng::BitmapText::create("Level 12: AV\xe2\x80\x94", "fuzz.fnt")) {
        world.scene()->addChild(label);
        fuzzworld::World::frames(1);
    }
    world.endInput();
    return 0;
}
