// Scripts are read whole before they run; a malformed line is rejected with its number.
#include <gtest/gtest.h>

#include "app/automation/Script.h"

using namespace automation;

namespace {

// Checks the script parser and loader from outside: text or a path goes in, and a list of commands
// or an error string comes out. parseScript works on text already in memory, so its tests spell
// scripts out as literals, while loadScript is given real paths. A result that tests false marks a
// failure, and the reason is then read from error.
TEST(ScriptParse, EveryCommandWithCommentsAndBlankLines) {
    const char* text =
        "# a level designer's check\n"
        "\n"
        "wait 0.5\n"
        "tap 400 300   # the middle\n"
        "tap-node Button_6\n"
        "drag 10 20 30 40\n"
        "drag 10 20 30 40 1.5\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "screenshot out/a.png\n"
        "dump\n"
        "dump tree.txt\n"
        "expect-node finger visible\n"
        "expect-setting PointOut 2\n"
        "expect-setting firstTime false\n"
        "expect-scene GameScene\n"
        "solve\n"
        "echo reef#1 done  # said aloud\n";
    std::string error;
    auto s = parseScript(text, "check.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 17u);
    const Command& drag = s->commands[3];
    EXPECT_EQ(drag.op, Op::drag);
    EXPECT_EQ(drag.line, 6);
    // This drag names no duration, so the parser appends the default as a fifth number; the next
    // drag keeps its own 1.5.
    EXPECT_EQ(drag.numbers, (std::vector<float>{10, 20, 30, 40, kDefaultDragSeconds}));
    EXPECT_EQ(s->commands[4].numbers.back(), 1.5f);
    EXPECT_EQ(s->commands[1].numbers, (std::vector<float>{400, 300}));
    EXPECT_EQ(s->commands[9].text, "");
    EXPECT_EQ(s->commands[10].text, "tree.txt");
    EXPECT_EQ(s->commands[11].expected, "visible");
    EXPECT_EQ(s->commands[12].text, "PointOut");
    EXPECT_EQ(s->commands[12].expected, "2");
    EXPECT_EQ(s->commands.back().op, Op::echo);
    EXPECT_EQ(s->commands.back().text, "reef#1 done");  // "#" inside a word is text
    EXPECT_EQ(s->commands.back().line, 19);
}

TEST(ScriptParse, MalformedLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* message;  // part of the error after "bad.txt:3: "
    };
    const Case cases[] = {
        {"tapp 1 2", "unknown command \"tapp\""},
        {"tap 1", "expected tap X Y"},
        {"tap 1 two", "expected tap X Y"},
        {"tap 1 2 3", "expected tap X Y"},
        {"wait", "expected wait S"},
        {"wait -1", "expected wait S"},
        {"wait 1s", "expected wait S"},
        {"drag 1 2 3", "expected drag X1 Y1 X2 Y2 [S]"},
        {"drag 1 2 3 4 -2", "expected drag X1 Y1 X2 Y2 [S]"},
        {"key home", "expected key back"},
        {"solve now", "expected solve"},
        {"screenshot", "expected screenshot FILE"},
        {"dump a b", "expected dump [FILE]"},
        {"expect-node finger shown", "expected expect-node NAME visible|hidden|absent"},
        {"expect-setting PointOut", "expected expect-setting KEY VALUE"},
        {"expect-setting PointOut two", "expected expect-setting KEY VALUE"},
        {"expect-scene", "expected expect-scene NAME"},
        {"tap-node a b", "expected tap-node NAME"},
    };
    for (const Case& c : cases) {
        // The bad line sits third, after a command and a comment, so an error that counted
        // commands instead of lines would say 2.
        std::string text = "echo one\n# two\n" + std::string(c.line) + "\nwait 1\n";
        std::string error;
        EXPECT_FALSE(parseScript(text, "bad.txt", error)) << c.line;
        // rfind from position 0 can match only at the start, so this is a prefix check that leaves
        // the rest of the message open.
        EXPECT_EQ(error.rfind("bad.txt:3: " + std::string(c.message), 0), 0u) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << "the message quotes the line: " << error;
    }
}

TEST(ScriptParse, AFileThatCannotBeReadIsAnErrorNotAnEmptyScript) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"/nonexistent/script.txt", "/nonexistent/script.txt: cannot read the script"},
        {"/tmp", "/tmp: a folder, not a script"},
        {"/proc/self/mem", "/proc/self/mem: cannot read the script"},  // opens, but its first read fails
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(loadScript(c.path, error)) << c.path;
        // The whole message is compared, so a folder has to be reported differently from a file
        // that cannot be read.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    auto empty = loadScript("/dev/null", error);  // read to its end: an empty script is a script
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->commands.empty());
}

}  // namespace
