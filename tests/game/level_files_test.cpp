/*
 * Checks how level XML becomes playable data. openLevel() and openSet() find the elements of a
 * level in a pair of files, and colorList(), readBoard() and readPieces() turn such an element
 * into a colour table or a grid, cutting off and reporting what does not fit. Format rules are
 * tested on short snippets, while lookup, caching and logging use real files below a chosen root.
 * The parsed files are held by one shared LevelFiles instance, and the elements handed out belong
 * to its documents, so they have to be fetched again after clear().
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "levels/LevelFiles.h"
#include "levels/LevelGrid.h"

using namespace levelfile;
namespace fs = std::filesystem;

namespace {

// One element parsed from a snippet, for the format rules that need no file.
struct Snippet {
    // Owns the parsed tree: the pointer from element() is valid only while this Snippet lives.
    tinyxml2::XMLDocument doc;
    // EXPECT is used because an ASSERT cannot return from a constructor. A snippet that fails to
    // parse is reported with its text and the test goes on.
    explicit Snippet(const char* xml) { EXPECT_EQ(doc.Parse(xml), tinyxml2::XML_SUCCESS) << xml; }
    const tinyxml2::XMLElement* element() const { return doc.RootElement(); }
};

// The file cache, the file root and the log are shared by the whole process, so each test starts
// by clearing them and setting its root again.
class LevelFilesTest : public ::testing::Test {
 protected:
    void SetUp() override {
        LevelFiles::instance().clear();
        eng::Files::instance().reset();
        eng::Files::instance().setRoot(REEF_TEST_DATA "/levels");
        // The tests provoke faults on purpose; with the echo off, their messages are kept for
        // contains() without filling the output.
        eng::logsink::setEcho(false);
        eng::logsink::clear();
    }
    void TearDown() override {
        // Leaves no cached document behind for tests that do not use this fixture.
        LevelFiles::instance().clear();
        eng::logsink::setEcho(true);
    }
};

}  // namespace

TEST(LevelFormat, ColourListFollowsFirstAppearance) {
    struct Case {
        const char* xml;
        // Highest letter value that counts as a colour. For "nb", a limit of 13 gives 13 and 1; a
        // limit of 12 skips the n, so entry 1 is 1 and the surplus entry repeats it.
        int maxColor;
        // Follows the color attribute, not the letters found: "bcd" with color 2 gives 2 and the d
        // is dropped.
        int expectedCount;
        std::array<int, 4> expected;  // entries 1..3; -1 = left untouched
    };
    // In the first case a is 0 and is skipped, then c, b and d appear in that order, giving 2, 1,
    // 3; the second b adds nothing. Where no colour letter is found at all, as in "aaz", the entry
    // becomes 0 rather than staying at -1.
    const Case cases[] = {
        {"<l color='3'><r>acb</r><r>bdd</r></l>", 13, 3, {2, 1, 3, -1}},
        // surplus entries repeat the last colour letter of the element
        {"<l color='3'><r>bc</r><r>aca</r></l>", 13, 3, {1, 2, 2, -1}},
        {"<l color='2'><r>bcd</r></l>", 13, 2, {1, 2, -1, -1}},
        {"<l><r>bcd</r></l>", 13, 0, {-1, -1, -1, -1}},
        {"<l color='0' level='3'><r>b</r></l>", 13, 0, {-1, -1, -1, -1}},
        // only the first 19 letters of a row are read
        {"<l color='1'><r>aaaaaaaaaaaaaaaaaaac</r><r>d</r></l>", 13, 1, {3, -1, -1, -1}},
        // a fixed cell is a board colour but never a piece colour
        {"<l color='2'><r>nb</r></l>", 13, 2, {13, 1, -1, -1}},
        {"<l color='2'><r>nb</r></l>", 12, 2, {1, 1, -1, -1}},
        {"<l color='1'><r/><r>aaz</r></l>", 13, 1, {0, -1, -1, -1}},
        {"<l color=' 2x'><r>cb</r></l>", 13, 2, {2, 1, -1, -1}},
    };
    for (const Case& c : cases) {
        Snippet s(c.xml);
        std::array<int, 5> table{};
        table.fill(-1);
        // Only four of the five entries are handed over, so entry 4 stands just past the end and
        // would show a stray write. Entry 0 is inside the span but must stay untouched, since
        // colours are numbered from 1.
        EXPECT_EQ(colorList(s.element(), std::span<int>(table).first(4), c.maxColor), c.expectedCount) << c.xml;
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(table[static_cast<size_t>(k)], c.expected[static_cast<size_t>(k - 1)]) << c.xml << " entry " << k;
        EXPECT_EQ(table[0], -1) << c.xml;
        EXPECT_EQ(table[4], -1) << c.xml;
    }
}

TEST(LevelFormat, ColourListNeverWritesPastItsTable) {
    // This test does not use the fixture, so it silences and clears the log itself and turns the
    // echo on again at the end.
    eng::logsink::setEcho(false);
    eng::logsink::clear();
    Snippet s("<l level='7' color='40'><r>bcdefghijklmn</r></l>");
    // The span covers 13 of the 16 entries. The letters b to m fill entries 1 to 12, the requested
    // 40 is cut to 12, and the three entries behind the span must keep their -1.
    std::array<int, 16> table{};
    table.fill(-1);
    EXPECT_EQ(colorList(s.element(), std::span<int>(table).first(13), kPieceColors), 12);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(table[static_cast<size_t>(k)], k);
    for (size_t k = 13; k < table.size(); ++k) EXPECT_EQ(table[k], -1);
    EXPECT_TRUE(eng::logsink::contains("level 7: \"color\" is 40"));
    eng::logsink::setEcho(true);
}

TEST(LevelFormat, AttributesAndLetters) {
    // The attributes x and colour are there to mislead: a lookup by position or by a similar name
    // would return 9 or 5.
    Snippet s("<l x='9' level='12' colour='5' color='3'/>");
    EXPECT_EQ(levelNumber(s.element()), 12);
    EXPECT_EQ(colorCount(s.element()), 3);
    EXPECT_EQ(colorCount(nullptr), 0);
    // A number too large for an int stops at INT_MAX instead of wrapping round.
    EXPECT_EQ(decimalValue("99999999999"), INT_MAX);
    EXPECT_EQ(decimalValue("-4"), -4);
    EXPECT_EQ(letterValue('a'), 0);
    EXPECT_EQ(letterValue('n'), 13);
    // Letters end at n and capitals do not count; both give -1, which cannot be confused with the
    // 0 of an empty cell.
    EXPECT_EQ(letterValue('o'), -1);
    EXPECT_EQ(letterValue('B'), -1);
    EXPECT_EQ(letterOf(13), 'n');
}

TEST(LevelGrid, BoardRowGivesCellsAndSolutionColours) {
    // An a leaves a gap but still takes up its column: b lies in columns 1 and 2, c in 4 to 6, and
    // columns 0 and 3 stay empty.
    Snippet s("<l level='1' color='2'><r>abbaccc</r></l>");
    BoardGrid g;
    EXPECT_TRUE(readBoard(s.element(), g));
    ASSERT_EQ(g.rows, 1);
    std::vector<std::pair<int, int>> cells;  // column, colour
    for (int j = 0; j < g.width(0); ++j)
        if (g.at(0, j)) cells.emplace_back(j, g.at(0, j));
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {4, 2}, {5, 2}, {6, 2}}));
    // Positions outside the grid read as empty, on either side, so a caller may ask for them.
    EXPECT_EQ(g.at(0, 40), 0);
    EXPECT_EQ(g.at(-1, 0), 0);
}

TEST(LevelGrid, OutOfModelElementsAreClampedAndReported) {
    // Cut into rows of at most 19 letters: 19 + 19 + 13 makes 51 cells, one too many, while 19 +
    // 19 + 12 makes exactly 50 and passes without a fault.
    const std::string fifty(50, 'b');
    struct Case {
        std::string xml;
        // Chooses the reader, and with it the limits: 9 letters by 7 rows for a board, 19 letters
        // a row for pieces.
        bool pieces;
        const char* fault;  // null: inside the model
        // Expected after clamping. A rejected letter keeps its column but is not counted as a
        // cell, so "bnb" among the pieces is 3 wide with 2 cells, and a row without text still
        // counts as a row.
        int rows, widest, cellsOfB;
    };
    const Case cases[] = {
        {"<l><r>bbbbbbbbbbbb</r></l>", false, "12 letters, only the first 9", 1, 9, 9},
        {"<l><r>b</r><r>b</r><r>b</r><r>b</r><r>b</r><r>b</r><r>b</r><r>b</r></l>", false, "8 rows, only the first 7", 7, 1, 7},
        {"<l><r>bn</r><r/></l>", false, "row 2 has no text", 2, 2, 1},
        {"<l><r>bz</r></l>", false, "'z', which is not a level letter", 1, 2, 1},
        {"<l><r>bbbbbbbbbbbbbbbbbbbbbbbbb</r></l>", true, "25 letters, only the first 19", 1, 19, 19},
        {"<l><r>bnb</r></l>", true, "fixed cell 'n' among the pieces", 1, 3, 2},
        {"<l><r>" + fifty.substr(0, 19) + "</r><r>" + fifty.substr(0, 19) + "</r><r>" + fifty.substr(0, 13) +
             "</r></l>",
         true, "more than 50 cells", 3, 19, 50},
        {"<l><r>" + fifty.substr(0, 19) + "</r><r>" + fifty.substr(0, 19) + "</r><r>" + fifty.substr(0, 12) +
             "</r></l>",
         true, nullptr, 3, 19, 50},
        {"<l><r>bbbbbbbbb</r><r>nnnnnnnnn</r></l>", false, nullptr, 2, 9, 9},
    };
    for (const Case& c : cases) {
        Snippet s(c.xml.c_str());
        std::vector<std::string> faults;
        BoardGrid board;
        PiecesGrid pieces;
        bool inModel = c.pieces ? readPieces(s.element(), pieces, &faults) : readBoard(s.element(), board, &faults);
        int rows = c.pieces ? pieces.rows : board.rows;
        int widest = c.pieces ? pieces.columns() : board.columns();
        int cellsOfB = c.pieces ? pieces.count(1) : board.count(1);
        EXPECT_EQ(inModel, c.fault == nullptr) << c.xml;
        if (c.fault) {
            // One fault per case, so that a single mistake is not reported twice; the ASSERT also
            // guards faults[0].
            ASSERT_EQ(faults.size(), 1u) << c.xml;
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        EXPECT_EQ(rows, c.rows) << c.xml;
        EXPECT_EQ(widest, c.widest) << c.xml;
        EXPECT_EQ(cellsOfB, c.cellsOfB) << c.xml;
    }
}

TEST(LevelGrid, HugeElementsStayInsideTheGrids) {
    std::string xml = "<l>";
    // Each row repeats one letter, running from b to n and starting over after 13 rows, so both
    // the size limits and the fixed cell are put under strain.
    for (int i = 0; i < 200; ++i) xml += "<r>" + std::string(300, static_cast<char>('b' + i % 13)) + "</r>";
    xml += "</l>";
    Snippet s(xml.c_str());
    std::vector<std::string> faults;
    PiecesGrid pieces;
    EXPECT_FALSE(readPieces(s.element(), pieces, &faults));
    EXPECT_EQ(pieces.rows, kPieceRows);
    for (int c = 1; c <= kPieceColors; ++c) EXPECT_LE(pieces.count(c), kMaxCellsPerColor);
    EXPECT_EQ(pieces.count(13), 0);
    BoardGrid board;
    EXPECT_FALSE(readBoard(s.element(), board, &faults));
    EXPECT_EQ(board.rows, kBoardRows);
    EXPECT_EQ(board.columns(), kBoardCols);
}

TEST_F(LevelFilesTest, LocatesBoardsAmongGrandchildrenAndPiecesAmongChildren) {
    auto lv = openLevel("TINY", 3);
    ASSERT_TRUE(lv);
    EXPECT_EQ(levelNumber(lv.board), 3);
    EXPECT_EQ(levelNumber(lv.pieces), 3);
    // Fourteen entries leave room for index 13, the value of a fixed cell, next to the unused
    // entry 0.
    std::array<int, 14> map{};
    EXPECT_EQ(colorList(lv.board, map, kFixedColor), 3);
    EXPECT_EQ((std::array<int, 3>{map[1], map[2], map[3]}), (std::array<int, 3>{2, 1, 3}));
    EXPECT_EQ(whereIs(lv.board), "xml/TINY.xml level 3");
    EXPECT_EQ(whereIs(lv.pieces), "xml/TINY2.xml level 3");

    // Level 4 of the board file is a child of the root, not a grandchild: not a board.
    auto four = openLevel("TINY", 4);
    EXPECT_EQ(four.board, nullptr);
    EXPECT_NE(four.pieces, nullptr);
    // The result counts as true only with both elements present; here the pieces alone are not
    // enough.
    EXPECT_FALSE(four);
    EXPECT_TRUE(eng::logsink::contains("level file xml/TINY.xml level 4: no element with this level"));
}

TEST_F(LevelFilesTest, FaultyFilesAreLoggedWithFileAndLevel) {
    EXPECT_FALSE(openLevel("NOSUCHSET", 5));
    EXPECT_TRUE(eng::logsink::contains("level file xml/NOSUCHSET.xml level 5: file missing or unreadable"));
    EXPECT_TRUE(eng::logsink::contains("level file xml/NOSUCHSET2.xml level 5: file missing or unreadable"));

    auto broken = openLevel("BROKEN", 1);
    // A broken board file does not stop the pieces from loading. Two messages follow: one for the
    // file that could not be parsed, one for the level that was asked of it.
    EXPECT_EQ(broken.board, nullptr);
    EXPECT_NE(broken.pieces, nullptr);
    EXPECT_TRUE(eng::logsink::contains("level file xml/BROKEN.xml: not well-formed XML"));
    EXPECT_TRUE(eng::logsink::contains("level file xml/BROKEN.xml level 1: file missing or unreadable"));

    // The clamping helpers name the file too, once the document is held.
    auto tiny = openLevel("TINY", 1);
    ASSERT_TRUE(tiny);
    eng::logsink::clear();
    Snippet wide("<l level='9'><r>bbbbbbbbbbbb</r></l>");
    BoardGrid g;
    // Without a fault list the message goes to the log. The snippet has no file behind it, so it
    // appears as "(unnamed)".
    EXPECT_FALSE(readBoard(wide.element(), g));
    EXPECT_TRUE(eng::logsink::contains("level file (unnamed) level 9: row 1 has 12 letters"));
}

TEST_F(LevelFilesTest, AFileFarLargerThanAnyLevelFileIsRefusedWithItsSize) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("reef_level_huge_" + std::to_string(::getpid()));
    fs::create_directories(dir / "xml");
    std::ofstream(dir / "xml" / "HUGE.xml") << "<levels>";
    // 100u << 20 is 104857600 bytes, the size named in the message and 25 times the limit of
    // 4194304.
    fs::resize_file(dir / "xml" / "HUGE.xml", 100u << 20);  // sparse: costs no disk
    eng::Files::instance().setRoot(dir.string());
    EXPECT_FALSE(openLevel("HUGE", 1).board);
    EXPECT_TRUE(eng::logsink::contains("HUGE.xml: larger than 4194304 bytes (104857600 bytes)"));
    EXPECT_TRUE(eng::logsink::contains("level file xml/HUGE.xml level 1: file missing or unreadable"));
    fs::remove_all(dir);
}

TEST_F(LevelFilesTest, EachFileIsParsedOnceAndKept) {
    fs::path dir = fs::temp_directory_path() / ("reef_level_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir / "xml");
    // Writes both files of the set, as openLevel() needs the pair. Only the board differs between
    // calls, and each stream closes with its statement, so the text is on disk at once.
    auto write = [&](const char* board) {
        std::ofstream(dir / "xml" / "CACHE.xml") << board;
        std::ofstream(dir / "xml" / "CACHE2.xml") << "<p><l level='1' color='1'><r>b</r></l></p>";
    };
    write("<b><g><l level='1' color='1'><r>b</r></l></g></b>");
    eng::Files::instance().setRoot(dir.string());

    auto first = openLevel("CACHE", 1);
    ASSERT_TRUE(first);
    // A changed file on disk is not read again: the elements handed out stay the same.
    write("<b><g><l level='1' color='1'><r>bb</r></l></g></b>");
    for (int i = 0; i < 500; ++i) {
        auto again = openLevel("CACHE", 1);
        EXPECT_EQ(again.board, first.board);
        EXPECT_EQ(again.pieces, first.pieces);
    }
    // Two entries, the board file and the pieces file, however often the level is opened.
    EXPECT_EQ(LevelFiles::instance().size(), 2u);
    BoardGrid g;
    readBoard(first.board, g);
    // Still one cell, although the file on disk already holds two.
    EXPECT_EQ(g.count(1), 1);

    // From here on the elements in first must not be used; the level is opened again to see the
    // new text.
    LevelFiles::instance().clear();
    auto reread = openLevel("CACHE", 1);
    ASSERT_TRUE(reread);
    readBoard(reread.board, g);
    EXPECT_EQ(g.count(1), 2);

    // A missing file is remembered as missing, not looked up again and again.
    openLevel("GONE", 1);
    openLevel("GONE", 2);
    // CACHE and CACHE2 from before, plus GONE and GONE2, which are entered once each although two
    // levels were asked for.
    EXPECT_EQ(LevelFiles::instance().size(), 4u);
    LevelFiles::instance().clear();
    fs::remove_all(dir);
}

TEST_F(LevelFilesTest, SetTableIsIndexedByLevelAndTheLastOneWins) {
    SetElements set = openSet("TABLE");
    BoardGrid g;
    ASSERT_NE(set.board[1], nullptr);
    readBoard(set.board[1], g);
    // Two cells identify the later of the level 1 elements, which replaces the earlier one in the
    // table.
    EXPECT_EQ(g.count(1), 2);
    ASSERT_NE(set.pieces[1], nullptr);
    PiecesGrid p;
    readPieces(set.pieces[1], p);
    EXPECT_EQ(p.count(1), 2);
    // Levels run from 1 to 100 and serve directly as indexes, so slot 0 stays empty.
    EXPECT_EQ(set.board[0], nullptr);
    EXPECT_NE(set.board[2], nullptr);
    // Level 2 has a board but no pieces: its slot stays null and the gap is logged, so both tables
    // need a check before use.
    EXPECT_EQ(set.pieces[2], nullptr);
    EXPECT_TRUE(eng::logsink::contains("level file xml/TABLE.xml level 101: level number outside 1..100"));
    EXPECT_TRUE(eng::logsink::contains("level file xml/TABLE2.xml level 2: no matching element"));
}
