// The stored-settings file: one text line per value and a checksum line, so that any damage
// (truncation, flipped bits, foreign bytes, zero length) is detected when the file is read.
//
//   reefwright-settings 1
//   i 8:PointOut 2
//   b 9:firstTime 0
//   crc32 1af61b00 53
//
// Keys are length-prefixed, so every byte (spaces, line breaks, NUL) is safe in them. The last
// line holds the CRC-32 (zlib) and the byte count of everything before it. Keys are sorted
// (byte order); a file with its keys in another order is not one encodeSettings wrote.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using SettingsValue = std::variant<bool, int>;
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

std::string encodeSettings(const SettingsMap& values);

// Null unless the bytes are exactly what encodeSettings writes; *whyNot then says what is wrong.
std::optional<SettingsMap> decodeSettings(std::string_view bytes, std::string* whyNot = nullptr);

}  // namespace eng
