/*
 * Runs assets::buildSheet on real PNG files in a temporary folder and inspects the files it
 * leaves. The fixture creates the folder, addFrame stores patterned pictures there, and their
 * paths go to buildSheet, which returns a layout or fills in an error. The tests then check the
 * sheet pixel by pixel against its sources, compare the output bytes for two input orders, and
 * make sure that a failed build leaves neither file behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/assets/SpriteSheet.h"

namespace fs = std::filesystem;

namespace {

using assets::Picture;

// A file that cannot be opened gives an empty string rather than an error, so callers that compare
// two files must also check that there is content.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame whose every pixel tells its frame and place apart from any other's.
Picture patterned(int width, int height, std::uint8_t tag) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[0] = tag;
            px[1] = static_cast<std::uint8_t>(x);
            px[2] = static_cast<std::uint8_t>(y);
            // Alpha runs from 128 to 255 and is never 0, so a frame pixel cannot be mistaken for
            // the empty sheet around it, where the tests expect alpha 0.
            px[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
        }
    return p;
}

class SpriteSheetTest : public testing::Test {
 protected:
    void SetUp() override {
        // The random number and the test name keep the folders of tests and of parallel runs
        // apart, which matters because TearDown deletes the whole folder.
        m_dir = fs::temp_directory_path() /
                ("reef_sheet_" + std::to_string(std::random_device{}()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "frames");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Needs the frames folder made by SetUp. The path is returned even when saving failed; the
    // failure is already recorded by then.
    std::string addFrame(const std::string& name, const Picture& picture) {
        std::string path = (m_dir / "frames" / name).string(), error;
        EXPECT_TRUE(assets::savePng(path, picture, error)) << error;
        return path;
    }

    fs::path m_dir;
};

TEST_F(SpriteSheetTest, SheetHoldsEachFrameAtItsPlaceAndNothingElse) {
    // Unequal sizes, down to a single pixel, with a tag of their own, so a swapped or shifted
    // frame shows up in the bytes.
    std::vector<assets::SheetFrame> frames{{"Cell.png", patterned(9, 8, 1)},
                                           {"Tall.png", patterned(5, 12, 2)},
                                           {"Dot.png", patterned(1, 1, 3)}};
    std::vector<std::string> paths;
    for (const auto& f : frames) paths.push_back(addFrame(f.name, f.picture));

    std::string error;
    auto layout = assets::buildSheet("Test", paths, (m_dir / "out").string(), error);
    ASSERT_TRUE(layout) << error;
    Picture sheet;
    ASSERT_TRUE(assets::loadPng((m_dir / "out" / "Test.png").string(), sheet, error)) << error;
    EXPECT_EQ(sheet.width, layout->width);
    EXPECT_EQ(sheet.height, layout->height);

    // Counts how many frames cover each sheet pixel, row by row: pixel (x, y) is at y * width + x.
    std::vector<int> owner(static_cast<std::size_t>(sheet.width) * sheet.height, 0);
    for (const auto& place : layout->frames) {
        // The layout may order the frames differently from the input, so the source picture is
        // looked up by name.
        const Picture& source = std::find_if(frames.begin(), frames.end(), [&](const auto& f) {
                                    return f.name == place.name;
                                })->picture;
        for (int y = 0; y < place.height; ++y)
            for (int x = 0; x < place.width; ++x) {
                ++owner[static_cast<std::size_t>(place.y + y) * sheet.width + place.x + x];
                // Compares all four channels at once, so a copy that blended or dropped alpha
                // would fail as well.
                ASSERT_EQ(0, std::memcmp(sheet.at(place.x + x, place.y + y), source.at(x, y), 4))
                    << place.name << " at " << x << "," << y;
            }
    }
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            int count = owner[static_cast<std::size_t>(y) * sheet.width + x];
            ASSERT_LE(count, 1) << "frames overlap at " << x << "," << y;
            // A pixel no frame claims must be fully transparent; its colour channels are not
            // checked.
            if (count == 0) {
                ASSERT_EQ(sheet.at(x, y)[3], 0) << "stray pixel at " << x << "," << y;
            }
        }
    EXPECT_NE(contents(m_dir / "out" / "Test.plist").find("<string>Test.png</string>"), std::string::npos);
}

TEST_F(SpriteSheetTest, SameFramesInAnyOrderGiveIdenticalFiles) {
    std::vector<std::string> paths;
    // The sizes run from 5 by 9 for k = 1 to 10 by 4 for k = 6, so no two frames are
    // interchangeable and a placement that followed the input order could show in the output.
    for (int k = 1; k <= 6; ++k)
        paths.push_back(addFrame("HexColor" + std::to_string(k) + ".png",
                                 patterned(4 + k, 10 - k, static_cast<std::uint8_t>(k))));
    std::string error;
    ASSERT_TRUE(assets::buildSheet("S", paths, (m_dir / "a").string(), error)) << error;
    std::reverse(paths.begin(), paths.end());
    ASSERT_TRUE(assets::buildSheet("S", paths, (m_dir / "b").string(), error)) << error;
    for (const char* file : {"S.png", "S.plist"}) {
        std::string a = contents(m_dir / "a" / file);
        // Without this, two missing files would both read as empty and count as identical.
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, contents(m_dir / "b" / file)) << file;
    }
}

TEST_F(SpriteSheetTest, BadInputWritesNothingAndNamesTheCulprit) {
    std::string good = addFrame("Good.png", patterned(3, 3, 1));
    std::string broken = (m_dir / "frames" / "Broken.png").string();
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // build reads it.
    std::ofstream(broken) << "not a picture";
    fs::create_directories(m_dir / "frames" / "other");
    // The same file name in another folder: the paths differ, but both would give a frame called
    // Good.png.
    std::string twin = (m_dir / "frames" / "other" / "Good.png").string();
    fs::copy_file(good, twin);

    struct Case {
        std::string sheet;
        std::vector<std::string> paths;
        std::string blamed;
    };
    // In the first three cases a good frame comes before the bad one, so they also show that
    // nothing is written before all the input has been accepted. The last two fail for an empty
    // list and for a sheet name containing a slash.
    for (const Case& c : {Case{"S", {good, broken}, broken},
                          Case{"S", {good, (m_dir / "frames" / "Missing.png").string()}, "Missing.png"},
                          Case{"S", {good, twin}, twin},
                          Case{"S", {}, "no frames"},
                          Case{"a/b", {good}, "a/b"}}) {
        std::string error;
        EXPECT_FALSE(assets::buildSheet(c.sheet, c.paths, (m_dir / "out").string(), error)) << c.blamed;
        // It is enough that the message contains the culprit, so its wording can change freely.
        EXPECT_NE(error.find(c.blamed), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(m_dir / "out" / "S.png"));
        EXPECT_FALSE(fs::exists(m_dir / "out" / "S.plist"));
    }
}

}  // namespace
