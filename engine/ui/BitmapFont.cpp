/*
 * Reads bitmap fonts from their text form and answers glyph, kerning and page lookups. load()
 * finds the file, has parse() build the font without pictures, then passes each page's texture to
 * setPage(), which drops glyphs that do not fit it. Finished fonts are shared through a map in the
 * stage's caches, so Stage::reset() forgets them as well. decodeUtf8() turns text into the code
 * points by which glyphs are looked up.
 */
#include "engine/ui/BitmapFont.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/FileNumber.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Page ids run from 0 to 63; the limit also bounds how far a page line can grow the file list.
constexpr int kMaxPages = 64;

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    // The first word becomes the tag and the rest is split at '='. The line `page id=0 file="a
    // b.png"` gives tag "page", id "0" and file "a b.png", the quotes letting a value hold spaces.
    // When a key is repeated, the last value wins.
    std::map<std::string, std::string> out;
    size_t i = 0, n = line.size();
    auto skipSpace = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(start, i - start);
    while (i < n) {
        skipSpace();
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without '=' is skipped; the scan goes on from the space after it.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // A quote left open takes the rest of the line. The index then ends at n + 1, which is
            // why the loops test i < n.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

constexpr float kMaxPixels = 16384;  // page coordinates and glyph metrics
constexpr int kMaxCode = 0x10ffff;

// The value as written ("nan" and "inf" included), or the fallback when there is no number.
double raw(const std::map<std::string, std::string>& f, const char* key, double fallback) {
    auto it = f.find(key);
    if (it == f.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    // strtod stops at the first character that does not fit, so "12px" reads as 12, while text
    // with no leading number leaves end at the start and gives the fallback.
    return end == it->second.c_str() ? fallback : v;
}

// Reads the fields of one line into their ranges; out-of-range values are logged with the font's name.
struct LineReader {
    // These are references, so a reader is valid for just the line it was made for: parse()
    // refills the tag and the map on the next one.
    const std::map<std::string, std::string>& f;
    const std::string& origin;
    const std::string& tag;

    std::string what(const char* key) const { return "bitmap font " + origin + ": " + tag + " " + key; }
    float size(const char* key, float fallback = 0) const {
        return fileNumber(raw(f, key, fallback), -kMaxPixels, kMaxPixels, fallback, what(key));
    }
    int integer(const char* key, int lo, int hi, int fallback) const {
        return fileNumber(raw(f, key, fallback), lo, hi, fallback, what(key));
    }
};

// A type of its own, since the stage's cache set is asked for its entries by type.
struct FontCache {
    std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
};

// Fetched anew on each call, because a stage reset or clearCache() drops the map and a kept
// reference would dangle.
std::map<std::string, std::shared_ptr<const BitmapFont>>& cache() {
    return Stage::instance().caches().get<FontCache>().fonts;
}

}  // namespace

// The lead byte's high bits tell how many bytes follow, and each of those adds six bits. For C3
// A9, C3 >> 5 is 6, so one byte follows: the code starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t code = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        // The last byte of the sequence must exist, so a character cut off at the end of the text
        // counts as malformed.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra < 0 ? 0 : extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((d >> 6) != 2) ok = false;
            code = (code << 6) | (d & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Steps over one byte only, so a valid character after a broken lead byte survives: C3
            // followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Takes the lines in whatever order they come and checks at the end that the needed ones were
// there; unknown tags are ignored. A bad common or page line rejects the whole font, whereas a bad
// char or kerning line is left out.
std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& origin,
                                              std::vector<std::string>* pageFiles) {
    auto font = std::make_shared<BitmapFont>();
    font->m_origin = origin;
    std::vector<std::string> files;
    bool common = false;
    std::istringstream lines(text);
    std::string line, tag;
    while (std::getline(lines, line)) {
        auto f = fields(line, tag);
        LineReader in{f, origin, tag};
        if (tag == "common") {
            common = true;
            // Tests the values as written, before size() applies its range, so that "nan" or "inf"
            // rejects the font.
            if (!std::isfinite(raw(f, "lineHeight", 0)) || !std::isfinite(raw(f, "base", 0))) {
                log("bitmap font %s: line height or base is not a finite number", origin.c_str());
                return nullptr;
            }
            font->m_lineHeight = in.size("lineHeight");
            font->m_base = in.size("base");
        } else if (tag == "page") {
            // The fallback of -1 tells a missing id apart from page 0.
            int id = in.integer("id", -1, kMaxPages, -1);
            if (id < 0 || id >= kMaxPages || f["file"].empty()) {
                log("bitmap font %s: bad page line", origin.c_str());
                return nullptr;
            }
            // Ids may come in any order or leave gaps. A lone page with id 2 makes a list of
            // three, whose first two names stay empty and are skipped by load().
            if (files.size() <= static_cast<size_t>(id)) files.resize(static_cast<size_t>(id) + 1);
            files[static_cast<size_t>(id)] = f["file"];
        } else if (tag == "char") {
            BitmapGlyph g;
            g.rect = {in.size("x"), in.size("y"), in.size("width"), in.size("height")};
            g.offset = {in.size("xoffset"), in.size("yoffset")};
            g.advance = in.size("xadvance");
            g.page = in.integer("page", 0, kMaxPages, 0);
            int id = in.integer("id", -1, kMaxCode, -1);
            if (id < 0 || g.rect.size.width < 0 || g.rect.size.height < 0) continue;
            font->m_glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            int first = in.integer("first", -1, kMaxCode, -1), second = in.integer("second", -1, kMaxCode, -1);
            if (first < 0 || second < 0) continue;
            font->m_kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = in.size("amount");
        }
    }
    if (!common || font->m_lineHeight <= 0 || files.empty() || font->m_glyphs.empty()) {
        log("bitmap font %s: no line height, pages or glyphs", origin.c_str());
        return nullptr;
    }
    // The pages start out null, one slot per listed id, and are filled through setPage().
    font->m_pages.resize(files.size());
    if (pageFiles) *pageFiles = files;
    return font;
}

// Needs the glyphs already parsed, as it checks those of this page against the picture's size. In
// a picture 256 pixels wide, a glyph at x 250 with width 10 ends at 260 and is dropped.
void BitmapFont::setPage(int index, Texture* texture) {
    if (index < 0 || index >= pageCount()) return;
    m_pages[static_cast<size_t>(index)].reset(texture);
    // Without a picture there is no size to check against, so the glyphs stay and page() returns
    // null for them.
    if (!texture) return;
    // Drop the glyphs that do not lie inside their picture: they would read outside it.
    for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
        const BitmapGlyph& g = it->second;
        bool inside = g.rect.minX() >= 0 && g.rect.minY() >= 0 && g.rect.maxX() <= texture->getPixelsWide() &&
                      g.rect.maxY() <= texture->getPixelsHigh();
        if (g.page == index && !inside) {
            log("bitmap font %s: glyph %u lies outside its page", m_origin.c_str(), static_cast<unsigned>(it->first));
            it = m_glyphs.erase(it);
        } else {
            ++it;
        }
    }
}

// The cache is keyed by the resolved path, so different names for one file share a font. A font
// that fails to parse is not cached and is read again on the next call; one with a missing page is
// cached all the same.
std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& file) {
    std::string path = Files::instance().fullPath(file);
    if (path.empty()) return nullptr;
    if (auto it = cache().find(path); it != cache().end()) return it->second;
    auto text = Files::instance().read(file, readlimit::kDocument);
    if (!text) return nullptr;
    std::vector<std::string> pages;
    auto font = parse(*text, file, &pages);
    if (!font) return nullptr;
    // Built from the name asked for, not the resolved path, so pages go through the normal file
    // lookup: "fonts/a.fnt" with page "a.png" loads "fonts/a.png".
    std::string folder = std::filesystem::path(file).parent_path().string();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].empty()) continue;
        std::string name = folder.empty() ? pages[i] : folder + "/" + pages[i];
        Texture* texture = Stage::instance().textures().addImage(name);
        if (!texture) log("bitmap font %s: missing page %s", file.c_str(), name.c_str());
        font->setPage(static_cast<int>(i), texture);
    }
    // Stored once its pages are set; from here on it is handed out as const.
    cache()[path] = font;
    return font;
}

// Fonts still held elsewhere live on through their shared pointers; the next load() reads the file
// again.
void BitmapFont::clearCache() { Stage::instance().caches().drop<FontCache>(); }

// The pointer leads into the font's own map, so it must not outlive the font.
const BitmapGlyph* BitmapFont::glyph(char32_t code) const {
    auto it = m_glyphs.find(code);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

// The order of the pair matters: an amount given for A then V does not apply to V then A.
float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = m_kerning.find({first, second});
    return it == m_kerning.end() ? 0 : it->second;
}

// A glyph may name a page the font does not have, so the index is checked here and gives null.
Texture* BitmapFont::page(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace eng
