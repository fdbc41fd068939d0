/*
 * Tests the font maker from both ends. The first tests build bitmap fonts from a TrueType file and
 * check the packing, the line metrics, the painted pixels and the text form. The last ones read
 * the .fnt files of the resource tree with a small parser of their own and hold them against their
 * page pictures. Both halves share one layout check, so made and stored fonts obey the same rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assets/Picture.h"
#include "tools/fonts/BitmapFont.h"

namespace {

using fonts::BitmapFont;
using fonts::FontGlyph;
using fonts::GlyphStyle;

// A failed load is reported here but does not stop the test, so callers have to ASSERT the result
// before they dereference it.
std::unique_ptr<fonts::TrueTypeFont> loadFont() {
    std::string error;
    auto font = fonts::TrueTypeFont::load(REEF_FONT_TTF, error);
    EXPECT_TRUE(font) << error;
    return font;
}

// The text must be valid UTF-8, because the result is dereferenced unchecked. The list comes back
// sorted and without duplicates.
std::vector<char32_t> chars(const std::string& text) { return *fonts::codepointsOf(text); }

// Fill and outline are fully opaque and the shadow is not, with an alpha of 150. The pixel checks
// rely on that to tell glyph from shadow.
GlyphStyle outlinedStyle() {
    GlyphStyle s;
    s.pixelHeight = 40;
    s.fillTop = {255, 255, 255, 255};
    s.fillBottom = {220, 240, 255, 255};
    s.outline = {29, 79, 138, 255};
    s.outlineWidth = 3;
    s.shadow = {2, 24, 41, 150};
    s.shadowDy = 3;
    s.shadowBlur = 2;
    s.spacing = 3;
    return s;
}

// Rectangles that merely touch do not overlap: one ending at x 10 and one starting there give 10 <
// 10, which is false.
bool overlap(const FontGlyph& a, const FontGlyph& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Glyph rectangles inside the page, pairwise apart, and every non-blank glyph drawn.
void expectSoundLayout(const std::vector<FontGlyph>& glyphs, int pageWidth, int pageHeight,
                       const std::string& what) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const FontGlyph& g = glyphs[i];
        EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= pageWidth && g.y + g.height <= pageHeight)
            << what << " glyph " << unsigned(g.id);
        // Blank glyphs are held to this as well: a space has no picture, but it must still move
        // the pen.
        EXPECT_GT(g.xadvance, 0) << what << " glyph " << unsigned(g.id);
        for (std::size_t j = i + 1; j < glyphs.size(); ++j)
            if (g.width > 0 && glyphs[j].width > 0) {
                EXPECT_FALSE(overlap(g, glyphs[j])) << what << ": " << unsigned(g.id) << " and " << unsigned(glyphs[j].id);
            }
    }
}

TEST(BitmapFontMaker, PacksEveryGlyphApartOnOnePageWithLineMetrics) {
    auto font = loadFont();
    ASSERT_TRUE(font);
    std::string error;
    auto made = fonts::makeBitmapFont(*font, chars("0123456789x/ "), outlinedStyle(), "digits.png", error);
    ASSERT_TRUE(made) << error;
    ASSERT_EQ(made->glyphs.size(), 13u);
    expectSoundLayout(made->glyphs, made->page.width, made->page.height, "digits");
    // The base is the distance from the top of the line to the baseline, so it has to fall inside
    // the line.
    EXPECT_GT(made->base, 0);
    EXPECT_LT(made->base, made->lineHeight);
    EXPECT_EQ(made->outline, 3);

    for (const FontGlyph& g : made->glyphs) {
        if (g.id == U' ') {
            // A space gets an advance but no rectangle, and the checks below would fail on its
            // zero width.
            EXPECT_EQ(g.width, 0);
            EXPECT_GT(g.xadvance, 5);
            continue;
        }
        // Digits stand on the baseline and stay within the line.
        if (g.id >= U'0' && g.id <= U'9') {
            // Offsets count down from the top of the line. A digit must start in the upper half
            // above the baseline and reach past it, since the outline and the shadow extend below
            // its foot.
            EXPECT_LT(g.yoffset, made->base / 2) << unsigned(g.id);
            EXPECT_GT(g.yoffset + g.height, made->base) << unsigned(g.id);
            EXPECT_LE(g.yoffset + g.height, made->lineHeight + 8) << unsigned(g.id);
        }
        // The middle row crosses fill or outline, both opaque.
        int opaque = 0;
        // Index 3 is the alpha byte, and each comparison adds 0 or 1. The shadow alone stays at
        // 150 or below and is not counted.
        for (int x = 0; x < g.width; ++x) opaque += made->page.at(g.x + x, g.y + g.height / 2)[3] == 255;
        EXPECT_GT(opaque, 0) << unsigned(g.id);
    }
}

TEST(BitmapFontMaker, OutlineAndShadowPaintAroundTheFill) {
    auto font = loadFont();
    ASSERT_TRUE(font);
    std::string error;
    // Same height and same character, so any difference between the two glyphs comes from the
    // outline and the shadow.
    GlyphStyle plain;
    plain.pixelHeight = 40;
    auto bare = fonts::makeBitmapFont(*font, chars("8"), plain, "p.png", error);
    auto styled = fonts::makeBitmapFont(*font, chars("8"), outlinedStyle(), "s.png", error);
    ASSERT_TRUE(bare && styled) << error;
    const FontGlyph& a = bare->glyphs[0];
    const FontGlyph& b = styled->glyphs[0];
    // An outline of 3 adds 6 across. Downwards, the shadow's shift of 3 comes on top, and its blur
    // may add more, hence a lower bound and not an exact size.
    EXPECT_GE(b.width, a.width + 6);
    EXPECT_GE(b.height, a.height + 6 + 3);  // outline both ways, the shadow below
    // The picture starts further left by the outline, so the digit itself stays in place.
    EXPECT_LT(b.xoffset, a.xoffset);
    // The leftmost opaque pixel of the middle row is outline blue, not the white fill.
    const int y = b.y + b.height / 2;
    for (int x = b.x; x < b.x + b.width; ++x) {
        const std::uint8_t* px = styled->page.at(x, y);
        // Skips the shadow and the soft edge. The first solid pixel decides: the outline has red
        // 29 and blue 138, while the fill's red is never below 220.
        if (px[3] < 250) continue;
        EXPECT_LT(px[0], 80);
        EXPECT_GT(px[2], 100);
        break;
    }
}

// Both strings hold the same twelve characters, so the text and every pixel of the page must
// match. Anything that varies between runs, such as an unstable packing order, would show up here.
TEST(BitmapFontMaker, SameInputsGiveTheSameFontInAnyOrder) {
    auto font = loadFont();
    ASSERT_TRUE(font);
    std::string error;
    auto first = fonts::makeBitmapFont(*font, chars("0123456789+X"), outlinedStyle(), "f.png", error);
    auto again = fonts::makeBitmapFont(*font, chars("X+9876543210"), outlinedStyle(), "f.png", error);
    ASSERT_TRUE(first && again) << error;
    EXPECT_EQ(fonts::formatFnt(*first), fonts::formatFnt(*again));
    EXPECT_EQ(first->page.pixels, again->page.pixels);
}

TEST(BitmapFontMaker, RefusesWhatItCannotMake) {
    auto font = loadFont();
    ASSERT_TRUE(font);
    struct Case {
        const char* what;
        std::vector<char32_t> chars;
    };
    // One missing character refuses the whole font, even though the "1" beside it exists. A space
    // is fine among others, as in the first test, but on its own it leaves nothing to draw.
    const Case cases[] = {
        {"no characters", {}},
        {"a character the font lacks", {U'1', U'\u4e00'}},
        {"only blank characters", {U' '}},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message from the case before cannot satisfy the
        // check. The error has to name the font at fault.
        std::string error;
        EXPECT_FALSE(fonts::makeBitmapFont(*font, c.chars, outlinedStyle(), "x.png", error)) << c.what;
        EXPECT_NE(error.find("Comfortaa"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(fonts::TrueTypeFont::load(testing::TempDir() + "missing.ttf", error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos);
}

TEST(BitmapFontMaker, ReadsUtf8AsSortedDistinctCodepoints) {
    // The repeated 1 is dropped and the rest sorted by code: 49, 97, 98.
    EXPECT_EQ(*fonts::codepointsOf("b1a1"), (std::vector<char32_t>{U'1', U'a', U'b'}));
    // The bytes C3 97 join into one character: 3 × 64 + 23 = 215, which is D7 in hexadecimal.
    EXPECT_EQ(*fonts::codepointsOf("x\xc3\x97"), (std::vector<char32_t>{U'x', U'\u00d7'}));
    // C3 announces a second byte that never comes, and FF cannot occur in UTF-8 at all. Both give
    // an empty result, not a partial list.
    EXPECT_FALSE(fonts::codepointsOf("\xc3"));
    EXPECT_FALSE(fonts::codepointsOf("\xff"));
}

TEST(BitmapFontFile, WritesTheAngelCodeTextLines) {
    BitmapFont f;
    f.face = "Comfortaa-Bold";
    f.size = 40;
    f.outline = 3;
    f.lineHeight = 52;
    f.base = 40;
    f.pageFile = "num.png";
    f.page = assets::Picture(64, 32);
    // The fields follow the order of a char line: id, x, y, width, height, both offsets, advance.
    // Characters are written as decimal codes, so the space becomes 32 and the 1 becomes 49.
    f.glyphs = {{U' ', 0, 0, 0, 0, 0, 0, 12}, {U'1', 2, 4, 20, 30, -1, 8, 24}};
    f.kernings = {{U'1', U'1', -2}};
    EXPECT_EQ(fonts::formatFnt(f),
              "info face=\"Comfortaa-Bold\" size=40 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
              "aa=1 padding=0,0,0,0 spacing=2,2 outline=3\n"
              "common lineHeight=52 base=40 scaleW=64 scaleH=32 pages=1 packed=0\n"
              "page id=0 file=\"num.png\"\n"
              "chars count=2\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=12 page=0 chnl=15\n"
              "char id=49 x=2 y=4 width=20 height=30 xoffset=-1 yoffset=8 xadvance=24 page=0 chnl=15\n"
              "kernings count=1\n"
              "kerning first=49 second=49 amount=-2\n");
}

// --- the fonts of the resource tree -------------------------------------------------------------

// The key=value pairs of each line, keyed by the line's first word ("char" lines in order).
struct ParsedFnt {
    // Values stay text until a test converts them. A tag that occurs more than once keeps its last
    // line.
    std::map<std::string, std::map<std::string, std::string>> heads;
    std::vector<FontGlyph> glyphs;
};

ParsedFnt parseFnt(const std::string& path) {
    ParsedFnt out;
    // A file that cannot be opened gives an empty result and no error, so the caller checks that
    // it exists first.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag, pair;
        words >> tag;
        std::map<std::string, std::string> values;
        // Words are split at blanks, so only values without blanks arrive whole. That holds for
        // the numbers and page names read here.
        while (words >> pair) {
            const auto eq = pair.find('=');
            if (eq == std::string::npos) continue;
            std::string value = pair.substr(eq + 1);
            // The length check keeps a lone quotation mark from being treated as a pair, while an
            // empty pair becomes an empty value.
            if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
            values[pair.substr(0, eq)] = value;
        }
        if (tag == "char") {
            // A missing key or a value that is not a number throws, which fails the test instead
            // of passing as zero.
            auto n = [&](const char* k) { return std::stoi(values.at(k)); };
            out.glyphs.push_back({static_cast<char32_t>(n("id")), n("x"), n("y"), n("width"), n("height"),
                                  n("xoffset"), n("yoffset"), n("xadvance")});
        } else {
            out.heads[tag] = values;
        }
    }
    return out;
}

struct ShippedFont {
    const char* fnt;
    const char* page;
    const char* needs;  // what the screens print with it
};

class ShippedFonts : public testing::TestWithParam<ShippedFont> {};

TEST_P(ShippedFonts, HoldTheCharactersTheScreensPrintOnTheirPage) {
    const ShippedFont& f = GetParam();
    const std::filesystem::path fnt = std::filesystem::path(REEF_RES_DIR) / f.fnt;
    ASSERT_TRUE(std::filesystem::exists(fnt)) << fnt;
    const ParsedFnt parsed = parseFnt(fnt.string());
    // Stops the test here, because the lookups below would throw without this line.
    ASSERT_EQ(parsed.heads.count("common"), 1u) << f.fnt;
    const auto& common = parsed.heads.at("common");
    EXPECT_EQ(parsed.heads.at("page").at("file"), f.page);
    EXPECT_EQ(std::stoul(parsed.heads.at("chars").at("count")), parsed.glyphs.size());
    EXPECT_LT(std::stoi(common.at("base")), std::stoi(common.at("lineHeight")));

    assets::Picture page;
    std::string error;
    // The page's name is resolved against the folder of its own .fnt file, not the resource root.
    ASSERT_TRUE(assets::loadPng((fnt.parent_path() / f.page).string(), page, error)) << error;
    // Glyph rectangles are given in pixels of a page of this size, so a picture of another size
    // would shift every letter.
    EXPECT_EQ(page.width, std::stoi(common.at("scaleW")));
    EXPECT_EQ(page.height, std::stoi(common.at("scaleH")));
    expectSoundLayout(parsed.glyphs, page.width, page.height, f.fnt);
    for (char32_t c : chars(f.needs)) {
        bool found = false;
        // Being listed is not enough: a needed character must also have a width, or the screen
        // would show a gap.
        for (const FontGlyph& g : parsed.glyphs) found = found || (g.id == c && g.width > 0);
        EXPECT_TRUE(found) << f.fnt << " lacks '" << static_cast<char>(c) << "'";
    }
}

// Each entry runs as its own test. When a screen starts to print a new character, add it to the
// last string of its font.
INSTANTIATE_TEST_SUITE_P(
    ResourceTree, ShippedFonts,
    testing::Values(ShippedFont{"fonts/guanqia.fnt", "guanqia.png", "0123456789"},
                    ShippedFont{"fonts/dabiaoti.fnt", "dabiaoti.png", "0123456789AZaz!?.,:/"},
                    ShippedFont{"xxzt.fnt", "xxzt.png", "0123456789x/"},
                    ShippedFont{"CSBs/CSBResouse/PuzzleProblem/caifengeshu.fnt", "caifengeshu.png", "0123456789/X"},
                    ShippedFont{"CSBs/CSBResouse/ShopResouce/xinxinhetishi.fnt", "xinxinhetishi.png",
                                "0123456789xX+"}));

}  // namespace
