// The program itself: scripts headless, their exit codes and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process through the shell and judges it from outside, by its
// exit status, its printed output and the files it leaves. A test hands script text to run(),
// which stores it in the test's own folder and passes it to runScript(); that builds the command
// line, reads the pipe to its end and returns a Result. Runs within one test share the same data
// folder, so what one run saves the next one finds unless the test removes it. A status of -1
// means no exit code was obtained.
struct Result {
    int status = -1;
    std::string output;  // stdout and stderr together
};

class Program : public ::testing::Test {
 protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart, even when several test
        // processes run at once.
        dir = fs::temp_directory_path() / ("reef-program-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result run(const std::string& script, const std::string& options = "", const fs::path& program = REEF_PROGRAM) {
        fs::path file = dir / "script.txt";
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the program opens it.
        std::ofstream(file) << script;
        return runScript(file, options, program);
    }
    Result runScript(const fs::path& file, const std::string& options = "", const fs::path& program = REEF_PROGRAM) {
        // The shell splits the options into words, so one string can carry several: "--play-level
        // PRAWN:1 --size 390x693" arrives as four arguments. The closing 2>&1 sends stderr into
        // the pipe, which would otherwise carry stdout alone.
        std::string command = program.string() + " --headless --data-dir " + (dir / "data").string() +
                              " --script " + file.string() + " " + options + " 2>&1";
        Result r;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return r;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
        // Called only after the output has been read to its end, so the child can't block on a
        // full pipe. The value is a wait status, not the exit code, hence the macros below.
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    fs::path dir;
};

TEST_F(Program, SolvesTheFirstLevelAndChecksTheStoredHints) {
    fs::path shot = dir / "won.png";
    Result r = run("expect-scene GameScene\n"
                   "wait 0.5                    # the curtains open and the board is built\n"
                   "expect-setting PointOut 2   # the free tutorial hint is spent again\n"
                   "expect-node nothing-here absent\n"
                   "solve\n"
                   "wait 1\n"
                   "echo solved\n"
                   "screenshot " + shot.string() + "\n",
                   "--play-level PRAWN:1 --size 800x1067");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("solved\n"), std::string::npos) << r.output;
    ASSERT_TRUE(fs::exists(shot));
}

TEST_F(Program, SolveNamesItsDragsAndReplayingThemWinsTheLevel) {
    const std::string options = "--play-level PRAWN:1 --size 390x693";
    Result solved = run("wait 0.5\nsolve\n", options);
    ASSERT_EQ(solved.status, 0) << solved.output;
    std::string replay = "wait 0.5\n";
    int drags = 0;
    // Each match starts at "solve: ", seven characters that are cut off to leave a script command
    // beginning with "drag". With a match at 0 and its newline at 19, substr(7, 12) takes the
    // command without the newline. The search resumes at at + 1, or it would find the same line
    // forever.
    for (size_t at = solved.output.find("solve: drag "); at != std::string::npos;
         at = solved.output.find("solve: drag ", at + 1)) {
        size_t end = solved.output.find('\n', at);
        replay += solved.output.substr(at + 7, end - at - 7) + "\nwait 0.4\n";
        ++drags;
    }
    EXPECT_GE(drags, 2);
    // The first run played the same level in this folder. Starting empty makes the PRAWN value
    // checked below the work of the replayed drags alone.
    fs::remove_all(dir / "data");
    Result replayed = run(replay + "wait 2\nexpect-setting PRAWN 1\n", options);
    EXPECT_EQ(replayed.status, 0) << replay << replayed.output;
}

TEST_F(Program, AMalformedScriptIsRejectedBeforeItRuns) {
    Result r = run("echo first\nwait 1\ntap 10\n");
    EXPECT_EQ(r.status, 1);
    // The bad command is on the third line, yet the echo on the first must not appear: the whole
    // script is parsed before any of it runs.
    EXPECT_NE(r.output.find("script.txt:3: expected tap X Y, found \"tap 10\""), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("first"), std::string::npos) << "nothing ran";
}

TEST_F(Program, AScriptThatIsAFolderOrCannotBeReadFailsTheRun) {
    // Both paths exist but can't be read as text: opening /proc/self/mem succeeds on Linux and
    // reading from its start fails. They go to runScript() directly because run() would write a
    // script of its own.
    for (const fs::path& script : {dir, fs::path("/proc/self/mem")}) {
        Result r = runScript(script);
        EXPECT_EQ(r.status, 1) << script << ": " << r.output;
        // Searching backwards from position 0 can match only there, so this tests that the output
        // starts with the message.
        EXPECT_EQ(r.output.rfind("reefwright: " + script.string() + ": "), 0u) << r.output;
        EXPECT_FALSE(fs::exists(dir / "data")) << script << ": the game did not start";
    }
}

TEST_F(Program, AFailedExpectationStopsWithExitCodeOne) {
    Result r = run("echo before\nexpect-scene HomeScene\necho after\n", "--play-level PRAWN:2");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("before"), std::string::npos);
    EXPECT_NE(r.output.find("script.txt:2: expected scene HomeScene, found GameScene"), std::string::npos) << r.output;
    // Unlike a malformed script, this one runs up to the failing line. Both end with status 1, so
    // the echoes tell the two cases apart.
    EXPECT_EQ(r.output.find("after"), std::string::npos);
}

TEST_F(Program, ScriptsMayNameAScreenByItsFormerClassName) {
    Result r = run("wait 3\nexpect-scene HomeScene\nexpect-scene StartScene\n", "");
    EXPECT_EQ(r.status, 0) << r.output;
    r = run("wait 3\nexpect-scene ResultsLayer\n", "");
    EXPECT_NE(r.output.find("expected scene ResultsLayer, found HomeScene"), std::string::npos) << r.output;
}

TEST_F(Program, BadOptionsAreRefused) {
    // Among these, 2024-02-30 is well formed but not a calendar day, while 2024-2-3 is a real day
    // without the zero padding.
    for (const char* options : {"--play-level PRAWN", "--play-level :3", "--today 2024-02-30", "--today 2024-2-3",
                                "--seed -1", "--size 800", "--frames 0"}) {
        Result r = run("echo never\n", options);
        // Refused options give 2, whereas a script that fails gives 1.
        EXPECT_EQ(r.status, 2) << options << ": " << r.output;
        EXPECT_EQ(r.output.find("never"), std::string::npos) << options;
    }
}

TEST_F(Program, AFolderWithoutTheGamesResourcesIsRefused) {
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "other");
    std::ofstream(dir / "other" / "notes.txt") << "not the game\n";
    struct Case {
        fs::path res;
        std::string message;
    };
    const Case cases[] = {
        {dir / "nowhere", "reefwright: --res " + (dir / "nowhere").string() + ": no such folder\n"},
        {dir / "empty", "reefwright: --res " + (dir / "empty").string() + ": not the game's resource tree (no GameHex.plist)\n"},
        {dir / "other", "reefwright: --res " + (dir / "other").string() + ": not the game's resource tree (no GameHex.plist)\n"},
        {dir / "other" / "notes.txt", "reefwright: --res " + (dir / "other" / "notes.txt").string() + ": not a folder\n"},
    };
    for (const Case& c : cases) {
        Result r = run("echo never\n", "--res " + c.res.string());
        EXPECT_EQ(r.status, 2) << c.res << ": " << r.output;
        // Compares the whole output, so an extra line before or after the message fails too.
        EXPECT_EQ(r.output, c.message) << c.res;
        EXPECT_FALSE(fs::exists(dir / "data")) << c.res << ": nothing is stored";
    }
    // A copy of the program with no resource tree beside it.
    fs::create_directories(dir / "bin");
    // Without --res the program looks for "res" beside its own executable, so the copy finds none
    // and the message names that path instead of the option.
    fs::copy_file(REEF_PROGRAM, dir / "bin" / "reefwright");
    Result r = run("echo never\n", "", dir / "bin" / "reefwright");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output, "reefwright: resource tree " + (dir / "bin" / "res").string() + ": no such folder\n");
}

TEST_F(Program, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::ofstream(dir / "file") << "in the way\n";
    // One path has a missing parent folder, the other a plain file as its parent.
    for (const fs::path& shot : {dir / "nowhere" / "shot.png", dir / "file" / "shot.png"}) {
        Result r = run("echo done\n", "--screenshot " + shot.string());
        EXPECT_EQ(r.status, 1) << shot << ": " << r.output;
        EXPECT_NE(r.output.find("cannot write picture: " + shot.string()), std::string::npos) << r.output;
    }
    fs::path shot = dir / "shot.png";
    Result r = run("echo done\n", "--screenshot " + shot.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace

TEST_F(Program, AHomeScreenThatCannotBeBuiltShowsTheErrorScreenAndFails) {
    const fs::path res = dir / "res", home = res / "CSBs" / "HomeScene.csb";
    // Works on a copy of the resource tree, since the loop deletes and overwrites a file in it.
    fs::copy(fs::path(REEF_PROGRAM).parent_path() / "res", res, fs::copy_options::recursive);
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        if (missing) fs::remove(home);
        else std::ofstream(home) << "<GameFile><Content>";
        Result r = run("wait 5\necho still loading\n", "--res " + res.string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("reefwright: cannot start: CSBs/HomeScene.csb is missing or damaged\n"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("still loading"), std::string::npos) << "stops at the error screen";
    }
}

// The real second process: it plays, shows why it does not save, and leaves the folder as it was.
TEST_F(Program, ASecondCopyOnTheSameDataFolderPlaysWithoutSaving) {
    const fs::path data = dir / "data";
    {
        // Stays open while the child runs; the end of this block closes it, so the last run can
        // open the folder as its only user.
        eng::SettingsStore running;  // this test process is the copy that opened the folder first
        ASSERT_TRUE(running.open(data.string()));
        eng::SettingsStore::Batch batch(running);
        running.setInt("PointOut", 7);
        // A won first level would store 1 here, so the 0 read back at the end shows that the
        // second copy's win was not saved.
        running.setInt("PRAWN", 0);
        running.setBool("firstTime", false);
        ASSERT_TRUE(batch.commit());
        Result r = run("expect-node savingNotice visible\nwait 0.5\nsolve\nwait 2\n", "--play-level PRAWN:1");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("already open with this data folder"), std::string::npos) << r.output;
    }
    Result r = run("expect-node savingNotice absent\nexpect-setting PRAWN 0\nexpect-setting PointOut 7\n");
    EXPECT_EQ(r.status, 0) << r.output;
}
