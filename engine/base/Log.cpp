/*
 * Formats printf-style messages and passes each finished line to one emitter, which echoes it to
 * stderr and appends it to an in-memory list. Formatting happens before the lock is taken, so
 * g_mutex is held just for the output and the list. The logsink functions look at and reset that
 * same list.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::mutex g_mutex;  // the texture worker thread may log too
std::vector<std::string> g_lines;
bool g_echo = true;
// The sink is for tests; a long windowed session must not grow it without end.
constexpr size_t kSinkLimit = 20000;

void emit(std::string line) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::lock_guard lock(g_mutex);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    // At 20000 lines the oldest 10000 go in one erase, so the remaining lines are shifted once per
    // 10000 messages instead of at each one.
    if (g_lines.size() >= kSinkLimit) g_lines.erase(g_lines.begin(), g_lines.begin() + kSinkLimit / 2);
    g_lines.push_back(std::move(line));
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This pass only measures. It uses up its va_list, hence the copy: args must still be fresh
    // for the second pass.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(std::move(text));
}

void logTagged(char priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(std::string(1, priority) + "/" + tag + ": " + text);
}

namespace logsink {
const std::vector<std::string>& lines() { return g_lines; }
void clear() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}
bool contains(const std::string& fragment) {
    std::lock_guard lock(g_mutex);
    for (auto& l : g_lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void setEcho(bool on) { g_echo = on; }
}  // namespace logsink

}  // namespace eng
