// Resource lookup: one resource root and search paths tried in order.
// Names are the game's literal paths ("CSBs/GameScene.csb", "xml/PRAWN.xml").
// A missing file is logged once with its name; callers get an empty result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Whole-file reads stop at a size fitting the kind of file, far above any file we ship, so that
// a huge or endless file is refused with a clear line instead of filling the memory.
namespace readlimit {
inline constexpr size_t kDocument = size_t{4} << 20;  // levels, scenes, property lists, fonts, rigs
inline constexpr size_t kPicture = size_t{64} << 20;
inline constexpr size_t kTypeface = size_t{32} << 20;
inline constexpr size_t kDefault = size_t{16} << 20;
}  // namespace readlimit

// The bytes of the file at `path`; null when it cannot be read or holds more than maxBytes
// (*whyNot then says which, with the size).
std::optional<std::string> readFileBounded(const std::string& path, size_t maxBytes, std::string* whyNot = nullptr);

class Files {
 public:
    static Files& instance();

    void setRoot(const std::string& dir);
    const std::string& root() const { return m_root; }
    // Search paths are relative to the root (or absolute); the root itself is tried first.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    void reset();  // no search paths, root unchanged; forgets what was reported missing

    // Full path of the first match, or empty (logged once) when nothing matches.
    std::string fullPath(const std::string& name);
    bool exists(const std::string& name) const;
    // The whole file, or null (logged with the name) when it is missing, unreadable or larger than maxBytes.
    std::optional<std::string> read(const std::string& name, size_t maxBytes = readlimit::kDefault);

 private:
    std::string find(const std::string& name) const;

    std::string m_root = ".";
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_reported;
};

}  // namespace eng
