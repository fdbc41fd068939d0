// Options whose numbers reach past what a 32-bit long holds (the web build runs on wasm32).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Feeds option strings to the command line parser and checks what it accepts and what it refuses,
// a refusal being a non-empty error. The helper puts a program name in front, because the first
// argument is not an option. The char pointers borrow from the by-value vector, so they hold only
// for the length of the call.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "reefwright");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineNumbers, SeedsCoverTheWholeUnsignedRange) {
    struct Case {
        const char* value;
        bool ok;
        unsigned seed;
    };
    for (const Case& c : {Case{"0", true, 0u}, Case{"2147483648", true, 2147483648u}, Case{"4294967295", true, 4294967295u},
                          Case{"4294967296", false, 0u}, Case{"-1", false, 0u}, Case{"99999999999999999999", false, 0u}}) {
        CommandLine cl = parse({"--seed", c.value});
        EXPECT_EQ(cl.error.empty(), c.ok) << c.value << ": " << cl.error;
        // After a refusal only the error counts; the seed is left unchecked.
        if (c.ok) {
            EXPECT_EQ(cl.seed, c.seed) << c.value;
        }
    }
}

TEST(CommandLineNumbers, FramesAndSizesStayInRange) {
    EXPECT_EQ(parse({"--frames", "1000000000"}).frames, 1000000000);
    EXPECT_FALSE(parse({"--frames", "4294967297"}).error.empty());  // would wrap to 1 in 32 bits
    // 2^32 + 100, which 32 bits would wrap to a plausible width of 100.
    EXPECT_FALSE(parse({"--size", "4294967396x800"}).error.empty());
    EXPECT_EQ(parse({"--size", "390x844"}).windowSize.height, 844);
    EXPECT_EQ(parse({"--safe-area", "47,34"}).safeArea, eng::Size(47, 34));
    for (const char* bad : {"47", "-1,34", "47,x", "47,34,1", "4294967343,34"})
        EXPECT_FALSE(parse({"--safe-area", bad}).error.empty()) << bad;
}

}  // namespace
