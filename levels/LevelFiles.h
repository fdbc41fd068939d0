// The level files of the sets: "xml/<SET>.xml" holds the boards (grandchildren of the root),
// "xml/<SET>2.xml" the pieces (children of the root). Both are found through the engine's
// resource lookup.
//
// Lifetime: each file is parsed once per run and its document is kept by LevelFiles until the
// program ends, so the elements handed out stay valid for as long as any game scene holds them.
// Memory is bounded by the number of distinct files (a failed file is remembered as failed).
// Main thread only.
//
//     levelfile::LevelRef level = levelfile::refTo("PRAWN", 1);
//     if (level) GameScene::createScene(level);
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "levels/LevelFormat.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace levelfile {

class LevelFiles {
 public:
    static LevelFiles& instance();

    // The parsed document, or null when the file is missing or not well-formed (logged once,
    // with the file name). Parsed on the first call for that name, then the same document.
    const tinyxml2::XMLDocument* document(const std::string& fileName);

    // Name under which a held document was loaded, or null.
    const std::string* nameOf(const tinyxml2::XMLDocument* doc) const;
    size_t size() const { return m_docs.size(); }

    // Tests only: forgets every document; every element handed out before becomes invalid.
    void clear();

 private:
    std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>> m_docs;  // null = failed
};

std::string boardFileName(const std::string& setName);   // "xml/%s.xml"
std::string piecesFileName(const std::string& setName);  // "xml/%s2.xml"

// The element whose "level" equals the number (the first one), or null.
const tinyxml2::XMLElement* findBoard(const tinyxml2::XMLDocument& doc, int level);
const tinyxml2::XMLElement* findPieces(const tinyxml2::XMLDocument& doc, int level);

struct LevelElements {
    const tinyxml2::XMLElement* board = nullptr;
    const tinyxml2::XMLElement* pieces = nullptr;
    explicit operator bool() const { return board && pieces; }
};

// Both elements of one level of a set; a missing file, a file that does not parse, or a level
// absent from either file is logged naming the file and the level, and gives null there.
LevelElements openLevel(const std::string& setName, int level);

// One level to play: its set, its number and its two elements (held by LevelFiles, see above).
struct LevelRef {
    std::string set;
    int level = 0;
    LevelElements elements;
    explicit operator bool() const { return static_cast<bool>(elements); }
};
// A level of a set with its elements as openLevel finds them (null there when it cannot).
LevelRef refTo(const std::string& setName, int level);

// Every level of a set by number, as the level grid reads it: entries 1..100, the last element
// with a number wins; elements numbered outside 1..100 are logged and skipped.
struct SetElements {
    std::array<const tinyxml2::XMLElement*, kMaxLevels + 1> board{};
    std::array<const tinyxml2::XMLElement*, kMaxLevels + 1> pieces{};
};
SetElements openSet(const std::string& setName);

}  // namespace levelfile
