/*
 * Finds files by name under a root and its search paths, and reads them up to a size limit. The
 * lookup itself is silent and asks the disk again on each call; fullPath() adds the log line for a
 * missing name, and read() builds on that.
 */
#include "engine/base/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

Files& Files::instance() {
    static Files files;
    return files;
}

void Files::setRoot(const std::string& dir) { m_root = dir.empty() ? "." : dir; }

// A path added twice keeps its first place in the order.
void Files::addSearchPath(const std::string& path) {
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) == m_searchPaths.end())
        m_searchPaths.push_back(path);
}

void Files::reset() {
    m_searchPaths.clear();
    m_reported.clear();
}

std::string Files::find(const std::string& name) const {
    if (name.empty()) return {};
    // Passing an error code makes a failed check count as no match instead of throwing.
    std::error_code ec;
    fs::path given(name);
    // An absolute name is checked as it stands, without the root or the search paths.
    if (given.is_absolute()) return fs::is_regular_file(given, ec) ? name : std::string();
    fs::path root(m_root);
    if (fs::is_regular_file(root / given, ec)) return (root / given).string();
    for (const auto& sp : m_searchPaths) {
        fs::path candidate = fs::path(sp).is_absolute() ? fs::path(sp) / given : root / sp / given;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::string Files::fullPath(const std::string& name) {
    std::string found = find(name);
    // A name is reported once until reset() clears the list, even if it is looked up every frame.
    if (found.empty() && std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
        m_reported.push_back(name);
        log("missing file: %s", name.c_str());
    }
    return found;
}

bool Files::exists(const std::string& name) const { return !find(name).empty(); }

std::optional<std::string> readFileBounded(const std::string& path, size_t maxBytes, std::string* whyNot) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (whyNot) *whyNot = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // The size is checked as the bytes come, not from the folder entry: a pipe or a growing file has none.
    std::string bytes;
    char buffer[65536];
    while (in) {
        // The last read usually comes up short and sets the stream's fail state, yet gcount()
        // still tells how many bytes arrived, so they are appended before the loop tests the
        // stream.
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // Memory use passes the limit by one buffer at most. A file of exactly maxBytes is
        // accepted.
        if (bytes.size() > maxBytes) {
            std::error_code ec;
            auto size = fs::file_size(path, ec);
            return fail("larger than " + std::to_string(maxBytes) + " bytes" +
                        (ec ? std::string() : " (" + std::to_string(size) + " bytes)"));
        }
    }
    // Reaching the end also sets the fail bit, so bad() is what tells a real read error from a
    // normal end.
    if (in.bad()) return fail("cannot be read");
    return bytes;
}

std::optional<std::string> Files::read(const std::string& name, size_t maxBytes) {
    std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    std::string why;
    auto bytes = readFileBounded(path, maxBytes, &why);
    // A missing file was already reported by fullPath(), so this line covers files that were found
    // but not read.
    if (!bytes) log("cannot read file %s: %s", path.c_str(), why.c_str());
    return bytes;
}

}  // namespace eng
