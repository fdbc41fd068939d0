/*
 * Parses JSON text into a tree of JsonValue by recursive descent, and looks up members of that
 * tree. parseJson runs one JsonParser over the whole text; value() calls itself for nested items,
 * and the parsing steps share the read position. The first failure travels straight up to
 * parseJson, which logs the position and drops the partial tree.
 */
#include "engine/io/Json.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

// A missing key, or a value that is not an object, yields a shared null value, so lookups can be
// chained without checks. With duplicate keys the first one wins.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue none;
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key) return m_items[i];
    return none;
}

// The type test matters because objects keep their values in m_items too; without it an index
// would reach into an object's members.
const JsonValue& JsonValue::operator[](size_t index) const {
    static const JsonValue none;
    return m_type == Type::array && index < m_items.size() ? m_items[index] : none;
}

// Tells a key whose value is null from an absent one, which operator[] cannot.
bool JsonValue::has(const std::string& key) const {
    for (const auto& k : m_keys)
        if (k == key) return true;
    return false;
}

class JsonParser {
 public:
    explicit JsonParser(const std::string& text) : s(text) {}

    bool document(JsonValue& out) {
        if (!value(out, 0)) return false;
        space();
        return at == s.size();
    }
    // Read position in bytes; after a failure it tells parseJson roughly where the text went
    // wrong.
    size_t at = 0;

 private:
    // Bounds the recursion of value(), so deeply nested input fails instead of exhausting the
    // stack.
    static constexpr int kMaxDepth = 64;

    void space() {
        while (at < s.size() && std::strchr(" \t\r\n", s[at]) && s[at]) ++at;
    }
    bool close() {
        ++at;
        return true;
    }
    // Advances only on a match, so the caller can try one word after another at the same position.
    bool literal(const char* word) {
        size_t n = std::strlen(word);
        if (s.compare(at, n, word) != 0) return false;
        at += n;
        return true;
    }
    // Example: 0xe9 takes the two-byte branch and becomes 0xc3 0xa9, the top bits in the first
    // byte and the low six in the second.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    bool hex4(unsigned& code) {
        if (at + 4 > s.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s[at++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        return true;
    }
    bool string(std::string& out) {
        if (at >= s.size() || s[at] != '"') return false;
        ++at;
        while (at < s.size()) {
            char c = s[at++];
            if (c == '"') return true;
            // Raw control characters must be escaped. The cast keeps UTF-8 bytes from 0x80 up from
            // counting as negative where char is signed, which would reject them here.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= s.size()) return false;
            char e = s[at++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) return false;
                    if (code >= 0xd800 && code < 0xdc00 && s.compare(at, 2, "\\u") == 0) {
                        at += 2;
                        unsigned low = 0;
                        if (!hex4(low) || low < 0xdc00 || low >= 0xe000) return false;
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    // Expects a freshly made `out` and skips the space before the value; the space after it is
    // left to the caller.
    bool value(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return false;
        space();
        if (at >= s.size()) return false;
        char c = s[at];
        if (c == '{') {
            out.m_type = JsonValue::Type::object;
            ++at;
            space();
            if (at < s.size() && s[at] == '}') return close();
            // After a comma the loop demands another key, so a trailing comma as in {"a":1,}
            // fails.
            for (;;) {
                space();
                std::string key;
                if (!string(key)) return false;
                space();
                if (at >= s.size() || s[at++] != ':') return false;
                JsonValue item;
                if (!value(item, depth + 1)) return false;
                // Keys and items grow together, since lookups use a key's index to find its item.
                out.m_keys.push_back(std::move(key));
                out.m_items.push_back(std::move(item));
                space();
                if (at >= s.size()) return false;
                if (s[at] == ',') { ++at; continue; }
                if (s[at] == '}') return close();
                return false;
            }
        }
        if (c == '[') {
            out.m_type = JsonValue::Type::array;
            ++at;
            space();
            if (at < s.size() && s[at] == ']') return close();
            for (;;) {
                JsonValue item;
                if (!value(item, depth + 1)) return false;
                out.m_items.push_back(std::move(item));
                space();
                if (at >= s.size()) return false;
                if (s[at] == ',') { ++at; continue; }
                if (s[at] == ']') return close();
                return false;
            }
        }
        if (c == '"') {
            out.m_type = JsonValue::Type::string;
            return string(out.m_string);
        }
        // Nothing is set for null: a new JsonValue already stands for it.
        if (literal("null")) return true;
        bool yes = literal("true");
        if (yes || literal("false")) {
            out.m_type = JsonValue::Type::boolean;
            out.m_number = yes ? 1 : 0;
            return true;
        }
        // strtod finds the end of the number itself; the test on the first character turns away
        // forms such as +1 and .5, which it would accept.
        if (c == '-' || (c >= '0' && c <= '9')) {
            const char* begin = s.c_str() + at;
            char* end = nullptr;
            double v = std::strtod(begin, &end);
            if (end == begin) return false;
            at += static_cast<size_t>(end - begin);
            out.m_type = JsonValue::Type::number;
            out.m_number = v;
            return true;
        }
        return false;
    }

    // Only a reference, so the text must outlive the parser.
    const std::string& s;
};

std::optional<JsonValue> parseJson(const std::string& text, const std::string& origin) {
    JsonParser parser(text);
    JsonValue root;
    if (!parser.document(root)) {
        log("not JSON: %s (near byte %zu)", origin.c_str(), parser.at);
        return std::nullopt;
    }
    return root;
}

// An empty result means either that the file could not be read or that it is not JSON.
std::optional<JsonValue> loadJson(const std::string& name) {
    auto text = Files::instance().read(name);
    if (!text) return std::nullopt;
    return parseJson(*text, name);
}

}  // namespace eng
