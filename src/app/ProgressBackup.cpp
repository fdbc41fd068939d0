/*
 * Turns the stored settings into a file or a pasteable text code, and checks either one when it
 * comes back. On the way out the file is compressed, written in base64 and given a prefix. On the
 * way in, checkCode undoes those steps in reverse and hands the result to checkFile, so a code
 * passes the same checks as a file. A failed check ends the work at once with a reason and no
 * file, and neither check writes to the store.
 */
#include "app/ProgressBackup.h"

#include <zlib.h>

#include <array>
#include <variant>

#include "app/StoredKeys.h"
#include "engine/base/SettingsFormat.h"
#include "engine/base/SettingsStore.h"

namespace backup {
namespace {

constexpr std::string_view kCodeStart = "RW1-";
constexpr size_t kMostFileBytes = size_t{1} << 20;  // far above any real progress
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// New bytes enter at the low end of `bits`, and a digit leaves for every six bits held; bits
// already written stay above and are masked off. Two or four bits left at the end are filled up
// with zeros, and no "=" is added: the byte 0x41 gives 010000 and 01 0000, both 16, so "QQ".
std::string base64(std::string_view bytes) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) out += kDigits[(bits >> (count -= 6)) & 63];
    }
    if (count > 0) out += kDigits[(bits << (6 - count)) & 63];
    return out;
}

std::optional<std::string> unbase64(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) out += static_cast<char>((bits >> (count -= 8)) & 255);
    }
    // Fewer than eight bits left over are dropped: "QQ" holds 12 bits, which is one byte and four
    // of filling.
    return out;
}

std::string deflated(std::string_view bytes) {
    // The bound covers the worst case, input that does not shrink; compress2 then replaces `size`
    // with the length really used.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// Null when the bytes are not one whole zlib stream of at most kMostFileBytes.
std::optional<std::string> inflated(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::array<char, 16384> buffer;
    int result = Z_OK;
    // The size is tested before each chunk, so a short code that expands enormously stops at most
    // 16384 bytes past the limit.
    while (result == Z_OK && out.size() <= kMostFileBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    bool whole = result == Z_STREAM_END && stream.avail_in == 0 && out.size() <= kMostFileBytes;
    inflateEnd(&stream);
    return whole ? std::optional(out) : std::nullopt;
}

Checked refused(const std::string& why) { return {std::nullopt, "This backup is damaged (" + why + "); nothing was changed."}; }

}  // namespace

std::string currentFile() { return eng::encodeSettings(eng::SettingsStore::instance().values()); }

std::string codeOf(std::string_view file) { return std::string(kCodeStart) + base64(deflated(file)); }

Checked checkFile(std::string_view bytes) {
    if (bytes.size() > kMostFileBytes) return refused("too large");
    std::string why;
    auto values = eng::decodeSettings(bytes, &why);
    if (!values) return refused(why);
    for (const auto& [key, value] : *values) {
        auto range = keys::rangeOf(key);
        // A key without a range, such as "musicOn", is accepted whatever value it holds.
        if (!range) continue;
        if (!std::holds_alternative<int>(value)) return refused("\"" + key + "\" is not a number");
        int number = std::get<int>(value);
        if (number < range->low || number > range->high)
            return refused("\"" + key + "\" holds " + std::to_string(number) + ", outside " +
                           std::to_string(range->low) + " to " + std::to_string(range->high));
    }
    return {std::string(bytes), {}};
}

Checked checkCode(std::string_view text) {
    std::string code;
    // Blanks go before the prefix is compared, so a code broken across lines is recognised even
    // when the break falls inside "RW1-".
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') code += c;
    if (code.substr(0, kCodeStart.size()) != kCodeStart) return refused("not a Reefwright progress code");
    auto packed = unbase64(std::string_view(code).substr(kCodeStart.size()));
    if (!packed) return refused("a letter that no code has");
    auto file = inflated(*packed);
    if (!file) return refused("incomplete code");
    return checkFile(*file);
}

}  // namespace backup
