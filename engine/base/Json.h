// JSON values for the animation files, parsed by nlohmann-json: objects (keys in file order),
// arrays, strings (with \uXXXX escapes), numbers, true, false, null.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class JsonValue {
 public:
    enum class Type { null, boolean, number, string, array, object };

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::null; }
    bool isObject() const { return m_type == Type::object; }
    bool isArray() const { return m_type == Type::array; }
    bool isNumber() const { return m_type == Type::number; }
    bool isString() const { return m_type == Type::string; }

    double asNumber(double fallback = 0) const { return m_type == Type::number ? m_number : fallback; }
    float asFloat(float fallback = 0) const { return static_cast<float>(asNumber(fallback)); }
    bool asBool(bool fallback = false) const { return m_type == Type::boolean ? m_number != 0 : fallback; }
    const std::string& asString() const { return m_string; }

    // Arrays: the items; objects: the values in file order.
    const std::vector<JsonValue>& items() const { return m_items; }
    const std::vector<std::string>& keys() const { return m_keys; }
    size_t size() const { return m_items.size(); }
    // A missing key or index yields null.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    bool has(const std::string& key) const;

 private:
    friend class JsonParser;
    Type m_type = Type::null;
    double m_number = 0;
    std::string m_string;
    std::vector<std::string> m_keys;  // objects
    std::vector<JsonValue> m_items;
};

// The document's value, or none (logged with `origin` and the byte offset) when it is not JSON.
std::optional<JsonValue> parseJson(const std::string& text, const std::string& origin);
// Reads a JSON file through the resource lookup.
std::optional<JsonValue> loadJson(const std::string& name);

}  // namespace eng
