/*
 * Turns JSON text into a tree of JsonValue. loadJson() fetches the text, parseJson() parses it
 * under a depth limit, and the converter copies the library's tree node by node. An object's keys
 * and items sit in two parallel lists, so both must grow together. Failures are logged and come
 * back as null.
 */
#include "engine/base/Json.h"

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

// A missing key gives a shared empty value, so lookups can be chained: with "a" absent,
// v["a"]["b"] gives that empty value too. Values other than objects have no keys and end up there
// as well.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue none;
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key) return m_items[i];
    return none;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    static const JsonValue none;
    // The type test matters because objects keep their values in m_items too; without it they
    // could be read by position.
    return m_type == Type::array && index < m_items.size() ? m_items[index] : none;
}

bool JsonValue::has(const std::string& key) const {
    for (const auto& k : m_keys)
        if (k == key) return true;
    return false;
}

// Parsing is nlohmann's; this turns its tree into ours (objects keep file order).
class JsonParser {
 public:
    // Recurses once per nesting level, so it relies on the depth limit in parseJson(). A JSON null
    // matches no branch and stays a default value.
    static JsonValue convert(const nlohmann::ordered_json& j) {
        JsonValue v;
        if (j.is_boolean()) {
            v.m_type = JsonValue::Type::boolean;
            v.m_number = j.get<bool>() ? 1 : 0;
        } else if (j.is_number()) {
            v.m_type = JsonValue::Type::number;
            // Integers become doubles too, exact up to 2^53.
            v.m_number = j.get<double>();
        } else if (j.is_string()) {
            v.m_type = JsonValue::Type::string;
            v.m_string = j.get<std::string>();
        } else if (j.is_array()) {
            v.m_type = JsonValue::Type::array;
            for (const auto& item : j) v.m_items.push_back(convert(item));
        } else if (j.is_object()) {
            v.m_type = JsonValue::Type::object;
            for (auto it = j.begin(); it != j.end(); ++it) {
                v.m_keys.push_back(it.key());
                v.m_items.push_back(convert(it.value()));
            }
        }
        return v;
    }
};

std::optional<JsonValue> parseJson(const std::string& text, const std::string& origin) {
    // Animation files are shallow; a deeper document is refused rather than walked.
    constexpr int kMaxDepth = 64;
    int depth = 0;
    bool tooDeep = false;
    // Returning false drops a value but does not stop the parser, so the flag remembers that the
    // limit was passed and refuses whatever follows.
    nlohmann::ordered_json::parser_callback_t guard = [&](int d, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        depth = d;
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, guard, false);
    if (tooDeep || j.is_discarded()) {
        log("not JSON: %s%s", origin.c_str(), tooDeep ? " (nested too deep)" : "");
        return std::nullopt;
    }
    return JsonParser::convert(j);
}

std::optional<JsonValue> loadJson(const std::string& name) {
    // read() logs its own failures. An empty file is not one of them: its text goes on to the
    // parser, which rejects it.
    auto text = Files::instance().read(name, readlimit::kDocument);
    if (!text) return std::nullopt;
    return parseJson(*text, name);
}

}  // namespace eng
