// Automation scripts: one command a line, "#" starts a comment. Coordinates are
// design points, origin bottom-left; times are seconds.
//
//   wait S · tap X Y · tap-node NAME · drag X1 Y1 X2 Y2 [S] · key back · background
//   foreground · screenshot FILE · dump [FILE] · expect-node NAME visible|hidden|absent
//   expect-setting KEY VALUE · expect-scene NAME · solve · echo TEXT
//
// A script is parsed whole before it runs: a malformed line rejects it with the
// line number and what was wrong.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace automation {

enum class Op {
    wait, tap, tapNode, drag, keyBack, background, foreground, screenshot, dump,
    expectNode, expectSetting, expectScene, solve, echo
};

struct Command {
    Op op = Op::echo;
    int line = 0;
    std::vector<float> numbers;  // wait: S; tap: X Y; drag: X1 Y1 X2 Y2 S
    std::string text;            // node or scene name, file, setting key, echo text
    std::string expected;        // expect-node: visible|hidden|absent; expect-setting: true|false|integer
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

inline constexpr float kDefaultDragSeconds = 0.3f;

// Null, with `error` set to "FILE:LINE: what is wrong", on the first malformed line.
std::optional<Script> parseScript(const std::string& text, const std::string& file, std::string& error);
std::optional<Script> loadScript(const std::string& path, std::string& error);

}  // namespace automation
