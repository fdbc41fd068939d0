// The stored-settings file: whatever decodes must be exactly the bytes the writer gives for it.
// The input is tried as it is and, so that mutations reach the entries behind the checksum,
// as a body with its checksum line added.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SettingsFormat.h"

namespace {

void decodeAndCompare(std::string_view bytes) {
    if (auto values = eng::decodeSettings(bytes)) {
        if (eng::encodeSettings(*values) != bytes) {
            std::fprintf(stderr, "a settings file other than the writer's was accepted\n");
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decodeAndCompare(bytes);
    size_t trailer = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
    std::string body(trailer == std::string_view::npos ? bytes : bytes.substr(0, trailer + 1));
    char line[64];
    std::snprintf(line, sizeof line, "crc32 %08lx %zu\n", crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                                static_cast<uInt>(body.size())),
                  body.size());
    decodeAndCompare(body + line);
    return 0;
}
