/*
 * Turns the program's arguments into a CommandLine and checks a folder given as resource tree.
 * parse() walks the arguments once, and the small parsers above it read one value each, writing
 * their result only after every check has passed. The first problem is put in error and ends the
 * walk, so a caller has to look at error before using the other fields. Whether a date, level or
 * folder really exists is not decided during parsing.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "app/AssetTables.h"

namespace {

// long long: a long cannot hold every seed where it has 32 bits.
bool parseLong(const char* text, long long& out) {
    // The whole text must be one number. from_chars skips no leading spaces and takes no plus
    // sign, reports overflow through ec, and leaves ptr short of the end when something follows,
    // so "12a" is refused.
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

bool parseSize(const char* text, eng::Size& out) {
    // Splits at the first x, so "800x1067" gives 800 and 1067. A second x stays in the height and
    // fails there as no number, as does an empty side.
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long long w = 0, h = 0;
    std::string width(text, x);
    if (!parseLong(width.c_str(), w) || !parseLong(x + 1, h)) return false;
    // Checked while still whole numbers; both sides must lie in 100 … 8192 before they become
    // floats.
    if (w < 100 || h < 100 || w > 8192 || h > 8192) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// TOP,BOTTOM in window points.
bool parseSafeArea(const char* text, eng::Size& out) {
    // "47,34" gives 47 for the top, kept as the width of the Size, and 34 for the bottom, kept as
    // its height. Zero is allowed for either edge.
    const char* comma = std::strchr(text, ',');
    if (!comma) return false;
    long long top = 0, bottom = 0;
    std::string first(text, comma);
    if (!parseLong(first.c_str(), top) || !parseLong(comma + 1, bottom)) return false;
    if (top < 0 || bottom < 0 || top > 1000 || bottom > 1000) return false;
    out = {static_cast<float>(top), static_cast<float>(bottom)};
    return true;
}

// YYYY-MM-DD with numbers in range; whether the day exists is checked by the calendar.
bool parseDate(const char* text, CommandLine::Date& out) {
    // The length and both dashes are checked first, so the fixed offsets below stay inside the
    // text. 2024-02-30 passes here.
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    long long y = 0, m = 0, d = 0;
    if (!parseLong(std::string(text, 4).c_str(), y) || !parseLong(std::string(text + 5, 2).c_str(), m) ||
        !parseLong(std::string(text + 8, 2).c_str(), d))
        return false;
    // Also refuses pieces such as "-1", which parseLong accepts as numbers.
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    return true;
}

bool parseLevel(const char* text, CommandLine::SetLevel& out) {
    // Splits at the last colon, so a set name may itself contain one; a colon in first place would
    // leave the name empty and is refused. "PRAWN:1" gives set PRAWN and level 1. The set is not
    // looked up here.
    const char* colon = std::strrchr(text, ':');
    if (!colon || colon == text) return false;
    long long n = 0;
    if (!parseLong(colon + 1, n) || n < 1 || n > 100000) return false;
    out = {std::string(text, colon), static_cast<int>(n)};
    return true;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    // Starts after the program's own name and stops at the first error, so a later argument cannot
    // replace the message.
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so that the loop does not read it again as an option; null when
        // the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // An empty value is refused as well, because an empty string in these fields means that
        // the option was not given.
        auto text = [&](std::string& into, const char* what) {
            const char* v = value();
            if (!v || !*v) c.error = arg + " needs " + what;
            else into = v;
        };
        if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--size") {
            const char* v = value();
            // A refused size leaves windowSize at its default, since parseSize assigns only on
            // success.
            if (!v || !parseSize(v, c.windowSize)) c.error = "--size needs WxH, for example 800x1067";
        } else if (arg == "--safe-area") {
            const char* v = value();
            if (!v || !parseSafeArea(v, c.safeArea)) c.error = "--safe-area needs TOP,BOTTOM in points, for example 47,34";
        } else if (arg == "--data-dir") {
            text(c.dataDir, "a folder");
        } else if (arg == "--res") {
            text(c.resDir, "a folder");
        } else if (arg == "--sdk-classpath") {
            text(c.sdkClasspath, "a folder");
        } else if (arg == "--frames") {
            const char* v = value();
            long long n = 0;
            // The upper limit also fits a long of 32 bits, so the cast below loses nothing. 0 is
            // refused because in the field it means no limit.
            if (!v || !parseLong(v, n) || n < 1 || n > 1000000000) c.error = "--frames needs a number from 1 to 1000000000";
            else c.frames = static_cast<long>(n);
        } else if (arg == "--screenshot") {
            text(c.screenshot, "a file name");
        } else if (arg == "--script") {
            text(c.script, "a file name");
        } else if (arg == "--seed") {
            const char* v = value();
            long long n = 0;
            // The limit is the largest 32-bit unsigned value, checked before the cast so that a
            // larger seed is reported instead of wrapping round.
            if (!v || !parseLong(v, n) || n < 0 || n > 4294967295LL) c.error = "--seed needs a number from 0 to 4294967295";
            else c.seed = static_cast<unsigned>(n);
        } else if (arg == "--today") {
            const char* v = value();
            Date d;
            // today stays unset unless the date parses, so the field alone tells whether the
            // option was given.
            if (!v || !parseDate(v, d)) c.error = "--today needs a date YYYY-MM-DD";
            else c.today = d;
        } else if (arg == "--play-level") {
            const char* v = value();
            SetLevel l;
            if (!v || !parseLevel(v, l)) c.error = "--play-level needs SET:N, for example PRAWN:1";
            else c.playLevel = l;
        } else {
            // Reached by a bare word too: there are no arguments without an option name.
            c.error = "unknown option: " + arg;
        }
    }
    // Fields set before an error keep their values.
    return c;
}

std::string CommandLine::resourceTreeProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    // With an error code the file checks do not throw; a path that cannot be examined counts as
    // failing the check.
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "no such folder";
    if (!fs::is_directory(dir, ec)) return "not a folder";
    // The sprite sheet of the cells: the loading screen's first need.
    const std::string& known = plistNames[0];
    // One known file stands for the whole tree; the rest of its contents is not examined.
    if (!fs::is_regular_file(fs::path(dir) / known, ec)) return "not the game's resource tree (no " + known + ")";
    return "";
}

// Written by hand beside parse(): a new option, a changed limit or another default window size has
// to be entered in both places.
const char* CommandLine::usage() {
    return "usage: reefwright [options]\n"
           "  --headless           run without a window (fixed 1/60 s frames); without --frames\n"
           "                       or --script it stops after one frame\n"
           "  --size WxH           window size in points (default 800x1280; try 800x1067, 800x1422, 800x1867)\n"
           "  --safe-area T,B      the window's top and bottom edges a notch and a home bar cover, in points\n"
           "  --data-dir DIR       folder of the stored settings (default $XDG_DATA_HOME/reefwright\n"
           "                       or ~/.local/share/reefwright)\n"
           "  --res DIR            resource tree (default: res/ beside the program); a folder\n"
           "                       without the game's files is refused\n"
           "  --sdk-classpath DIR  host a Java machine with the platform SDK class from DIR\n"
           "  --frames N           quit after N frames\n"
           "  --screenshot FILE    write a PNG of the last frame at exit, at the window size\n"
           "                       (exit code 1 when it cannot be written)\n"
           "  --script FILE        run an automation script, then quit (exit code 1 when it fails)\n"
           "  --seed N             seed the random generator\n"
           "  --today YYYY-MM-DD   fix the local date for the calendar checks\n"
           "  --play-level SET:N   open that level at once, e.g. PRAWN:1\n"
           "  --help               this text\n"
           "\n"
           "Script commands (one a line, # starts a comment; design points, origin bottom-left):\n"
           "  wait S | tap X Y | tap-node NAME | drag X1 Y1 X2 Y2 [S] | key back | background\n"
           "  foreground | screenshot FILE | dump [FILE] | expect-node NAME visible|hidden|absent\n"
           "  expect-setting KEY VALUE | expect-scene NAME | solve | echo TEXT\n";
}
