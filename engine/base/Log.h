// Debug log: printf-style lines to stderr and to an in-memory sink that tests read.
#pragma once

#include <string>
#include <vector>

namespace eng {

#if defined(__GNUC__)
#define ENG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENG_PRINTF(fmt, args)
#endif

// One line; a trailing newline is added when missing.
void log(const char* format, ...) ENG_PRINTF(1, 2);
// Android-style priority and tag, printed as "D/tag: text".
void logTagged(char priority, const char* tag, const char* format, ...) ENG_PRINTF(3, 4);

namespace logsink {
// Every line logged since the last clear(), without the trailing newline.
const std::vector<std::string>& lines();
void clear();
bool contains(const std::string& fragment);
// Silence stderr (tests that provoke many diagnostics); the sink still records.
void setEcho(bool on);
}  // namespace logsink

}  // namespace eng
