#include "engine/base/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

Files& Files::instance() {
    static Files files;
    return files;
}

void Files::setRoot(const std::string& dir) { m_root = dir.empty() ? "." : dir; }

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
    std::error_code ec;
    fs::path given(name);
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
    if (found.empty() && std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
        m_reported.push_back(name);
        log("missing file: %s", name.c_str());
    }
    return found;
}

bool Files::exists(const std::string& name) const { return !find(name).empty(); }

std::optional<std::string> Files::read(const std::string& name) {
    std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("cannot read file: %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace eng
