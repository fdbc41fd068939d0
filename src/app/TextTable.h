// The display texts of the game, looked up by key in a text table ("UI.xml").
#pragma once

#include <string>

namespace texttable {

// The text under `key` in `file`; empty when the file or the key is missing. Each table is read
// once and kept.
std::string get(const std::string& file, const std::string& key);
// Drops the kept tables (tests that rewrite a table).
void forget();

}  // namespace texttable
