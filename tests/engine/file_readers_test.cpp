// What the file readers make of numbers no real file holds, and of files far too large.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "StageFixture.h"
#include "engine/base/FileNumber.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/PropertyList.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Rig.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/BitmapFont.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The range is checked on the value as read, before the fraction is cut off. So -0.5 with a low
// end of 0 is logged, although cutting it would also give 0, while 3.7 becomes 3 silently.
TEST(FileNumber, NanGivesTheFallbackAndOutOfRangeTheNearestEndBothLogged) {
    struct Case {
        double value;
        int lo, hi, fallback, expected;
        bool logged;
    };
    const double inf = INFINITY;
    const Case cases[] = {
        {3.7, 0, 10, 5, 3, false},
        {-3.7, -10, 10, 5, -3, false},
        {10, 0, 10, 5, 10, false},
        {0, 0, 10, 5, 0, false},
        {10.5, 0, 10, 5, 10, true},
        {-0.5, 0, 10, 5, 0, true},
        {1e10, INT_MIN, INT_MAX, 0, INT_MAX, true},
        {-1e10, INT_MIN, INT_MAX, 0, INT_MIN, true},
        {2147483647.5, INT_MIN, INT_MAX, 0, INT_MAX, true},
        {-2147483648.5, INT_MIN, INT_MAX, 0, INT_MIN, true},
        {inf, -1, 64, -1, 64, true},
        {-inf, -1, 64, -1, -1, true},
        {NAN, 1, 5000, 50, 50, true},
    };
    // The log is emptied for each case, otherwise a line from an earlier one would satisfy the
    // check for a silent case.
    for (const Case& c : cases) {
        logsink::clear();
        EXPECT_EQ(fileNumber(c.value, c.lo, c.hi, c.fallback, "test field"), c.expected) << c.value;
        EXPECT_EQ(logsink::contains("test field"), c.logged) << c.value;
    }
    // The float form follows the same rules. Of these four calls only 0.25 is in range, which
    // leaves three lines.
    logsink::clear();
    EXPECT_EQ(fileNumber(1e300, -1e6f, 1e6f, 0.0f, "f"), 1e6f);
    EXPECT_EQ(fileNumber(-inf, -1e6f, 1e6f, 0.0f, "f"), -1e6f);
    EXPECT_EQ(fileNumber(NAN, -1e6f, 1e6f, 2.0f, "f"), 2.0f);
    EXPECT_EQ(fileNumber(0.25, -1e6f, 1e6f, 0.0f, "f"), 0.25f);
    EXPECT_EQ(logsink::lines().size(), 3u);
}

// Gives each test an empty directory of its own as the root for file reading, so it can write the
// odd files it needs.
class FileReaders : public StageTest {
 protected:
    void SetUp() override {
        StageTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("reef-readers-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Files::instance().reset();
        Files::instance().setRoot(dir.string());
        // The tests provoke many log lines on purpose. They are still recorded for the checks, and
        // echoing is turned on again in TearDown.
        logsink::setEcho(false);
    }
    void TearDown() override {
        logsink::setEcho(true);
        // Fonts are cached by the process, so one loaded from this directory must not be found by
        // a later test.
        BitmapFont::clearCache();
        StageTest::TearDown();
        Files::instance().reset();
        // Comes last, after the reader has let go of this directory as its root.
        fs::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // when this returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;
};

// The smallest valid opening of a font: a finite line height and base, and one page. Tests append
// their own char and kerning lines.
const char* const kFontStart = "common lineHeight=20 base=16\npage id=0 file=\"f.png\"\n";

// Odd numbers in a glyph or kerning line do not cost the font. Each is clamped or replaced and
// logged with its field name, and the rest stays usable.
TEST_F(FileReaders, BitmapFontNumbersAreCheckedBeforeTheyBecomeCodesOrPages) {
    std::string text = std::string(kFontStart) +
                       "char id=65 x=1e10 y=0 width=8 height=nan xoffset=-inf yoffset=0 xadvance=9 page=1e10\n"
                       "char id=1e10 x=0 y=0 width=8 height=8\n"
                       "kerning first=-7 second=65 amount=3\n"
                       "kerning first=65 second=1e20 amount=nan\n";
    auto font = BitmapFont::parse(text, "odd.fnt");
    ASSERT_NE(font, nullptr);
    const BitmapGlyph* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.origin.x, 16384);
    // Not a number has no nearest end, so the height falls back to 0, while the infinite offset
    // below is clamped to the low end.
    EXPECT_EQ(a->rect.size.height, 0);
    EXPECT_EQ(a->offset.x, -16384);
    EXPECT_EQ(a->page, 64);
    EXPECT_NE(font->glyph(0x10ffff), nullptr) << "an id past Unicode is the last code point, logged";
    // The second code, 1e20, is clamped to the last code point like the char id above, so the pair
    // is looked up under 0x10ffff.
    EXPECT_EQ(font->kerning(U'A', 0x10ffff), 0) << "an amount that is not a number is none";
    for (const char* field : {"char x: 1e+10", "char height: not a number", "char page: 1e+10", "char id: 1e+10",
                              "kerning first: -7", "kerning second: 1e+20", "kerning amount: not a number"})
        EXPECT_TRUE(logsink::contains(std::string("bitmap font odd.fnt: ") + field)) << field;
}

// Unlike a glyph's numbers, these two get no replacement value: the font is refused as a whole,
// even when its glyph is sound.
TEST_F(FileReaders, BitmapFontWithANonFiniteLineHeightIsRefused) {
    for (const char* common : {"lineHeight=nan base=16", "lineHeight=inf base=16", "lineHeight=20 base=-inf"}) {
        logsink::clear();
        std::string text = std::string("common ") + common + "\npage id=0 file=\"f.png\"\nchar id=65 width=8 height=8\n";
        EXPECT_FALSE(BitmapFont::parse(text, "odd.fnt")) << common;
        EXPECT_TRUE(logsink::contains("bitmap font odd.fnt: line height or base is not a finite number")) << common;
    }
}

TEST_F(FileReaders, SceneFileIntegersAreClampedToTheirFields) {
    const std::string xml = R"(<scene>
  <node name="a" z="1e10" tag="-1e12" opacity="1e30"><node type="text" name="t" outline="#000000" outlineSize="1e9"/></node>
  <timeline frames="1e10"><track node="a" property="opacity"><key frame="-1e10" value="1"/><key frame="1e12" value="2"/></track></timeline>
</scene>)";
    Node* root = SceneFile::parse(xml, "odd.csb");
    ASSERT_NE(root, nullptr);
    Node* a = root->getChildByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getLocalZOrder(), 1 << 20);
    EXPECT_EQ(a->getTag(), INT_MIN);
    EXPECT_EQ(a->getOpacity(), 255);
    auto timeline = SceneFile::parseTimeline(xml, "odd.csb");
    ASSERT_NE(timeline, nullptr);
    // The product is 5184000, the upper end for the timeline's length and, below, for the frame of
    // a key.
    EXPECT_EQ(timeline->frames, 60 * 60 * 60 * 24);
    ASSERT_EQ(timeline->tracks.size(), 1u);
    ASSERT_EQ(timeline->tracks[0].keys.size(), 2u);
    // Both keys survive with their frames pulled to the ends, -1e10 to 0 and 1e12 to 5184000, so
    // the track keeps its order.
    EXPECT_EQ(timeline->tracks[0].keys[0].frame, 0);
    EXPECT_EQ(timeline->tracks[0].keys[1].frame, 60 * 60 * 60 * 24);
    for (const char* field : {"z on line 2", "tag on line 2", "opacity on line 2", "outlineSize on line 2",
                              "frames on line 3", "frame on line 3"})
        EXPECT_TRUE(logsink::contains(std::string("scene file odd.csb: ") + field)) << field;
}

// Shows the three outcomes in one file: a count above its range becomes 5000, a speed that is not
// a number becomes 0, and an infinite angle becomes the finite low limit.
TEST_F(FileReaders, ParticleCountIsCheckedBeforeTheCast) {
    write("p.plist", "<plist><dict><key>maxParticles</key><real>1e10</real>"
                     "<key>speed</key><real>nan</real><key>angle</key><real>-inf</real></dict></plist>");
    ParticleSettings s;
    ASSERT_TRUE(loadParticleSettings("p.plist", s));
    EXPECT_EQ(s.maxParticles, 5000);
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.angle, -kFileFloatLimit);
    EXPECT_TRUE(logsink::contains("particle file p.plist: maxParticles: 1e+10 lies outside 1..5000"));
    EXPECT_TRUE(logsink::contains("particle file p.plist: speed: not a number"));
}

// Values too large even for a float are brought into range in both bones and animation keys, and
// the rig is still accepted.
TEST_F(FileReaders, RigNumbersAreCheckedBeforeTheCast) {
    auto json = parseJson(R"({"bones": [{"name": "a", "z": 1e300, "x": -1e300, "opacity": 1e9}],
        "animations": [{"name": "m", "duration": 1e300, "bones": {"a": {"rotation": [[0, 1e300]]}}}]})",
                          "odd.json");
    ASSERT_TRUE(json);
    auto rig = parseRig(*json, "odd.json");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->bones[0].z, 1 << 20);
    EXPECT_EQ(rig->bones[0].position.x, -kFileFloatLimit);
    EXPECT_EQ(rig->bones[0].opacity, 255);
    EXPECT_EQ(rig->animations[0].duration, kFileFloatLimit);
    // The key is the pair [0, 1e300]. Its second number lands in a, clamped.
    EXPECT_EQ(rig->animations[0].channels[0].keys[0].a, kFileFloatLimit);
    EXPECT_TRUE(logsink::contains("animation file odd.json: bone a z: 1e+300 lies outside"));
}

// Four readers share one limit of 4194304 bytes (4 << 20). The files here are 100 << 20, or
// 104857600 bytes, and the message must give both numbers.
TEST_F(FileReaders, AFileFarLargerThanItsKindIsRefusedWithItsSize) {
    for (const char* name : {"huge.plist", "huge.json", "huge.csb", "huge.fnt"}) {
        std::ofstream(dir / name) << "<";
        fs::resize_file(dir / name, 100u << 20);  // sparse: costs no disk
    }
    EXPECT_FALSE(loadPlist("huge.plist"));
    EXPECT_FALSE(loadJson("huge.json"));
    EXPECT_EQ(SceneFile::load("huge.csb"), nullptr);
    EXPECT_EQ(BitmapFont::load("huge.fnt"), nullptr);
    for (const char* name : {"huge.plist", "huge.json", "huge.csb", "huge.fnt"})
        EXPECT_TRUE(logsink::contains(std::string(name) + ": larger than 4194304 bytes (104857600 bytes)")) << name;
    // The limit belongs to the call, not the file: with 200 << 20 allowed, the same file is read
    // in full.
    auto small = Files::instance().read("huge.plist", 200u << 20);
    ASSERT_TRUE(small) << "a reader that allows more gets the whole file";
    EXPECT_EQ(small->size(), 100u << 20);
}

}  // namespace

// Files read once are shared until the stage resets; then they are read again.
TEST_F(FileReaders, FontsAndRigsAreReadAgainAfterTheStageResets) {
    write("f.fnt", std::string(kFontStart) + "char id=65 width=8 height=8\n");
    // An atlas with nothing but a comment line is accepted, so the rig can be tested without
    // pictures.
    write("s.atlas", "# no pictures\n");
    write("s.json", R"({"bones": [{"name": "a"}], "animations": [{"name": "first", "duration": 1}]})");
    ASSERT_NE(BitmapFont::load("f.fnt"), nullptr);
    SkeletonAnimation* before = SkeletonAnimation::createWithFile("s.json", "s.atlas");
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->setAnimation(0, "first", false));

    // Both files change on disk under the same names while their first contents are already
    // shared.
    write("f.fnt", "common lineHeight=30 base=16\npage id=0 file=\"f.png\"\nchar id=65 width=8 height=8\n");
    write("s.json", R"({"bones": [{"name": "a"}], "animations": [{"name": "second", "duration": 1}]})");
    // Still the old height of 20, and below, the animation "second" is unknown because the shared
    // rig has only "first".
    EXPECT_EQ(BitmapFont::load("f.fnt")->lineHeight(), 20);
    EXPECT_FALSE(SkeletonAnimation::createWithFile("s.json", "s.atlas")->setAnimation(0, "second", false));

    // The reset drops the shared fonts and rigs but keeps the root directory, so the next loads
    // find the new contents.
    Stage::instance().reset();
    EXPECT_EQ(BitmapFont::load("f.fnt")->lineHeight(), 30);
    EXPECT_TRUE(SkeletonAnimation::createWithFile("s.json", "s.atlas")->setAnimation(0, "second", false));
}
