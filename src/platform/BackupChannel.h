// Where a progress backup goes and comes from in this build. In the browser: a download, a
// file picker and a small dialog for the text code; on the desktop: one file beside the data
// folder (no code dialog). Answers arrive on the main thread between frames.
#pragma once

#include <functional>
#include <string>

namespace backupChannel {

// Whether this build has the dialog that shows and takes the text code.
bool hasCodeDialog();

// Hands the backup to the player; the answer is the line to show (where it went, or why not).
std::string save(const std::string& file);

// Asks the player for a backup; `got` receives its bytes, `told` a line when there is none to
// read. Neither is called when the player cancels.
void pick(std::function<void(std::string bytes)> got, std::function<void(std::string line)> told);

// Shows `code` to copy, with a field to paste another; `pasted` receives the pasted text.
void showCode(const std::string& code, std::function<void(std::string text)> pasted);

// Makes `file` (already checked) the stored progress and starts the game again from it:
// the page reloads (never answers), the desktop replaces its settings file and reopens the
// store, then calls `done` with whether that worked and the line to show.
void restore(const std::string& file, std::function<void(bool ok, std::string line)> done);

}  // namespace backupChannel
