/*
 * Builds a sprite sheet in one pass: load the frames, pack their sizes, draw the picture and write
 * it with its frame list. The file name ties the steps together, as packing returns places by name
 * and composeSheet uses that name to find the pixels again.
 */
#include "tools/assets/SpriteSheet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/assets/FrameList.h"
#include "tools/assets/WriteFile.h"

namespace fs = std::filesystem;

namespace assets {

// The layout has its own order, so frames are matched by name, not by index. A place without a
// matching frame stays transparent, since a new Picture is all zeros.
Picture composeSheet(const SheetLayout& layout, const std::vector<SheetFrame>& frames) {
    Picture sheet(layout.width, layout.height);
    for (const FramePlace& place : layout.frames) {
        auto frame = std::find_if(frames.begin(), frames.end(),
                                  [&](const SheetFrame& f) { return f.name == place.name; });
        if (frame != frames.end()) blit(frame->picture, sheet, place.x, place.y);
    }
    return sheet;
}

std::optional<SheetLayout> buildSheet(const std::string& sheetName, const std::vector<std::string>& framePaths,
                                      const std::string& outputDir, std::string& error) {
    // The name becomes a file name inside outputDir, so a slash would point to another folder.
    if (sheetName.empty() || sheetName.find('/') != std::string::npos) {
        error = "'" + sheetName + "': not a sheet name";
        return std::nullopt;
    }
    if (framePaths.empty()) {
        error = sheetName + ": no frames";
        return std::nullopt;
    }
    std::vector<SheetFrame> frames;
    std::vector<FrameSize> sizes;
    for (const std::string& path : framePaths) {
        SheetFrame frame{fs::path(path).filename().string(), {}};
        // Only the last part of the path is kept, so a/Star.png and b/Star.png clash even though
        // they are different files.
        for (const SheetFrame& seen : frames) {
            if (seen.name == frame.name) {
                error = path + ": a second frame named " + frame.name;
                return std::nullopt;
            }
        }
        if (!loadPng(path, frame.picture, error)) return std::nullopt;
        // The size is taken before the move below, which hands the frame's name and pixels over to
        // the list.
        sizes.push_back({frame.name, frame.picture.width, frame.picture.height});
        frames.push_back(std::move(frame));
    }
    std::optional<SheetLayout> layout = packFrames(sizes);
    if (!layout) {
        error = sheetName + ": the frames do not fit in " + std::to_string(kMaxSheetSide) + " x " +
                std::to_string(kMaxSheetSide);
        return std::nullopt;
    }
    std::error_code ec;
    // With ec this does not throw; if the folder cannot be made, the save below fails and reports
    // it.
    fs::create_directories(outputDir, ec);
    const fs::path dir(outputDir);
    const std::string pictureName = sheetName + ".png";
    if (!savePng((dir / pictureName).string(), composeSheet(*layout, frames), error)) return std::nullopt;
    // The list gets the bare picture name, without outputDir.
    if (!writeFile((dir / (sheetName + ".plist")).string(), writeFrameList(*layout, pictureName), "frame list", error))
        return std::nullopt;
    return layout;
}

}  // namespace assets
