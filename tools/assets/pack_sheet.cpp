// reef-pack-sheet SHEET OUTPUT_DIR FRAME.png...
// Packs the frames into OUTPUT_DIR/SHEET.png and writes their frame list OUTPUT_DIR/SHEET.plist.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assets/SpriteSheet.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: reef-pack-sheet SHEET OUTPUT_DIR FRAME.png...\n");
        return 2;
    }
    std::vector<std::string> frames(argv + 3, argv + argc);
    std::string error;
    auto layout = assets::buildSheet(argv[1], frames, argv[2], error);
    if (!layout) {
        std::fprintf(stderr, "reef-pack-sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
