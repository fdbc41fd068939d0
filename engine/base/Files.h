// Resource lookup: one resource root and search paths tried in order.
// Names are the game's literal paths ("CSBs/GameScene.csb", "xml/PRAWN.xml").
// A missing file is logged once with its name; callers get an empty result.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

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
    std::optional<std::string> read(const std::string& name);

 private:
    std::string find(const std::string& name) const;

    std::string m_root = ".";
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_reported;
};

}  // namespace eng
