// One sprite sheet from PNG frames: "<sheet>.png" and its frame list "<sheet>.plist" in an output
// folder. A frame is named by its file name ("Hexagonal.png").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/assets/Picture.h"
#include "tools/assets/ShelfPacker.h"

namespace assets {

struct SheetFrame {
    std::string name;
    Picture picture;
};

// The sheet picture of a layout: each frame copied to its place, transparent everywhere else.
Picture composeSheet(const SheetLayout& layout, const std::vector<SheetFrame>& frames);

// Reads the frames, packs them and writes both files. On failure returns nothing, writes nothing
// and says why in `error`, naming the file at fault.
std::optional<SheetLayout> buildSheet(const std::string& sheetName, const std::vector<std::string>& framePaths,
                                      const std::string& outputDir, std::string& error);

}  // namespace assets
