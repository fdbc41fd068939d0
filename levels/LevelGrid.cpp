/*
 * Copies the rows of a level element into a fixed-size grid, replacing what the grid cannot hold
 * with empty cells or cutting it off. Board and pieces share one template and differ in grid size
 * and in the extra checks made for pieces. Faults met on the way are gathered in a local object
 * that delivers them when the read ends, either to the caller's list or to the log. A fault does
 * not stop the read, so the grid is usable even when the result is false.
 */
#include "levels/LevelGrid.h"

#include <tinyxml2.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "levels/LevelFiles.h"

namespace levelfile {
namespace {

// Collects the faults of one read; each kind is reported once, with the first place it occurs.
class Faults {
 public:
    Faults(const tinyxml2::XMLElement* element, std::vector<std::string>* sink) : m_element(element), m_sink(sink) {}
    // Delivery happens here, so every way out of readGrid after the collector exists reports what
    // was found.
    ~Faults() {
        for (auto& f : m_found) {
            if (m_sink)
                m_sink->push_back(f);
            else
                eng::log("level file %s: %s", whereIs(m_element).c_str(), f.c_str());
        }
    }
    template <class... Args>
    void add(int kind, const char* fmt, Args... args) {
        // The kind is a bit number in m_reported, so a second fault of the same kind is dropped
        // before any text is formatted.
        if (m_reported & (1u << kind)) return;
        m_reported |= 1u << kind;
        char text[160];
        std::snprintf(text, sizeof text, fmt, args...);
        m_found.emplace_back(text);
    }
    bool any() const { return m_reported != 0; }

 private:
    const tinyxml2::XMLElement* m_element;
    std::vector<std::string>* m_sink;
    std::vector<std::string> m_found;
    unsigned m_reported = 0;
};

enum Kind { kTooManyRows, kRowTooLong, kNoText, kBadLetter, kFixedInPieces, kTooManyCells };

template <int R, int C>
bool readGrid(const tinyxml2::XMLElement* element, Grid<R, C>& out, std::vector<std::string>* sink, bool pieces) {
    // Clears what an earlier read left, and does so before the null test so that a null element
    // also yields an empty grid.
    out = Grid<R, C>{};
    if (!element) return false;
    Faults faults(element, sink);
    int perColor[kFixedColor + 1] = {};
    int row = 0;
    for (auto* e = element->FirstChildElement(); e; e = e->NextSiblingElement(), ++row) {
        if (row >= R) {
            // Rows before this one are already counted in row; the loop adds this one and the
            // rest. A board with 9 rows arrives here with row 7 and reports 9.
            int total = row;
            for (; e; e = e->NextSiblingElement()) ++total;
            faults.add(kTooManyRows, "%d rows, only the first %d are read", total, R);
            break;
        }
        const char* text = e->GetText();
        auto r = static_cast<size_t>(row);
        // Set before the text test, so a row without text keeps its place with length 0 and later
        // rows do not move up.
        out.rows = row + 1;
        if (!text) {
            faults.add(kNoText, "row %d has no text", row + 1);
            continue;
        }
        int x = 0;
        for (; text[x] && x < C; ++x) {
            int v = letterValue(text[x]);
            if (v < 0) {
                faults.add(kBadLetter, "row %d has '%c', which is not a level letter", row + 1, text[x]);
                v = 0;
            } else if (pieces && v == kFixedColor) {
                faults.add(kFixedInPieces, "row %d has a fixed cell 'n' among the pieces", row + 1);
                // The count is raised only for piece colours, and the 51st cell of a colour is the
                // first to be blanked.
                v = 0;
            } else if (pieces && v > 0 && ++perColor[v] > kMaxCellsPerColor) {
                faults.add(kTooManyCells, "colour %d has more than %d cells", v, kMaxCellsPerColor);
                v = 0;
            }
            // A rejected letter is stored as 0 instead of being left out, which keeps the letters
            // after it in their own columns.
            out.cells[r][static_cast<size_t>(x)] = static_cast<uint8_t>(v);
        }
        out.lengths[r] = x;
        if (text[x]) {
            int length = x;
            while (text[length]) ++length;
            faults.add(kRowTooLong, "row %d has %d letters, only the first %d are read", row + 1, length, C);
        }
    }
    return !faults.any();
}

}  // namespace

bool readBoard(const tinyxml2::XMLElement* board, BoardGrid& out, std::vector<std::string>* faults) {
    return readGrid(board, out, faults, false);
}

bool readPieces(const tinyxml2::XMLElement* pieces, PiecesGrid& out, std::vector<std::string>* faults) {
    return readGrid(pieces, out, faults, true);
}

std::string whereIs(const tinyxml2::XMLElement* element) {
    if (!element) return "(none)";
    const std::string* name = LevelFiles::instance().nameOf(element->GetDocument());
    return (name ? *name : std::string("(unnamed)")) + " level " + std::to_string(levelNumber(element));
}

}  // namespace levelfile
