/*
 * Finds the board and pieces elements of levels, either for one level or for a whole set at once.
 * Both ways go through the parsed documents held by LevelFiles, which own the elements handed out,
 * so no result may be used after clear(). A file or level that cannot be found is logged and
 * leaves a null pointer in the result.
 */
#include "levels/LevelFiles.h"

#include <tinyxml2.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace levelfile {

LevelFiles& LevelFiles::instance() {
    static LevelFiles files;
    return files;
}

const tinyxml2::XMLDocument* LevelFiles::document(const std::string& fileName) {
    auto it = m_docs.find(fileName);
    if (it != m_docs.end()) return it->second.get();
    std::unique_ptr<tinyxml2::XMLDocument> doc;
    if (auto text = eng::Files::instance().read(fileName, eng::readlimit::kDocument)) {
        doc = std::make_unique<tinyxml2::XMLDocument>();
        if (doc->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
            eng::log("level file %s: not well-formed XML (%s, line %d)", fileName.c_str(), doc->ErrorName(),
                     doc->ErrorLineNum());
            doc.reset();
        } else if (!doc->RootElement()) {
            // openSet walks the root's children without a null check, so it relies on documents
            // without a root being dropped here.
            eng::log("level file %s: no root element", fileName.c_str());
            doc.reset();
        }
    }
    // A null document is stored as well, so a failed file is not read or parsed again until
    // clear().
    return m_docs.emplace(fileName, std::move(doc)).first->second.get();
}

const std::string* LevelFiles::nameOf(const tinyxml2::XMLDocument* doc) const {
    // Failed files are held as null, so without this check a null argument would match one of them
    // and return its name.
    if (!doc) return nullptr;
    for (auto& [name, held] : m_docs)
        if (held.get() == doc) return &name;
    return nullptr;
}

void LevelFiles::clear() { m_docs.clear(); }

std::string boardFileName(const std::string& setName) { return "xml/" + setName + ".xml"; }
std::string piecesFileName(const std::string& setName) { return "xml/" + setName + "2.xml"; }

// Searches group by group in document order. An element without a level attribute counts as level
// 0, so asking for 0 would find it.
const tinyxml2::XMLElement* findBoard(const tinyxml2::XMLDocument& doc, int level) {
    auto* root = doc.RootElement();
    for (auto* group = root ? root->FirstChildElement() : nullptr; group; group = group->NextSiblingElement())
        for (auto* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
            if (levelNumber(e) == level) return e;
    return nullptr;
}

const tinyxml2::XMLElement* findPieces(const tinyxml2::XMLDocument& doc, int level) {
    auto* root = doc.RootElement();
    for (auto* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (levelNumber(e) == level) return e;
    return nullptr;
}

namespace {

template <class Find>
const tinyxml2::XMLElement* lookUp(const std::string& fileName, int level, Find find) {
    const tinyxml2::XMLDocument* doc = LevelFiles::instance().document(fileName);
    if (!doc) {
        eng::log("level file %s level %d: file missing or unreadable", fileName.c_str(), level);
        return nullptr;
    }
    const tinyxml2::XMLElement* e = find(*doc, level);
    if (!e) eng::log("level file %s level %d: no element with this level", fileName.c_str(), level);
    return e;
}

template <class Each>
void fillTable(const std::string& fileName, std::array<const tinyxml2::XMLElement*, kMaxLevels + 1>& table,
               Each forEach) {
    const tinyxml2::XMLDocument* doc = LevelFiles::instance().document(fileName);
    if (!doc) {
        eng::log("level file %s: file missing or unreadable, no levels", fileName.c_str());
        return;
    }
    forEach(*doc, [&](const tinyxml2::XMLElement* e) {
        int n = levelNumber(e);
        // Keeps n a valid index: the table has kMaxLevels + 1 entries and slot 0 stays null. An
        // element without a level attribute reads as 0 and is skipped here.
        if (n < 1 || n > kMaxLevels)
            eng::log("level file %s level %d: level number outside 1..%d, skipped", fileName.c_str(), n, kMaxLevels);
        else
            table[static_cast<size_t>(n)] = e;
    });
}

}  // namespace

LevelElements openLevel(const std::string& setName, int level) {
    // Both lookups run even when the first fails, so each file's problem gets its own log line.
    return {lookUp(boardFileName(setName), level, findBoard), lookUp(piecesFileName(setName), level, findPieces)};
}

LevelRef refTo(const std::string& setName, int level) { return {setName, level, openLevel(setName, level)}; }

SetElements openSet(const std::string& setName) {
    SetElements set;
    fillTable(boardFileName(setName), set.board, [](const tinyxml2::XMLDocument& doc, auto take) {
        auto* root = doc.RootElement();
        for (auto* g = root->FirstChildElement(); g; g = g->NextSiblingElement())
            for (auto* e = g->FirstChildElement(); e; e = e->NextSiblingElement()) take(e);
    });
    fillTable(piecesFileName(setName), set.pieces, [](const tinyxml2::XMLDocument& doc, auto take) {
        for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) take(e);
    });
    for (int n = 1; n <= kMaxLevels; ++n) {
        auto i = static_cast<size_t>(n);
        // True when exactly one side exists. With a board but no pieces for level 5 of set F, the
        // log names xml/F2.xml; a level absent from both files is passed over silently.
        if (!set.board[i] != !set.pieces[i])
            eng::log("level file %s level %d: no matching element in the other file of the set",
                     (set.board[i] ? piecesFileName(setName) : boardFileName(setName)).c_str(), n);
    }
    return set;
}

}  // namespace levelfile
