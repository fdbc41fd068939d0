/*
 * Packs frames into a power-of-two sheet by trying a range of widths. The frames are sorted once,
 * tallest first, then laid on shelves for each candidate width; the height used is rounded up and
 * the best area wins. The result is finally re-sorted by name, so packing order does not show in
 * the frame list.
 */
#include "tools/assets/ShelfPacker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace assets {

namespace {

// Gives 8 for both 5 and 8, and 1 for anything below 2.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// The cast matters: isdigit is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Places the sorted frames on shelves of the given width; the used height, or nothing when a frame
// is wider than the sheet.
std::optional<int> placeOnShelves(std::vector<FramePlace>& places, int sheetWidth, int padding) {
    int x = 0, shelfTop = 0, shelfHeight = 0;
    for (FramePlace& place : places) {
        if (place.width > sheetWidth) return std::nullopt;
        // Padding counts only between frames, not at the right edge: with width 100 and padding 2,
        // two frames of 49 fit, the second running from 51 to 100.
        if (x > 0 && x + place.width > sheetWidth) {
            shelfTop += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        place.x = x;
        place.y = shelfTop;
        x += place.width + padding;
        shelfHeight = std::max(shelfHeight, place.height);
    }
    return shelfTop + shelfHeight;
}

}  // namespace

bool frameNameLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && a[iEnd] == '0') ++iEnd;
            while (jEnd < b.size() && b[jEnd] == '0') ++jEnd;
            std::size_t iDigits = iEnd, jDigits = jEnd;
            while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
            std::string_view va(a.data() + iDigits, iEnd - iDigits), vb(b.data() + jDigits, jEnd - jDigits);
            // With leading zeros skipped, the longer run is the larger number, and equal lengths
            // compare as text. Nothing is converted to an integer, so long runs cannot overflow.
            if (va.size() != vb.size()) return va.size() < vb.size();
            if (va != vb) return va < vb;
            i = iEnd;
            j = jEnd;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    return a < b;  // equal by value ("a01" and "a1"): keep a strict order
}

std::optional<SheetLayout> packFrames(const std::vector<FrameSize>& frames, int padding, int maxSide) {
    if (frames.empty()) return std::nullopt;
    std::vector<FramePlace> places;
    places.reserve(frames.size());
    for (const FrameSize& f : frames) {
        if (f.width <= 0 || f.height <= 0) return std::nullopt;
        places.push_back({f.name, 0, 0, f.width, f.height});
    }
    // Height, width and then name leave no ties between differently named frames, which makes the
    // layout independent of input order.
    std::sort(places.begin(), places.end(), [](const FramePlace& a, const FramePlace& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return frameNameLess(a.name, b.name);
    });
    std::vector<std::string> names;
    for (const FramePlace& p : places) names.push_back(p.name);
    // Plain string order is enough here: it only has to bring equal names together for
    // adjacent_find.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return std::nullopt;

    std::optional<SheetLayout> best;
    for (int width = 1; width <= maxSide; width *= 2) {
        // Each width works on its own copy, since placing overwrites the coordinates and the best
        // trial is moved away.
        std::vector<FramePlace> trial = places;
        std::optional<int> used = placeOnShelves(trial, width, padding);
        if (!used) continue;
        int height = nextPowerOfTwo(*used);
        if (height > maxSide) continue;
        long area = static_cast<long>(width) * height;
        // Example with padding 2: frames of 49 × 30 and 49 × 20 use height 52 at width 64, giving
        // 64 × 64, and height 30 at width 128, giving 128 × 32. Both areas are 4096, so the square
        // sheet stays.
        long bestArea = best ? static_cast<long>(best->width) * best->height : 0;
        // Smallest area; of equal areas the squarer sheet.
        if (!best || area < bestArea ||
            (area == bestArea && std::abs(width - height) < std::abs(best->width - best->height)))
            best = SheetLayout{width, height, std::move(trial)};
    }
    if (!best) return std::nullopt;
    std::sort(best->frames.begin(), best->frames.end(),
              [](const FramePlace& a, const FramePlace& b) { return frameNameLess(a.name, b.name); });
    return best;
}

}  // namespace assets
