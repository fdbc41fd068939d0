/*
 * Encodes a map of booleans and integers as text lines closed by a checksum line, and decodes only
 * text in that exact form. Decoding splits off the last line, compares it with a trailer computed
 * afresh from the rest, then parses the entries in turn. Both directions use the same trailer
 * function, so one comparison covers the checksum, the byte count and their spelling.
 */
#include "engine/base/SettingsFormat.h"

#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace eng {
namespace {

constexpr std::string_view kHeader = "reefwright-settings 1\n";
constexpr std::string_view kTrailerStart = "crc32 ";

// The inner call with a null pointer yields zlib's starting value for a checksum.
uint32_t crcOf(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string trailerFor(std::string_view body) {
    char line[64];
    std::snprintf(line, sizeof line, "crc32 %08x %zu\n", static_cast<unsigned>(crcOf(body)), body.size());
    return line;
}

// Only the spelling encodeSettings writes: no sign on lengths, no leading zeros, no "+" or "-0".
template <typename T>
bool parseCanonical(std::string_view text, T& out) {
    // Writing the number back and comparing the texts rejects other spellings: "007" parses as 7
    // but is written as "7".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::to_string(out) == text;
}

bool fail(std::string* whyNot, std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
}

std::optional<SettingsMap> reject(std::string* whyNot, std::string why) {
    fail(whyNot, std::move(why));
    return std::nullopt;
}

bool parseBody(std::string_view body, SettingsMap& out, std::string* whyNot) {
    if (body.substr(0, kHeader.size()) != kHeader) return fail(whyNot, "unknown header");
    size_t pos = kHeader.size();
    while (pos < body.size()) {
        std::string where = "bad entry at byte " + std::to_string(pos);
        char type = body[pos];
        if ((type != 'b' && type != 'i') || pos + 1 >= body.size() || body[pos + 1] != ' ')
            return fail(whyNot, where);
        size_t colon = body.find(':', pos + 2);
        size_t length = 0;
        // The order of the tests matters: without a colon the subtractions would mean nothing. The
        // length is held against the bytes left after the colon, so a huge one cannot overflow the
        // sum in valueStart.
        if (colon == std::string_view::npos || !parseCanonical(body.substr(pos + 2, colon - pos - 2), length) ||
            length > body.size() - colon - 1)
            return fail(whyNot, where);
        std::string key(body.substr(colon + 1, length));
        size_t valueStart = colon + 1 + length;
        // The search starts behind the key, so a line break inside the key does not end the entry.
        // In "i 8:PointOut 2" the colon is at 3, the key at 4 to 11, valueStart is 12 and the text
        // begins at 13.
        size_t lineEnd = body.find('\n', valueStart);
        if (valueStart >= body.size() || body[valueStart] != ' ' || lineEnd == std::string_view::npos)
            return fail(whyNot, where);
        std::string_view text = body.substr(valueStart + 1, lineEnd - valueStart - 1);
        SettingsValue value;
        if (type == 'b') {
            if (text != "0" && text != "1") return fail(whyNot, where);
            value = text == "1";
        } else {
            int number = 0;
            if (!parseCanonical(text, number)) return fail(whyNot, where);
            value = number;
        }
        // encodeSettings writes the keys in the map's order, so any other order is damage.
        if (!out.empty() && out.rbegin()->first == key) return fail(whyNot, "duplicate key at byte " + std::to_string(pos));
        if (!out.empty() && out.rbegin()->first > key) return fail(whyNot, "key out of order at byte " + std::to_string(pos));
        // The checks above proved that the key belongs last, so the hint at end() spares a search
        // of the map.
        out.emplace_hint(out.end(), std::move(key), value);
        pos = lineEnd + 1;
    }
    return true;
}

}  // namespace

std::string encodeSettings(const SettingsMap& values) {
    std::string body(kHeader);
    for (const auto& [key, value] : values) {
        bool isBool = std::holds_alternative<bool>(value);
        body += isBool ? "b " : "i ";
        body += std::to_string(key.size());
        body += ':';
        body += key;
        body += ' ';
        body += isBool ? (std::get<bool>(value) ? "1" : "0") : std::to_string(std::get<int>(value));
        body += '\n';
    }
    return body + trailerFor(body);
}

std::optional<SettingsMap> decodeSettings(std::string_view bytes, std::string* whyNot) {
    if (bytes.empty()) return reject(whyNot, "empty");
    if (bytes.back() != '\n') return reject(whyNot, "truncated");
    // The trailer is the last line; a key may hold line breaks, but only before it.
    size_t lastBreak = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
    if (lastBreak == std::string_view::npos) return reject(whyNot, "no checksum line");
    // The body keeps its closing line break, since the checksum and the count cover it.
    std::string_view body = bytes.substr(0, lastBreak + 1);
    std::string_view trailer = bytes.substr(lastBreak + 1);
    if (trailer.substr(0, kTrailerStart.size()) != kTrailerStart)
        return reject(whyNot, "no checksum line");
    if (trailer != trailerFor(body)) return reject(whyNot, "checksum mismatch");
    // A matching checksum shows that the bytes are unchanged, not that they follow the format, so
    // the entries are still checked one by one.
    SettingsMap values;
    if (!parseBody(body, values, whyNot)) return std::nullopt;
    return values;
}

}  // namespace eng
