/*
 * Turns script text into a list of checked commands. loadScript reads the file and hands its text
 * to parseScript, which strips the comment from each line, splits the rest into words, finds the
 * command in kForms and lets readArguments check and store the arguments. The first bad line ends
 * the parse without a result, so a caller never receives half a script. The runner relies on these
 * checks and reads the arguments without testing them again.
 */
#include "app/automation/Script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace automation {
namespace {

// The line without its comment: "#" at the start of a word begins one.
std::string withoutComment(const std::string& line) {
    // "wait 1 # pause" keeps "wait 1 ", while "a#b" stays whole because its "#" is inside a word.
    // Echo text is cut by the same rule.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string trimmed(const std::string& s) {
    // "\r" is among the blanks because getline leaves it at the end of lines that close with CR
    // LF.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// strtof, not from_chars: not every standard library has the floating-point one. The
// number must be the whole word, in from_chars' form (no sign, space or hex prefix).
bool number(const std::string& word, float& out) {
    // strtof alone would also take leading blanks, "+5", "inf" and "nan"; the first character
    // rules these out. "-inf" gets past here and is stopped by isfinite below.
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '.'))
        return false;
    if (word.find_first_of("xXpP") != std::string::npos) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    out = std::strtof(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(out);
}

bool integer(const std::string& word, long& out) {
    const char* end = word.data() + word.size();
    // Reading "12a" stops at the "a", short of the end, and is refused; a value too large for a
    // long comes back as an error code.
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

struct Form {
    const char* name;
    Op op;
    const char* usage;
};
// One row a command: the word in the script, its Op, and the form quoted when the arguments are
// wrong. A new command needs a row here, a case in readArguments and one in ScriptRunner::start.
constexpr Form kForms[] = {
    {"wait", Op::wait, "wait S"},
    {"tap", Op::tap, "tap X Y"},
    {"tap-node", Op::tapNode, "tap-node NAME"},
    {"drag", Op::drag, "drag X1 Y1 X2 Y2 [S]"},
    {"key", Op::keyBack, "key back"},
    {"background", Op::background, "background"},
    {"foreground", Op::foreground, "foreground"},
    {"screenshot", Op::screenshot, "screenshot FILE"},
    {"dump", Op::dump, "dump [FILE]"},
    {"expect-node", Op::expectNode, "expect-node NAME visible|hidden|absent"},
    {"expect-setting", Op::expectSetting, "expect-setting KEY VALUE (true, false or an integer)"},
    {"expect-scene", Op::expectScene, "expect-scene NAME"},
    {"solve", Op::solve, "solve"},
    {"echo", Op::echo, "echo TEXT"},
};

// Fills the command from the words after the command name; false when they do not fit.
bool readArguments(Command& c, const std::vector<std::string>& args) {
    // Indexes args without a bounds check, so each case tests args.size() before calling it.
    auto numbers = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i) {
            float v = 0;
            if (!number(args[i], v)) return false;
            c.numbers.push_back(v);
        }
        return true;
    };
    switch (c.op) {
        case Op::wait: return args.size() == 1 && numbers(0, 1) && c.numbers[0] >= 0;
        case Op::tap: return args.size() == 2 && numbers(0, 2);
        case Op::drag:
            if ((args.size() != 4 && args.size() != 5) || !numbers(0, args.size())) return false;
            // "drag 10 20 30 40" is stored as 10, 20, 30, 40, 0.3, so the runner can always read a
            // fifth number.
            if (c.numbers.size() == 4) c.numbers.push_back(kDefaultDragSeconds);
            return c.numbers[4] >= 0;
        case Op::keyBack: return args.size() == 1 && args[0] == "back";
        case Op::background:
        case Op::foreground:
        case Op::solve: return args.empty();
        case Op::tapNode:
        case Op::screenshot:
        case Op::expectScene:
            if (args.size() != 1) return false;
            c.text = args[0];
            return true;
        case Op::dump:
            if (args.size() > 1) return false;
            // With no file the text stays empty, which the runner takes as a dump to its own
            // output.
            if (!args.empty()) c.text = args[0];
            return true;
        case Op::expectNode:
            if (args.size() != 2 || (args[1] != "visible" && args[1] != "hidden" && args[1] != "absent")) return false;
            c.text = args[0];
            c.expected = args[1];
            return true;
        case Op::expectSetting: {
            // The number is only a check; the word itself is kept and later compared as text.
            long v = 0;
            if (args.size() != 2 || (args[1] != "true" && args[1] != "false" && !integer(args[1], v))) return false;
            c.text = args[0];
            c.expected = args[1];
            return true;
        }
        case Op::echo: return true;  // the text is the rest of the line
    }
    return false;
}

}  // namespace

std::optional<Script> parseScript(const std::string& text, const std::string& file, std::string& error) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the file.
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string body = trimmed(withoutComment(raw));
        if (body.empty()) continue;
        std::istringstream words(body);
        std::string name, w;
        words >> name;
        std::vector<std::string> args;
        while (words >> w) args.push_back(w);

        const Form* form = nullptr;
        for (const Form& f : kForms)
            if (name == f.name) form = &f;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(line) + ": " + what + ", found \"" + trimmed(raw) + "\"";
            return std::nullopt;
        };
        if (!form) return fail("unknown command \"" + name + "\"");
        Command c;
        c.op = form->op;
        c.line = line;
        // Taken from the line rather than from args, so that runs of blanks inside the text
        // survive.
        if (c.op == Op::echo) c.text = trimmed(body.substr(name.size()));
        if (!readArguments(c, args)) return fail(std::string("expected ") + form->usage);
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
    // A folder opens like a file and reads as nothing: it would pass for an empty script.
    std::error_code ec;
    // The error_code form does not throw; a missing path gives false here and is reported when
    // opening fails below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // The last, short read fails yet still delivers bytes, so gcount() decides whether to go on:
    // 5000 bytes arrive as 4096 and then 904.
    char buffer[4096];
    while (in && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) text.append(buffer, static_cast<size_t>(in.gcount()));
    // Reaching the end sets the eof and fail bits but not bad, so a normal end, even of an empty
    // file, is no error.
    if (!in.is_open() || in.bad()) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    return parseScript(text, path, error);
}

}  // namespace automation
