/*
 * Turns styled text into textures through one replaceable backend. cachedText() looks a text up by
 * a key made of its style and characters, and TextCache calls the backend on a miss. measureText()
 * asks the backend first and falls back to the same cache, while createTextTexture() goes round
 * it. Backend and cache are process-wide, and setTextRasterizer() renews both together.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

uint32_t packed(Color4B c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

class NoText : public TextRasterizer {
 public:
    bool rasterize(const std::string&, const TextStyle&, TextPicture& out) override {
        if (!m_told) log("text: no text backend, labels stay empty");
        m_told = true;
        out = {};
        return false;
    }

 private:
    bool m_told = false;
};

std::unique_ptr<TextRasterizer>& current() {
    static auto* r = new std::unique_ptr<TextRasterizer>(std::make_unique<NoText>());  // lives to the end
    return *r;
}

// Every field of the style that changes the picture, and the text.
std::string keyOf(const std::string& utf8, const TextStyle& s) {
    char fields[200];
    // %a writes floats exactly, so sizes that differ in the last bit get separate keys. The text
    // goes last, after a fixed number of fields.
    std::snprintf(fields, sizeof fields, "%a %d %08x %08x %d %08x %a %a %a %d|", s.size, s.outlineWidth,
                  packed(s.color), packed(s.outlineColor), s.shadow, packed(s.shadowColor), s.shadowOffset.x,
                  s.shadowOffset.y, s.wrapWidth, static_cast<int>(s.align));
    return s.fontFile + '|' + fields + utf8;
}

class TextCache {
 public:
    const CachedText* find(const std::string& utf8, const TextStyle& style) {
        std::string key = keyOf(utf8, style);
        auto it = m_texts.find(key);
        if (it == m_texts.end()) {
            // Sweeping before the insertion keeps the new entry, which no label holds yet, from
            // being dropped at once.
            if (m_texts.size() >= m_sweepAt) sweep();
            it = m_texts.emplace(std::move(key), rasterize(utf8, style)).first;
        }
        // The entry's address holds until a sweep or a new backend removes it. A text that failed
        // stays as an entry without a texture and is not tried again before that.
        return it->second.texture ? &it->second : nullptr;
    }
    void clear() { m_texts.clear(); }
    int rasterized = 0;

 private:
    CachedText rasterize(const std::string& utf8, const TextStyle& style) {
        ++rasterized;
        CachedText out;
        TextPicture picture;
        if (!textRasterizer().rasterize(utf8, style, picture) || picture.image.empty()) return out;
        auto* texture = new Texture("text:" + utf8, picture.image.width, picture.image.height,
                                    std::move(picture.image.rgba));
        out.texture.reset(texture);
        // Gives up the creator's reference, leaving the cache's as the only one; sweep() relies on
        // that count of 1.
        texture->release();
        out.textRect = picture.textRect;
        return out;
    }
    // Drops the pictures only the cache holds, and the texts that could not be set.
    void sweep() {
        std::erase_if(m_texts, [](const auto& t) { return !t.second.texture || t.second.texture->referenceCount() == 1; });
        // With 50 entries left the next sweep comes at 100, with 10 left at 64, so a large set in
        // use is not scanned on each miss.
        m_sweepAt = std::max<size_t>(kSweepAt, m_texts.size() * 2);
    }
    static constexpr size_t kSweepAt = 64;
    std::unordered_map<std::string, CachedText> m_texts;
    size_t m_sweepAt = kSweepAt;
};

TextCache& cache() {
    static auto* c = new TextCache();  // lives to the end, like the backend whose pictures it keeps
    return *c;
}

}  // namespace

void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
    // Goes first, so that the old backend's pictures are dropped before the backend itself.
    cache().clear();
    current() = rasterizer ? std::move(rasterizer) : std::make_unique<NoText>();
}

const CachedText* cachedText(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    return cache().find(utf8, style);
}

Size measureText(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    if (std::optional<Size> size = textRasterizer().measure(utf8, style)) return *size;
    const CachedText* text = cachedText(utf8, style);
    return text ? text->textRect.size : Size{};
}

int textsRasterized() { return cache().rasterized; }

TextRasterizer& textRasterizer() { return *current(); }

Texture* createTextTexture(const std::string& utf8, const TextStyle& style) {
    TextPicture picture;
    if (!textRasterizer().rasterize(utf8, style, picture) || picture.image.empty()) return nullptr;
    return new Texture("text:" + utf8, picture.image.width, picture.image.height, std::move(picture.image.rgba));
}

}  // namespace eng
