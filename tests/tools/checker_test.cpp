/*
 * Runs the level checker on small sets written to temporary folders and looks for the expected
 * messages in its findings. element builds the XML of one level, SetFolder puts a board file and a
 * pieces file on disk, check reads them back, and all joins the problems into one text to search.
 * One test damages a good level in one way after another, the next covers whole sets and
 * unreadable files, and the last checks the printed report and the exit status. The folder must
 * outlive the call to check, as its destructor deletes the files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/levels/Checker.h"
#include "tools/levels/Commands.h"

using namespace reeflevels;
namespace fs = std::filesystem;

namespace {

// Writes the numbers and rows as given, with no check that they agree, so that a test can declare
// a wrong colour count. An empty string becomes a row element without text.
std::string element(int level, int colors, const std::vector<std::string>& rows) {
    std::string s = "<level level=\"" + std::to_string(level) + "\" color=\"" + std::to_string(colors) + "\">";
    for (auto& r : rows) s += r.empty() ? "<row/>" : "<row>" + r + "</row>";
    return s + "</level>";
}

// A set's two files in a fresh folder.
class SetFolder {
 public:
    SetFolder() {
        static int n = 0;
        // The process id keeps test processes running side by side apart, and the counter does so
        // for folders within one process.
        m_dir = fs::temp_directory_path() / ("reef_checker_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(m_dir);
    }
    ~SetFolder() { fs::remove_all(m_dir); }
    // An empty string leaves that file unwritten, which is how a test gets half a set. Boards are
    // wrapped in a group, pieces are not. Each stream is a temporary that closes at the end of its
    // statement, so the text is on disk before check runs.
    void write(const std::string& name, const std::string& boards, const std::string& pieces) {
        if (!boards.empty()) std::ofstream(m_dir / (name + ".xml")) << "<levels><group>" << boards << "</group></levels>";
        if (!pieces.empty()) std::ofstream(m_dir / (name + "2.xml")) << "<levels>" << pieces << "</levels>";
    }
    // Writes the text without any wrapper, for files that are meant to be malformed.
    void writeRaw(const std::string& file, const std::string& text) { std::ofstream(m_dir / file) << text; }
    std::string path() const { return m_dir.string(); }

 private:
    fs::path m_dir;
};

// The letter a is an empty cell and any other letter names the piece covering the cell. Here d, j
// and l have three cells each, nine in all.
const std::vector<std::string> kBoard = {"aaj", "ddjll", "adjl"};
// The same three shapes laid out in the tray. In the first row d is in columns 7 and 8, l in 10
// and 11, and j in 13, so one empty column parts neighbours.
const std::vector<std::string> kPieces = {"aaaaaaddallaj", "aaaaaaadalaaj", "aaaaaaaaaaaaj"};

// One line per problem with file, level and message, so that a search can pin down all three at
// once.
std::string all(const CheckResult& r) {
    std::string s;
    for (auto& p : r.problems) s += p.file + " level " + std::to_string(p.level) + ": " + p.what + "\n";
    return s;
}

}  // namespace

TEST(Checker, FindsEachKindOfFault) {
    struct Case {
        const char* name;
        std::string set;
        std::string boards, pieces;
        const char* expected;          // null: no problem at all
        const char* absent = nullptr;  // a message that would mislead here
        int levels = 1;                // levels paired and checked
    };
    // Returns the board element first and the pieces element second. A case replaces one side and
    // takes the other from b0 or p0, so a single fault is in play. bc and pc are the declared
    // colour counts, raised to 4 where an added letter would otherwise cause a colour count
    // message as well.
    auto good = [](std::vector<std::string> board = kBoard, std::vector<std::string> pieces = kPieces, int bc = 3, int pc = 3) {
        return std::pair{element(1, bc, board), element(1, pc, pieces)};
    };
    auto [b0, p0] = good();
    // Most cases change as little as they can. In "not a translate" one d moves from row 3 to row
    // 1, so the board still has nine cells and only the shape is wrong. In "several solutions" a
    // column of six is cut into 1, 2 and 3 cells, which fit in more than one order. In "no
    // solution" the board's two cells lie side by side while the piece's lie in two rows. In "tray
    // boxes" j moves one column left and loses its gap to l.
    const Case cases[] = {
        {"a good level", "PRAWN", b0, p0, nullptr},
        {"colour count", "PRAWN", good(kBoard, kPieces, 2).first, p0, "\"color\" is 2 but there are 3 colours"},
        {"fixed cells count as a board colour", "PRAWN", good({"aaj", "ddjll", "adjln"}).first, p0,
         "\"color\" is 3 but there are 4 colours"},
        {"board rows", "PRAWN", good({"aaj", "ddjll", "adjl", "a", "a", "a", "a", "a"}).first, p0, "8 rows, only the first 7"},
        {"board columns", "PRAWN", good({"aaj", "ddjll", "adjlaaaaaan"}).first, p0, "11 letters, only the first 9"},
        {"row without text", "PRAWN", good({"aaj", "", "ddjll", "adjl"}).first, p0, "row 2 has no text"},
        {"pieces columns", "PRAWN", b0, good(kBoard, {"aaaaaaddallaj", "aaaaaaadalaaj", "aaaaaaaaaaaaj", "aaaaaaaaaaaaaaaaaaaa"}).second,
         "20 letters, only the first 19"},
        {"fixed cell among pieces", "PRAWN", b0, good(kBoard, {"aaaaaaddallaj", "aaaaaaadalaaj", "aaaaaaaaaaaaj", "n"}).second,
         "fixed cell 'n' among the pieces"},
        {"not a translate", "PRAWN", good({"adj", "ddjll", "aajl"}).first, p0,
         "colour 'd': the board's cells are not a translate of the piece"},
        {"cell counts", "PRAWN", b0, good(kBoard, {"aaaaaaddallaj", "aaaaaaadalaaj"}).second,
         "the board has 9 free cells, the pieces 8"},
        {"colour without piece", "PRAWN", good({"aaj", "ddjll", "adjlb"}, kPieces, 4).first, p0,
         "colour 'b' is on the board but has no piece"},
        {"piece range", "STARFISH", b0, p0, "3 pieces, the set takes 5 to 6"},
        {"several solutions", "PRAWN", element(1, 3, {"b", "c", "c", "d", "d", "d"}),
         element(1, 3, {"bacad", "aacad", "aaaad"}), "more than one solution"},
        {"no solution", "PRAWN", element(1, 1, {"bb"}), element(1, 1, {"b", "b"}), "no solution"},
        {"same shape", "PRAWN", element(1, 2, {"b", "b", "c", "c"}), element(1, 2, {"bac", "bac"}),
         "pieces 'b' and 'c' have the same shape", "more than one solution"},
        {"board element without level", "PRAWN",
         "<level color=\"3\"><row>aaj</row><row>ddjll</row><row>adjl</row></level>", p0,
         "PRAWN.xml level 0: board element 1 of group 1 has no \"level\"", "outside 1..", 0},
        {"fixed cell under a piece", "PRAWN", good({"aaj", "ddjll", "adjn"}, kPieces, 4).first, p0,
         "the fixed cell in row 3, column 4 lies under piece 'l'", "the board's cells are not a translate"},
        {"disconnected piece", "PRAWN", element(1, 1, {"b", "a", "b"}), element(1, 1, {"b", "a", "b"}),
         "piece 'b' is not connected"},
        {"tray rows", "PRAWN", b0,
         good(kBoard, {"aaaaaaddalla", "aaaaaaadala", "a", "a", "a", "a", "aaaaaaaaaaaaj", "aaaaaaaaaaaaj", "aaaaaaaaaaaaj"}).second,
         "the tray has 9 rows, at most 8 fit above the controls"},
        {"tray boxes", "PRAWN", b0, good(kBoard, {"aaaaaaddallj", "aaaaaaadalaj", "aaaaaaaaaaaj"}).second,
         "the tray boxes of pieces 'l' and 'j' overlap"},
        {"pairing", "PRAWN", b0, element(2, 3, kPieces), "no pieces element with this level", nullptr, 0},
    };
    for (const Case& c : cases) {
        SetFolder folder;
        folder.write(c.set, c.boards, c.pieces);
        // With false the checker does not ask for a full set; otherwise a folder holding only
        // level 1 would be reported for its missing levels and the good level could not pass.
        CheckResult r = check({folder.path()}, CheckOptions{false});
        // Expectations rather than assertions, so one failing case does not hide the ones after
        // it.
        EXPECT_EQ(r.levels, c.levels) << c.name;
        if (!c.expected) {
            EXPECT_TRUE(r.problems.empty()) << c.name << "\n" << all(r);
        } else {
            EXPECT_NE(all(r).find(c.expected), std::string::npos) << c.name << "\n" << all(r);
        }
        // Guards against a second message that follows from the same fault and would send the
        // reader to the wrong place.
        if (c.absent) {
            EXPECT_EQ(all(r).find(c.absent), std::string::npos) << c.name << "\n" << all(r);
        }
    }
}

TEST(Checker, SetsAndFiles) {
    {
        SetFolder folder;
        // Level 1 comes twice and 90 is out of range, while 2 to 80 are in neither file. The
        // default options used here do ask for the full set.
        folder.write("PRAWN", element(1, 3, kBoard) + element(1, 3, kBoard) + element(90, 3, kBoard),
                     element(1, 3, kPieces));
        std::string text = all(check({folder.path()}));
        EXPECT_NE(text.find("PRAWN.xml level 1: level appears 2 times"), std::string::npos) << text;
        EXPECT_NE(text.find("PRAWN.xml level 80: level missing"), std::string::npos) << text;
        EXPECT_NE(text.find("PRAWN.xml level 90: level number outside 1..80"), std::string::npos) << text;
        EXPECT_NE(text.find("PRAWN2.xml level 2: level missing"), std::string::npos) << text;
    }
    {
        SetFolder folder;
        // The empty pieces argument means that KRILL2.xml is never written.
        folder.write("KRILL", element(1, 3, kBoard), "");
        folder.writeRaw("BROKEN.xml", "<levels><group>");
        // BROKEN gets a partner file, so its fault is the unclosed XML and not a missing pieces
        // file.
        folder.writeRaw("BROKEN2.xml", "<levels/>");
        // A path that does not exist is reported as a problem, and the folder given beside it is
        // still checked.
        std::string text = all(check({folder.path(), folder.path() + "/nothing.xml"}));
        // Level 0 marks a problem that belongs to a file as a whole, not to a numbered level.
        EXPECT_NE(text.find("KRILL.xml level 0: board file without its pieces file KRILL2.xml"), std::string::npos) << text;
        EXPECT_NE(text.find("BROKEN.xml level 0: cannot be read as XML"), std::string::npos) << text;
        EXPECT_NE(text.find("nothing.xml level 0: no such file or folder"), std::string::npos) << text;
    }
    {
        // A file far larger than any level file is refused before it is read whole.
        SetFolder folder;
        // Only the pieces file is written here; the board file follows as raw text because it has
        // to be resized.
        folder.write("HUGE", "", element(1, 3, kPieces));
        folder.writeRaw("HUGE.xml", "<levels>");
        // Grows the file to 100 * 1048576 = 104857600 bytes, the size the message must quote,
        // without writing them; many file systems allot no blocks for the gap.
        fs::resize_file(folder.path() + "/HUGE.xml", 100u << 20);  // sparse
        std::string text = all(check({folder.path()}, CheckOptions{false}));
        EXPECT_NE(text.find("HUGE.xml level 0: cannot be read: larger than 4194304 bytes (104857600 bytes)"),
                  std::string::npos)
            << text;
    }
    {
        // A pieces file named on its own brings its board file along.
        SetFolder folder;
        folder.write("KRILL", element(1, 3, kBoard), element(1, 3, kPieces));
        // Only the pieces file is named, yet one set and one paired level are expected, which
        // needs the board file to be found from it.
        CheckResult r = check({folder.path() + "/KRILL2.xml"}, CheckOptions{false});
        EXPECT_EQ(r.sets, 1);
        EXPECT_EQ(r.levels, 1);
        EXPECT_TRUE(r.problems.empty()) << all(r);
    }
}

TEST(Checker, CommandLinesAndStatus) {
    SetFolder folder;
    // The board declares 2 colours but uses 3, the one fault besides the missing levels.
    folder.write("PRAWN", element(1, 2, kBoard), element(1, 3, kPieces));
    FILE* out = std::tmpfile();
    // A status of 1 tells the caller that problems were found.
    EXPECT_EQ(runCheck({folder.path()}, out), 1);
    // The stream was just written to, so it must be repositioned before it can be read.
    std::rewind(out);
    std::string text;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_NE(text.find("/PRAWN.xml: level 1: \"color\" is 2 but there are 3 colours\n"), std::string::npos) << text;
    // 159 is the colour count plus 79 missing levels, 2 to 80, in each of the two files.
    EXPECT_NE(text.find("\n1 sets, 2 files, 1 levels checked: 159 problems\n"), std::string::npos) << text;
}
