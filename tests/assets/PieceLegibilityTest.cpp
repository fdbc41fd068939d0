// The built board pictures stay legible for every player: piece colours apart under normal vision
// and the three dichromacies, symbols that stand out from their fill, free cells that stand out
// from the water. Everything is measured on the packed sheet the game loads.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "tools/assets/Picture.h"

using namespace colourvision;

namespace {

constexpr int kPieces = 12;
constexpr int kRock = 13;
constexpr int kCellWidth = 92, kCellHeight = 80;
constexpr int kSymbolX = 46, kSymbolY = 42, kSymbolRadius = 19;

const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const std::string& key) {
    for (auto* e = dict ? dict->FirstChildElement("key") : nullptr; e; e = e->NextSiblingElement("key"))
        if (e->GetText() && key == e->GetText()) return e->NextSiblingElement();
    return nullptr;
}

// One cell frame cut out of the sheet.
struct Cell {
    assets::Picture picture{kCellWidth, kCellHeight};
    const std::uint8_t* at(int x, int y) const { return picture.at(x, y); }
    bool opaqueAround(int x, int y, int margin) const {
        for (int dy : {-margin, 0, margin})
            for (int dx : {-margin, 0, margin}) {
                int u = std::clamp(x + dx, 0, kCellWidth - 1), v = std::clamp(y + dy, 0, kCellHeight - 1);
                if (at(u, v)[3] < 255) return false;
            }
        return true;
    }
};

class PieceLegibility : public ::testing::Test {
 protected:
    static void SetUpTestSuite() {
        const std::string res = REEF_RES_DIR;
        std::string error;
        assets::Picture sheet;
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile((res + "/GameHex.plist").c_str()) != tinyxml2::XML_SUCCESS ||
            !assets::loadPng(res + "/GameHex.png", sheet, error) ||
            !assets::loadPng(res + "/CSBs/CSBResouse/GameBG.png", water(), error))
            return;
        auto* frames = valueOf(doc.FirstChildElement("plist")->FirstChildElement("dict"), "frames");
        for (auto* key = frames ? frames->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
            auto* dict = key->NextSiblingElement("dict");
            auto integer = [&](const char* name) { return valueOf(dict, name) ? valueOf(dict, name)->IntText(-1) : -1; };
            int x = integer("x"), y = integer("y");
            if (integer("width") != kCellWidth || integer("height") != kCellHeight || x < 0 || y < 0 ||
                x + kCellWidth > sheet.width || y + kCellHeight > sheet.height)
                continue;
            Cell cell;
            for (int v = 0; v < kCellHeight; ++v)
                std::copy_n(sheet.at(x, y + v), kCellWidth * 4, cell.picture.at(0, v));
            cells()[key->GetText()] = cell;
        }
    }
    static std::map<std::string, Cell>& cells() {
        static std::map<std::string, Cell> all;
        return all;
    }
    static assets::Picture& water() {
        static assets::Picture picture;
        return picture;
    }
    static const Cell* piece(int colour) {
        auto it = cells().find("HexColor" + std::to_string(colour) + ".png");
        return it == cells().end() ? nullptr : &it->second;
    }

    // The body of a cell as the eye averages it: opaque pixels well inside the outline, the symbol left out.
    static Linear fillOf(const Cell& cell) {
        Mean mean;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                int dx = x - kSymbolX, dy = y - kSymbolY;
                if (dx * dx + dy * dy < 20 * 20 || !cell.opaqueAround(x, y, 4)) continue;
                mean.add(toLinear(cell.at(x, y)));
            }
        return mean.value();
    }

    void SetUp() override {
        for (int c = 1; c <= kRock; ++c) ASSERT_TRUE(piece(c)) << "HexColor" << c << ".png missing from the built sheet";
        ASSERT_GT(water().width, 0);
    }
};

TEST_F(PieceLegibility, PieceColoursAndTheRockStayApartInEveryVisionByBothModels) {
    for (Model model : kModels)
        for (Vision v : kVisions) {
            if (v == Vision::Normal && model != Model::Machado) continue;  // one normal vision
            std::vector<Lab> labs;
            for (int c = 1; c <= kRock; ++c) labs.push_back(toLab(simulate(fillOf(*piece(c)), v, model)));
            double closest = 1e9;
            int first = 0, second = 0;
            for (int i = 0; i < kRock; ++i)
                for (int j = i + 1; j < kRock; ++j)
                    if (double d = deltaE2000(labs[i], labs[j]); d < closest) closest = d, first = i + 1, second = j + 1;
            double needed = v == Vision::Normal ? 15 : 10;
            EXPECT_GE(closest, needed) << nameOf(v) << " (" << nameOf(model) << "): HexColor" << first << " and HexColor"
                                       << second;
        }
}

TEST_F(PieceLegibility, PiecesDifferInLightness) {
    // Twelve lightnesses 5 L* apart do not fit between the deepest blue and pearl white that the
    // cell's gloss allows: one close pair (told apart by hue in every vision) is the most there is.
    std::vector<double> lightness;
    for (int c = 1; c <= kPieces; ++c) lightness.push_back(toLab(fillOf(*piece(c))).L);
    int close = 0;
    for (int i = 0; i < kPieces; ++i)
        for (int j = i + 1; j < kPieces; ++j) close += std::abs(lightness[i] - lightness[j]) < 5;
    EXPECT_LE(close, 1);
}

TEST_F(PieceLegibility, SymbolsStandOutFromTheirFill) {
    for (int c = 1; c <= kPieces; ++c) {
        const Cell& cell = *piece(c);
        std::vector<Linear> ring, symbol;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                int d2 = (x - kSymbolX) * (x - kSymbolX) + (y - kSymbolY) * (y - kSymbolY);
                if (d2 < kSymbolRadius * kSymbolRadius) symbol.push_back(toLinear(cell.at(x, y)));
                else if (d2 < 24 * 24 && cell.at(x, y)[3] == 255) ring.push_back(toLinear(cell.at(x, y)));
            }
        for (Vision v : kVisions) {
            Mean around;
            for (const Linear& p : ring) around.add(simulate(p, v));
            double fill = relativeLuminance(around.value());
            // The ink is the side (lighter or darker than the fill) that most of the symbol's
            // pixels take; its thin edge on the other side does not count.
            std::vector<double> offsets;
            double largest = 0;
            for (const Linear& p : symbol) {
                offsets.push_back(relativeLuminance(simulate(p, v)) - fill);
                largest = std::max(largest, std::abs(offsets.back()));
            }
            long lighter = std::count_if(offsets.begin(), offsets.end(), [&](double d) { return d > 0.3 * largest; });
            long darker = std::count_if(offsets.begin(), offsets.end(), [&](double d) { return d < -0.3 * largest; });
            double side = lighter > darker ? 1 : -1, extreme = 0;
            for (double d : offsets) extreme = std::max(extreme, d * side);
            std::vector<double> ink;
            for (double d : offsets)
                if (d * side > extreme / 2) ink.push_back(fill + d);
            ASSERT_FALSE(ink.empty()) << "HexColor" << c;
            std::nth_element(ink.begin(), ink.begin() + ink.size() / 2, ink.end());
            double median = ink[ink.size() / 2];
            double ratio = (std::max(median, fill) + 0.05) / (std::min(median, fill) + 0.05);
            EXPECT_GE(ratio, 3.0) << "HexColor" << c << ", " << nameOf(v);
        }
    }
}

TEST_F(PieceLegibility, FreeCellsStandOutFromTheWaterBesideTheBoard) {
    // A free board cell is the translucent slot over its opaque rim.
    auto slot = cells().find("Hexagonal.png"), rim = cells().find("Hexagonal_Bottom.png");
    ASSERT_TRUE(slot != cells().end() && rim != cells().end());
    Mean upper, lower;
    for (int y = 10; y < kCellHeight - 10; ++y)
        for (int x = 32; x < kCellWidth - 32; ++x) {  // inside the slot's light edge
            const std::uint8_t* s = slot->second.at(x, y);
            const std::uint8_t* r = rim->second.at(x, y);
            std::uint8_t mixed[3];
            for (int i = 0; i < 3; ++i) mixed[i] = static_cast<std::uint8_t>(std::lround((s[i] * s[3] + r[i] * (255 - s[3])) / 255.0));
            (y < kCellHeight / 2 ? upper : lower).add(toLinear(mixed));
        }
    // The water at the board's sides, over the height most boards take.
    const assets::Picture& sea = water();
    int top = sea.height * 15 / 100, bottom = sea.height * 50 / 100, side = sea.width * 16 / 100;
    for (int band = top; band < bottom; band += 40) {
        Mean beside;
        for (int y = band; y < band + 40; ++y)
            for (int x = 0; x < sea.width; ++x)
                if (x < side || x >= sea.width - side) beside.add(toLinear(sea.at(x, y)));
        EXPECT_GE(contrastRatio(upper.value(), beside.value()), 3.0) << "upper half of a cell, water at row " << band;
        EXPECT_GE(contrastRatio(lower.value(), beside.value()), 3.0) << "lower half of a cell, water at row " << band;
    }
}

}  // namespace
