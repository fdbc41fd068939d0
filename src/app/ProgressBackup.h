// A backup of the stored progress the player can take away: the settings file itself, or a
// short text code of it for pasting on another device. A backup coming back is checked as the
// stored settings are (format, checksum) and, past that, every number must lie in its key's
// range: a backup is refused whole rather than corrected, and nothing is written until it passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backup {

// The stored progress as a settings file.
std::string currentFile();

// "RW1-" and the file, compressed, in URL-safe base64.
std::string codeOf(std::string_view file);

struct Checked {
    std::optional<std::string> file;  // the settings file to restore; none when refused
    std::string whyNot;               // for the player: what is wrong and that nothing changed
};
Checked checkFile(std::string_view bytes);
// Spaces and line breaks in the pasted text are ignored.
Checked checkCode(std::string_view text);

}  // namespace backup
