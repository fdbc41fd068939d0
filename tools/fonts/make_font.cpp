// reef-make-font FONT.ttf OUTPUT.fnt [options]
// Renders characters of a TrueType font into OUTPUT.fnt with its page OUTPUT.png beside it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fonts/BitmapFont.h"

namespace {

// Printed when arguments or an option's value are missing and for unknown options. The defaults
// for size and outline width repeat those of GlyphStyle and must change with them.
const char* const kUsage =
    "usage: reef-make-font FONT.ttf OUTPUT.fnt [options]\n"
    "  --chars TEXT           characters to include (UTF-8)\n"
    "  --ascii                add the printable ASCII characters, space to '~'\n"
    "  --size PX              glyph height, ascent to descent, in pixels [40]\n"
    "  --fill #rgb[,#rgb]     fill colour, or top and bottom of a gradient [#ffffff]\n"
    "  --outline #rgb         outline colour\n"
    "  --outline-width PX     outline width [0]\n"
    "  --shadow #rrggbbaa     shadow colour\n"
    "  --shadow-offset DX,DY  shadow offset in pixels, y down [0,0]\n"
    "  --shadow-blur PX       shadow blur radius [0]\n"
    "  --spacing PX           extra advance [the outline width]\n";

// The whole text must be a number, so "12px" fails. Empty text needs its own test, because strtof
// then stops at the terminator just as it does after a full match. "nan" parses, but the callers'
// range checks reject it, since comparisons with it are false.
bool number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Leaves `out` as it was when the text is not a colour.
bool colour(const std::string& text, fonts::Rgba& out) {
    auto c = fonts::parseColour(text);
    if (c) out = *c;
    return c.has_value();
}

bool pair(const std::string& text, int& a, int& b) {
    // Both numbers must be read: "3" alone yields 1 and fails.
    return std::sscanf(text.c_str(), "%d,%d", &a, &b) == 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string ttf = args[0], fnt = args[1];
    fonts::GlyphStyle style;
    std::string chars;
    bool spacingGiven = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--ascii") {
            // The last step takes c to 127, which still fits a signed char, so the loop ends. It
            // adds 95 characters.
            for (char c = ' '; c <= '~'; ++c) chars += c;
            continue;
        }
        // Comes after --ascii, the one option without a value. Every option from here on uses up
        // the next argument.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "reef-make-font: %s needs a value\n%s", opt.c_str(), kUsage);
            return 2;
        }
        const std::string& value = args[++i];
        float f = 0;
        bool ok = true;
        if (opt == "--chars") {
            // Appends, so --chars may be repeated and combined with --ascii; codepointsOf removes
            // duplicates later.
            chars += value;
        } else if (opt == "--size") {
            ok = number(value, style.pixelHeight) && style.pixelHeight >= 4 && style.pixelHeight <= 512;
        } else if (opt == "--fill") {
            // Without a comma, substr takes the whole value. The bottom colour first copies the
            // top one, so a single colour gives a flat fill and a second one makes the gradient.
            const auto comma = value.find(',');
            ok = colour(value.substr(0, comma), style.fillTop);
            style.fillBottom = style.fillTop;
            if (ok && comma != std::string::npos) ok = colour(value.substr(comma + 1), style.fillBottom);
        } else if (opt == "--outline") {
            ok = colour(value, style.outline);
        } else if (opt == "--outline-width") {
            ok = number(value, style.outlineWidth) && style.outlineWidth >= 0 && style.outlineWidth <= 32;
        } else if (opt == "--shadow") {
            ok = colour(value, style.shadow);
        } else if (opt == "--shadow-offset") {
            ok = pair(value, style.shadowDx, style.shadowDy) && std::abs(style.shadowDx) <= 32 &&
                 std::abs(style.shadowDy) <= 32;
        } else if (opt == "--shadow-blur") {
            ok = number(value, f) && f >= 0 && f <= 32;
            // The fraction is dropped: 2.7 becomes 2.
            style.shadowBlur = static_cast<int>(f);
        } else if (opt == "--spacing") {
            ok = number(value, f) && f >= -64 && f <= 64;
            style.spacing = static_cast<int>(f);
            // Remembers that the option was present, so an explicit 0 is not replaced by the
            // default below.
            spacingGiven = true;
        } else {
            std::fprintf(stderr, "reef-make-font: unknown option %s\n%s", opt.c_str(), kUsage);
            return 2;
        }
        // Each branch only sets `ok`; the shared message here names both the option and its value.
        // Style fields may already hold the bad value, which does not matter because the run ends.
        if (!ok) {
            std::fprintf(stderr, "reef-make-font: bad value '%s' for %s\n", value.c_str(), opt.c_str());
            return 2;
        }
    }
    // Waits until all options are read, since --outline-width may come after anything else. A
    // width of 1.5 gives a spacing of 2, so neighbouring outlines get extra room.
    if (!spacingGiven) style.spacing = fonts::outlineMargin(style);

    // An empty set passes this step and is turned down later by makeBitmapFont.
    auto codepoints = fonts::codepointsOf(chars);
    if (!codepoints) {
        std::fprintf(stderr, "reef-make-font: --chars is not UTF-8\n");
        // Exit code 2 stands for a bad command line, 1 for a font or file that failed.
        return 2;
    }
    std::string error;
    auto font = fonts::TrueTypeFont::load(ttf, error);
    if (!font) {
        std::fprintf(stderr, "reef-make-font: %s\n", error.c_str());
        return 1;
    }
    // A bare name without a folder, because writeBitmapFont puts the page beside the text file:
    // "out/title.fnt" gives "title.png".
    const std::string page = std::filesystem::path(fnt).stem().string() + ".png";
    auto bitmap = fonts::makeBitmapFont(*font, *codepoints, style, page, error);
    // Writing is tried only when the font was made, so `error` holds the reason of whichever step
    // failed.
    if (!bitmap || !fonts::writeBitmapFont(*bitmap, fnt, error)) {
        std::fprintf(stderr, "reef-make-font: %s: %s\n", fnt.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
