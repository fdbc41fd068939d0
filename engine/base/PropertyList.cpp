/*
 * Turns XML property lists into a tree of PlistValue. tinyxml2 parses the text, then a recursive
 * walk converts elements to values, and one bad element anywhere gives up the whole document.
 * Scalars keep their source text and are converted when a getter asks, so the same value can be
 * read as text, number or boolean.
 */
#include "engine/base/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <tinyxml2.h>

#include "engine/base/FileNumber.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// operator[] returns a reference, so a missing key needs an object that outlives the call. Looking
// up a key in this value gives the same value again, so chained lookups need no check in between.
const PlistValue kNone;

std::optional<PlistValue> parseValue(const tinyxml2::XMLElement* e, int depth) {
    // The root has depth 0, so a value 64 levels below it still parses and one at 65 fails the
    // document. This bounds the recursion and its stack.
    if (depth > 64) return std::nullopt;  // hostile nesting
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    using T = PlistValue::Type;
    if (!std::strcmp(name, "string")) return PlistValue::makeString(text);
    if (!std::strcmp(name, "integer")) return PlistValue::makeString(text, T::integer);
    if (!std::strcmp(name, "real")) return PlistValue::makeString(text, T::real);
    if (!std::strcmp(name, "true")) return PlistValue::makeString("1", T::boolean);
    if (!std::strcmp(name, "false")) return PlistValue::makeString("0", T::boolean);
    if (!std::strcmp(name, "array")) {
        std::vector<PlistValue> items;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto v = parseValue(c, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return PlistValue::makeArray(std::move(items));
    }
    if (!std::strcmp(name, "dict")) {
        std::map<std::string, PlistValue> items;
        // Children come in pairs of key and value: the body steps from the key to its value, the
        // loop header on to the next key. A key without a value, or a value without a key, rejects
        // the document.
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::strcmp(c->Name(), "key")) return std::nullopt;
            std::string key = c->GetText() ? c->GetText() : "";
            c = c->NextSiblingElement();
            if (!c) return std::nullopt;
            auto v = parseValue(c, depth + 1);
            if (!v) return std::nullopt;
            // A key that occurs twice keeps its last value.
            items[key] = std::move(*v);
        }
        return PlistValue::makeDict(std::move(items));
    }
    return std::nullopt;
}

}  // namespace

std::string PlistValue::asString() const { return m_text; }

double PlistValue::asNumber(double fallback) const {
    // Arrays and dictionaries hold no text, so they give the fallback too.
    if (m_type == Type::none || m_text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(m_text.c_str(), &end);
    // strtod stops at the first character it cannot use: "12px" gives 12, while "px" leaves end at
    // the start and gives the fallback.
    return end == m_text.c_str() ? fallback : v;
}

int PlistValue::asInt(int lo, int hi, int fallback, std::string_view what) const {
    return fileNumber(asNumber(fallback), lo, hi, fallback, what);
}

int PlistValue::asInt(int fallback) const {
    return asInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), fallback, "property list integer");
}

bool PlistValue::asBool(bool fallback) const {
    if (m_type == Type::none) return fallback;
    if (m_text == "true") return true;
    if (m_text == "false") return false;
    // Other text is read as a number, so "2" is true and "0" is false; text that is no number
    // gives the fallback back.
    return asNumber(fallback ? 1 : 0) != 0;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    auto it = m_dict.find(key);
    return it == m_dict.end() ? kNone : it->second;
}

PlistValue PlistValue::makeString(std::string s, Type t) {
    PlistValue v;
    v.m_type = t;
    v.m_text = std::move(s);
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue v;
    v.m_type = Type::array;
    v.m_array = std::move(items);
    return v;
}

PlistValue PlistValue::makeDict(std::map<std::string, PlistValue> items) {
    PlistValue v;
    v.m_type = Type::dict;
    v.m_dict = std::move(items);
    return v;
}

std::optional<PlistValue> parsePlist(const std::string& xml, const std::string& origin) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("cannot parse property list %s: %s", origin.c_str(), doc.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional: a document whose root is itself a value element is parsed
    // from there.
    if (root && !std::strcmp(root->Name(), "plist")) root = root->FirstChildElement();
    std::optional<PlistValue> value = root ? parseValue(root, 0) : std::nullopt;
    if (!value) log("malformed property list %s", origin.c_str());
    return value;
}

std::optional<PlistValue> loadPlist(const std::string& name) {
    auto text = Files::instance().read(name, readlimit::kDocument);
    if (!text) return std::nullopt;
    return parsePlist(*text, name);
}

}  // namespace eng
