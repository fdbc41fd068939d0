/*
 * Turns a packed sheet layout into property-list XML by appending to one string: the frames in the
 * order the layout holds them, then the picture's name and size. Nothing is written to disk here.
 */
#include "tools/assets/FrameList.h"

namespace assets {

namespace {

// Works in a single pass over the input, so the ampersands it adds are not escaped again. Chained
// replacements would need to handle the ampersand first.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The key goes in unescaped, so it must be plain text such as the literals used below; names that
// come from files pass through escaped() instead.
void integerEntry(std::string& out, const char* indent, const char* key, int value) {
    out += indent;
    out += "<key>";
    out += key;
    out += "</key><integer>" + std::to_string(value) + "</integer>\n";
}

}  // namespace

std::string writeFrameList(const SheetLayout& layout, std::string_view textureFileName) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "  <key>frames</key>\n"
        "  <dict>\n";
    for (const FramePlace& f : layout.frames) {
        out += "    <key>" + escaped(f.name) + "</key>\n";
        out += "    <dict>\n";
        integerEntry(out, "      ", "x", f.x);
        integerEntry(out, "      ", "y", f.y);
        integerEntry(out, "      ", "width", f.width);
        integerEntry(out, "      ", "height", f.height);
        out += "    </dict>\n";
    }
    out +=
        "  </dict>\n"
        "  <key>metadata</key>\n"
        "  <dict>\n";
    out += "    <key>textureFileName</key><string>" + escaped(textureFileName) + "</string>\n";
    integerEntry(out, "    ", "width", layout.width);
    integerEntry(out, "    ", "height", layout.height);
    out +=
        "  </dict>\n"
        "</dict>\n"
        "</plist>\n";
    return out;
}

}  // namespace assets
