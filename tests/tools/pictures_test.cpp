/*
 * Tests the level tool's drawing, curve and statistics commands by running them on shipped level
 * files and inspecting what they produce. Drawn levels are checked by colour: the layout gives a
 * cell's centre, the fill there is averaged, and the sheet frame with the nearest average must be
 * the expected one. The command tests write into a temporary folder, capture the printed text in a
 * temporary FILE, and read the pictures back from disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Texture.h"
#include "tools/levels/Commands.h"
#include "tools/levels/Pictures.h"

using namespace reeflevels;
namespace fs = std::filesystem;

namespace {

// A folder that lives as long as the object and is removed with its contents by the destructor.
// The process id keeps parallel test runs apart, and the static counter separates several folders
// within one run.
class TempFolder {
 public:
    TempFolder() {
        static int n = 0;
        m_dir = fs::temp_directory_path() / ("reef_pictures_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(m_dir);
    }
    ~TempFolder() { fs::remove_all(m_dir); }
    std::string operator/(const std::string& name) const { return (m_dir / name).string(); }

 private:
    fs::path m_dir;
};

// Loads one shipped set by name. The result is empty when the set is not found or does not load,
// so callers that depend on the contents need to check for that.
std::vector<Level> shippedSet(const std::string& name) {
    CheckResult r;
    auto sets = findSets({REEF_RES_DIR "/xml/" + name + ".xml"}, r);
    if (sets.empty() || !loadSet(sets[0], r, CheckOptions{})) return {};
    return sets[0].levels;
}

eng::Image readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    eng::Image image;
    eng::decodePicture(s.str(), image.width, image.height, image.rgba);
    return image;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};
// Mean colour of the (2 × radius + 1)² pixels round (x, y); the rock's fill is speckled.
Mean meanAt(const eng::Image& image, int x, int y, int radius) {
    Mean m;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx, ++n) {
            eng::Color4B c = image.at(x + dx, y + dy);
            m.r += c.r, m.g += c.g, m.b += c.b;
        }
    return {m.r / n, m.g / n, m.b / n};
}

// The colour frame (1..13) whose fill below its symbol is nearest to the picture's at (x, y)
// (dy below the cell's centre, the cell drawn at scale).
int nearestFrame(const Sheet& sheet, const eng::Image& image, double x, double y, double scale) {
    // Samples 22 pixels below the centre to keep clear of the symbol. Offset and radius shrink
    // with the scale: at 0.5 the sample is 7 × 7 pixels, 11 below the centre, while the sheet is
    // sampled at full size with 13 × 13. Averages make the two comparable in spite of the
    // different pixel counts.
    Mean drawn = meanAt(image, static_cast<int>(x), static_cast<int>(y + 22 * scale), static_cast<int>(6 * scale));
    int best = 0;
    double bestDistance = 1e9;
    for (int c = 1; c <= 13; ++c) {
        const Sheet::Frame& f = sheet.frames.at("HexColor" + std::to_string(c) + ".png");
        Mean m = meanAt(sheet.picture, f.x + f.width / 2, f.y + f.height / 2 + 22, 6);
        // Distance is the sum of the three channel differences; on a tie the lower colour number
        // stays.
        double d = std::abs(m.r - drawn.r) + std::abs(m.g - drawn.g) + std::abs(m.b - drawn.b);
        if (d < bestDistance) best = c, bestDistance = d;
    }
    return best;
}

// Returns everything written to the stream and closes it, so the caller must not use the handle
// afterwards. The character is kept as an int because a byte of 0xFF stored in a char could not be
// told from EOF.
std::string output(FILE* out) {
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

}  // namespace

TEST(Pictures, LevelShowsItsSolutionAndTrayInTheGamesCells) {
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(loadSheet(REEF_RES_DIR "/GameHex.plist", sheet, error)) << error;
    // A level with fixed cells, so that rock is drawn too.
    std::vector<Level> crab = shippedSet("CRAB");
    auto level = std::find_if(crab.begin(), crab.end(), [](const Level& l) {
        return !l.boardCells(levelfile::kFixedColor).empty();
    });
    ASSERT_NE(level, crab.end());
    Analysis a = analyse(*level);
    ASSERT_EQ(a.solution.count, 1);
    eng::Image image = drawLevel(*level, a, sheet, "CRAB");
    LevelLayout layout = layoutOf(*level);
    ASSERT_EQ(image.width, static_cast<int>(layout.width));
    ASSERT_EQ(image.height, static_cast<int>(layout.height));

    for (int i = 0; i < level->board.rows; ++i)
        for (int j = 0; j < level->board.width(i); ++j) {
            int value = level->board.at(i, j);
            if (!value) continue;
            // A cell keeps its own value as its colour unless a piece of the solution covers it;
            // the piece's colour then takes over. Fixed cells are covered by no piece and so stay
            // as they are.
            int expected = value;
            for (size_t p = 0; p < a.colors.size(); ++p)
                if (a.solution.first[p] & maskOf({i, j})) expected = a.colors[p];
            double x, y;
            layout.boardCell(i, j, true, x, y);
            EXPECT_EQ(nearestFrame(sheet, image, x, y, 1), expected)
                << "solution cell " << i << "," << j;
            // Fixed cells are looked up a second time with the flag false, which gives their place
            // on the other of the two boards in the picture.
            if (value == levelfile::kFixedColor) {
                layout.boardCell(i, j, false, x, y);
                EXPECT_EQ(nearestFrame(sheet, image, x, y, 1), value)
                    << "fixed cell " << i << "," << j;
            }
        }
    for (int k = 0; k < level->pieces.rows; ++k)
        for (int x = 0; x < level->pieces.width(k); ++x) {
            if (!level->pieces.at(k, x)) continue;
            double cx, cy;
            layout.trayCell(k, x, cx, cy);
            EXPECT_EQ(nearestFrame(sheet, image, cx, cy, 0.5), level->pieces.at(k, x))
                << "tray cell " << k << "," << x;
        }
}

TEST(Pictures, DrawAndCurveCommands) {
    TempFolder dir;
    FILE* out = std::tmpfile();
    const std::string res = REEF_RES_DIR;
    EXPECT_EQ(runDraw({"PRAWN", "3", dir / "level.png", "--res", res}, out), 0);
    EXPECT_EQ(runCurve({res + "/xml/PRAWN2.xml", dir / "curve.png", "--res", res}, out), 0);
    std::string text = output(out);
    EXPECT_NE(text.find("level.png"), std::string::npos) << text;

    // Level 3 was drawn above, which is index 2 in the loaded set.
    LevelLayout layout = layoutOf(shippedSet("PRAWN")[2]);
    eng::Image level = readPng(dir / "level.png");
    EXPECT_EQ(level.width, static_cast<int>(layout.width));
    EXPECT_EQ(level.height, static_cast<int>(layout.height));
    eng::Image curve = readPng(dir / "curve.png");
    EXPECT_GT(curve.width, 0);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 1 stands for a request that cannot be fulfilled, 2 for a call with too few arguments.
    // None of these may leave a picture behind, which is checked after the loop.
    const Case faults[] = {
        {{"PRAWN", "81", dir / "x.png", "--res", res}, 1},                  // no such level
        {{res + "/xml/PRAWN.xml", "1", dir / "x.png", "--res", dir / ""}, 1},  // no sheet there
        {{"NO_SUCH_SET", "1", dir / "x.png", "--res", res}, 1},
        {{"PRAWN", "1"}, 2},
    };
    for (const Case& c : faults) {
        FILE* quiet = std::tmpfile();
        EXPECT_EQ(runDraw(c.args, quiet), c.status) << c.args[0] << " " << c.args[1];
        std::fclose(quiet);
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST(Stats, ReportsEachSetsRankCorrelationOfLevelAndEffort) {
    TempFolder dir;
    std::vector<Level> prawn = shippedSet("PRAWN");
    ASSERT_EQ(prawn.size(), 80u);
    // Numbers 1 to 80 become 80 to 1, so a set whose effort rises perfectly must now report -1.
    for (Level& l : prawn) l.number = 81 - l.number;  // hardest first
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // both files before runStats reads them.
    std::ofstream(dir / "PRAWN.xml") << boardFileText(prawn);
    std::ofstream(dir / "PRAWN2.xml") << piecesFileText(prawn);
    FILE* out = std::tmpfile();
    // A folder and a single file are mixed in one call. The status is 0 even though one set falls
    // below the goal: the shortfall is reported in the text, not as a failure.
    EXPECT_EQ(runStats({dir / "", REEF_RES_DIR "/xml/SEAL.xml"}, out), 0);
    std::string text = output(out);
    EXPECT_NE(text.find("PRAWN: rank correlation of level and effort -1.000"), std::string::npos) << text;
    EXPECT_NE(text.find("PRAWN       -1.000  BELOW THE GOAL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SEAL        1.000\n"), std::string::npos) << text;
}
