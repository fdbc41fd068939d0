// Places sprite-sheet frames on shelves: tallest first, left to right, a fixed padding apart,
// never rotated. The sheet is the smallest power-of-two rectangle that holds every frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assets {

inline constexpr int kFramePadding = 2;
inline constexpr int kMaxSheetSide = 4096;

struct FrameSize {
    std::string name;
    int width = 0;
    int height = 0;
};

// x and y from the top-left corner of the sheet, in pixels.
struct FramePlace {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<FramePlace> frames;  // in frame-list order (names, numbers by value)
};

// The same frames give the same layout in any input order. Nothing when the list is empty, a
// frame has no pixels, two frames share a name, or the frames do not fit in maxSide × maxSide.
std::optional<SheetLayout> packFrames(const std::vector<FrameSize>& frames, int padding = kFramePadding,
                                      int maxSide = kMaxSheetSide);

// "HexColor2.png" before "HexColor10.png": runs of digits compare by value.
bool frameNameLess(const std::string& a, const std::string& b);

}  // namespace assets
