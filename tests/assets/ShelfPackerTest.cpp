/*
 * Checks the rules a packed layout must keep, whatever positions packFrames chooses: power-of-two
 * sides, frames inside the sheet, sizes unchanged and padding between each pair. The parameterized
 * suite applies these rules to each PackCase, with the larger inputs coming from manyCells and
 * mixedSizes. Separate tests pin what the rules leave open: the same result for shuffled input,
 * one exact placement, the inputs that give no layout, and the ordering by frameNameLess.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tools/assets/ShelfPacker.h"

namespace {

using assets::FramePlace;
using assets::FrameSize;
using assets::packFrames;

// A power of two has a single bit set, and n - 1 clears it: 8 & 7 is 0, while 12 & 11 leaves 8.
// The first condition keeps out 0, which would pass the bit test.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Two frames keep at least `padding` empty pixels between them along some axis.
bool apart(const FramePlace& a, const FramePlace& b, int padding) {
    // One separated axis is enough. With padding 2, a frame at x 0 of width 10 is apart from one
    // at x 12, as 0 + 10 + 2 <= 12, but not from one at x 11 unless they are separated vertically.
    return a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
           a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
}

struct PackCase {
    const char* what;
    std::vector<FrameSize> frames;
};

class ShelfPackerCases : public testing::TestWithParam<PackCase> {};

TEST_P(ShelfPackerCases, FramesLieInsideThePowerOfTwoSheetPaddedApart) {
    const auto& frames = GetParam().frames;
    auto layout = packFrames(frames);
    // The layout is optional-like and dereferenced from here on, so an empty one has to end the
    // test.
    ASSERT_TRUE(layout);
    EXPECT_TRUE(isPowerOfTwo(layout->width));
    EXPECT_TRUE(isPowerOfTwo(layout->height));
    ASSERT_EQ(layout->frames.size(), frames.size());
    for (const FrameSize& f : frames) {
        // Frames are matched by name, because the layout may list them in another order than the
        // input. Together with the equal counts, this shows that no frame was dropped or added.
        auto place = std::find_if(layout->frames.begin(), layout->frames.end(),
                                  [&](const FramePlace& p) { return p.name == f.name; });
        ASSERT_NE(place, layout->frames.end()) << f.name;
        EXPECT_EQ(place->width, f.width) << f.name;
        EXPECT_EQ(place->height, f.height) << f.name;
        EXPECT_GE(place->x, 0);
        EXPECT_GE(place->y, 0);
        EXPECT_LE(place->x + place->width, layout->width) << f.name;
        EXPECT_LE(place->y + place->height, layout->height) << f.name;
    }
    for (std::size_t i = 0; i < layout->frames.size(); ++i)
        for (std::size_t j = i + 1; j < layout->frames.size(); ++j)
            EXPECT_TRUE(apart(layout->frames[i], layout->frames[j], assets::kFramePadding))
                << layout->frames[i].name << " and " << layout->frames[j].name;
}

std::vector<FrameSize> manyCells() {
    std::vector<FrameSize> frames;
    for (int k = 1; k <= 16; ++k) frames.push_back({"HexColor" + std::to_string(k) + ".png", 92, 80});
    frames.push_back({"finger.png", 90, 110});
    return frames;
}

// The fixed seed makes each call return the same 40 frames within one build, so the order test
// starts from the sizes the suite has already packed. Sides go down to 1, which brings in very
// thin frames.
std::vector<FrameSize> mixedSizes() {
    std::vector<FrameSize> frames;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 70);
    for (int k = 0; k < 40; ++k) frames.push_back({"f" + std::to_string(k) + ".png", side(random), side(random)});
    return frames;
}

INSTANTIATE_TEST_SUITE_P(Packing, ShelfPackerCases,
                         testing::Values(PackCase{"one frame", {{"a.png", 92, 80}}},
                                         PackCase{"one pixel frames", {{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 1}}},
                                         PackCase{"a wide and a tall frame", {{"w", 300, 4}, {"t", 4, 300}}},
                                         PackCase{"cells and a finger", manyCells()},
                                         PackCase{"mixed sizes", mixedSizes()}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces of the description are replaced. Two cases with the same
                             // description would clash.
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ShelfPacker, SameFramesGiveTheSameLayoutInAnyOrder) {
    auto frames = mixedSizes();
    auto first = packFrames(frames);
    ASSERT_TRUE(first);
    std::mt19937 random(11);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(frames.begin(), frames.end(), random);
        auto again = packFrames(frames);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->width, first->width);
        EXPECT_EQ(again->height, first->height);
        ASSERT_EQ(again->frames.size(), first->frames.size());
        // Compares by index, so the order of the frames in the layout must be independent of the
        // input order too, not just their positions.
        for (std::size_t k = 0; k < first->frames.size(); ++k) {
            EXPECT_EQ(again->frames[k].name, first->frames[k].name);
            EXPECT_EQ(again->frames[k].x, first->frames[k].x);
            EXPECT_EQ(again->frames[k].y, first->frames[k].y);
        }
    }
}

// Two frames and the gap take 10 + 2 + 10 = 22 pixels, which rounds up to 32, while a height of 8
// is already a power of two. The input names b first, so finding a.png at index 0 shows the tie
// between equal sizes is settled by name.
TEST(ShelfPacker, TwoFramesOfOneSizeSitSideBySideTwoPixelsApart) {
    auto layout = packFrames({{"b.png", 10, 8}, {"a.png", 10, 8}});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 32);
    EXPECT_EQ(layout->height, 8);
    EXPECT_EQ(layout->frames[0].name, "a.png");
    EXPECT_EQ(layout->frames[0].x, 0);
    EXPECT_EQ(layout->frames[1].x, 12);
    EXPECT_EQ(layout->frames[1].y, 0);
}

// In order: no frames, a frame without width, a repeated name, and a frame one pixel wider than
// the limit of 64. Two 40-pixel squares need 40 + 2 + 40 = 82 in either direction and fail as
// well, whereas two heights of 31 with the gap make exactly 64 and must still fit.
TEST(ShelfPacker, RefusesWhatCannotBePacked) {
    EXPECT_FALSE(packFrames({}));
    EXPECT_FALSE(packFrames({{"empty.png", 0, 10}}));
    EXPECT_FALSE(packFrames({{"a.png", 5, 5}, {"a.png", 7, 3}}));
    EXPECT_FALSE(packFrames({{"big.png", 65, 10}}, assets::kFramePadding, 64));
    EXPECT_FALSE(packFrames({{"a.png", 40, 40}, {"b.png", 40, 40}}, assets::kFramePadding, 64));
    EXPECT_TRUE(packFrames({{"a.png", 64, 31}, {"b.png", 64, 31}}, assets::kFramePadding, 64));
}

TEST(ShelfPacker, FrameNamesOrderNumbersByValue) {
    std::vector<std::string> names{"HexColor10.png", "Hexagonal.png", "HexColor2.png", "HexColor1.png",
                                   "HexColor13.png", "Hexagonal_Bottom.png", "MoveBox_Bottom.png"};
    // Plain text order would put HexColor10 before HexColor2. HexColor precedes Hexagonal because
    // the capital C sorts before the small a.
    std::sort(names.begin(), names.end(), assets::frameNameLess);
    EXPECT_EQ(names, (std::vector<std::string>{"HexColor1.png", "HexColor2.png", "HexColor10.png",
                                               "HexColor13.png", "Hexagonal.png", "Hexagonal_Bottom.png",
                                               "MoveBox_Bottom.png"}));
    EXPECT_FALSE(assets::frameNameLess("a1", "a1"));
    // 01 and 1 have the same value, yet exactly one of the two names must come first. If they
    // tied, their order after sorting could depend on the input.
    EXPECT_NE(assets::frameNameLess("a01", "a1"), assets::frameNameLess("a1", "a01"));
}

}  // namespace
