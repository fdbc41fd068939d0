#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace {

bool parseLong(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSize(const char* text, eng::Size& out) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long w = 0, h = 0;
    std::string width(text, x);
    if (!parseLong(width.c_str(), w) || !parseLong(x + 1, h)) return false;
    if (w < 100 || h < 100 || w > 8192 || h > 8192) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--headless") {
            c.headless = true;
        } else if (arg == "--size") {
            const char* v = value();
            if (!v || !parseSize(v, c.windowSize)) c.error = "--size needs WxH, for example 800x1067";
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v || !*v) c.error = "--data-dir needs a folder";
            else c.dataDir = v;
        } else if (arg == "--res") {
            const char* v = value();
            if (!v || !*v) c.error = "--res needs a folder";
            else c.resDir = v;
        } else if (arg == "--sdk-classpath") {
            const char* v = value();
            if (!v || !*v) c.error = "--sdk-classpath needs a folder";
            else c.sdkClasspath = v;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !parseLong(v, c.frames) || c.frames < 1) c.error = "--frames needs a positive number";
        } else {
            c.error = "unknown option: " + arg;
        }
        if (!c.error.empty()) break;
    }
    return c;
}

const char* CommandLine::usage() {
    return "usage: reefwright [options]\n"
           "  --headless         run without a window (fixed 1/60 s frames)\n"
           "  --size WxH         window size in points (default 800x1280; try 800x1067, 800x1422)\n"
           "  --data-dir DIR     folder of the stored settings (default $XDG_DATA_HOME/reefwright\n"
           "                     or ~/.local/share/reefwright)\n"
           "  --res DIR          resource tree (default: res/ beside the program)\n"
           "  --sdk-classpath DIR\n"
           "                     host a Java machine with the platform SDK class from DIR\n"
           "  --frames N         quit after N frames\n"
           "  --help             this text\n";
}
