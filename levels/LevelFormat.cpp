/*
 * Turns the letters and numbers of a level element into ints and colour tables, without changing
 * the XML tree. Rows are the element's children in document order, and a child without text is
 * skipped. decimalValue feeds both attribute readers, colorCount sets how many entries colorList
 * fills, and letterValue decides which characters can be colours. A clamped count is logged
 * through whereIs, which calls back into levelNumber here.
 */
#include "levels/LevelFormat.h"

#include <tinyxml2.h>

#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "levels/LevelGrid.h"

namespace levelfile {
namespace {

int attributeValue(const tinyxml2::XMLElement* element, const char* name) {
    int value = 0;
    if (!element) return value;
    for (auto* a = element->FirstAttribute(); a; a = a->Next())
        if (std::strcmp(a->Name(), name) == 0) value = decimalValue(a->Value());
    return value;
}

// Calls f(value) for each letter the colour list reads: every row, at most 19 letters.
template <class F>
void forEachScannedLetter(const tinyxml2::XMLElement* element, F&& f) {
    for (auto* row = element->FirstChildElement(); row; row = row->NextSiblingElement()) {
        const char* text = row->GetText();
        if (!text) continue;
        // Characters outside "a".."n" still reach f, as -1, and use up one of the 19 places.
        for (int x = 0; x < kColorScanLetters && text[x]; ++x) f(letterValue(text[x]));
    }
}

}  // namespace

int letterValue(char letter) { return letter >= 'a' && letter <= 'n' ? letter - 'a' : -1; }

char letterOf(int value) { return value >= 0 && value <= kFixedColor ? static_cast<char>('a' + value) : 'a'; }

int decimalValue(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        // Stops once the value passes 2147483648, so a long run of digits cannot overflow v. The +
        // 1 lets "-2147483648" be read whole and come out as exactly INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int levelNumber(const tinyxml2::XMLElement* element) { return attributeValue(element, "level"); }
int colorCount(const tinyxml2::XMLElement* element) { return attributeValue(element, "color"); }

int colorList(const tinyxml2::XMLElement* element, std::span<int> table, int maxColor) {
    if (!element || table.size() < 2) return 0;
    int count = colorCount(element);
    // Slot 0 is not used for a colour, so a table of 14 ints takes 13 entries.
    int capacity = static_cast<int>(table.size()) - 1;
    if (count > capacity) {
        eng::log("level file %s: \"color\" is %d, only %d colours are used", whereIs(element).c_str(), count,
                 capacity);
        count = capacity;
    }
    for (int k = 1; k <= count; ++k) {
        // One scan per entry: the entry takes every colour letter it meets and is final at the
        // first one that is new; without a new one it keeps the last.
        int entry = 0;
        bool found = false;
        for (auto* row = element->FirstChildElement(); row && !found; row = row->NextSiblingElement()) {
            const char* text = row->GetText();
            if (!text) continue;
            for (int x = 0; x < kColorScanLetters && text[x] && !found; ++x) {
                int v = letterValue(text[x]);
                if (v <= 0 || v > maxColor) continue;
                entry = v;
                found = true;
                // A colour already listed clears found again, but entry keeps it. With the letters
                // "bcb" and a count of 3 the table becomes 1, 2, 1: the third scan meets nothing
                // new and ends on the last "b".
                for (int e = 1; e < k; ++e)
                    if (table[static_cast<size_t>(e)] == v) found = false;
            }
        }
        table[static_cast<size_t>(k)] = entry;
    }
    return count;
}

int distinctColors(const tinyxml2::XMLElement* element, int maxColor) {
    if (!element) return 0;
    // Indexed by letter value, hence the second bound in the test below: a maxColor above 13
    // cannot lead outside the array.
    bool seen[kFixedColor + 1] = {};
    int n = 0;
    forEachScannedLetter(element, [&](int v) {
        if (v > 0 && v <= maxColor && v <= kFixedColor && !seen[v]) {
            seen[v] = true;
            ++n;
        }
    });
    return n;
}

}  // namespace levelfile
