// Property lists (XML plist): dictionaries, arrays, strings, numbers, booleans.
// Used for the text tables, frame lists of sprite sheets and particle files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
 public:
    enum class Type { none, string, integer, real, boolean, array, dict };

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::dict; }

    // Numbers convert to each other; strings holding numbers convert too.
    std::string asString() const;
    double asNumber(double fallback = 0) const;
    // Through the checked conversion (engine/base/FileNumber.h): NaN and out-of-range values are logged.
    int asInt(int lo, int hi, int fallback, std::string_view what) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;

    const std::vector<PlistValue>& array() const { return m_array; }
    const std::map<std::string, PlistValue>& dict() const { return m_dict; }
    // A missing key yields a value of type none.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_dict.count(key) > 0; }

    static PlistValue makeString(std::string s, Type t = Type::string);
    static PlistValue makeArray(std::vector<PlistValue> items);
    static PlistValue makeDict(std::map<std::string, PlistValue> items);

 private:
    Type m_type = Type::none;
    std::string m_text;
    std::vector<PlistValue> m_array;
    std::map<std::string, PlistValue> m_dict;
};

// The root value of a plist document, or none (logged with `origin`) when it cannot be parsed.
std::optional<PlistValue> parsePlist(const std::string& xml, const std::string& origin);
// Reads a plist file through the resource lookup.
std::optional<PlistValue> loadPlist(const std::string& name);

}  // namespace eng
