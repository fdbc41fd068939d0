#include "engine/render/Text.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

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

}  // namespace

void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
    current() = rasterizer ? std::move(rasterizer) : std::make_unique<NoText>();
}

TextRasterizer& textRasterizer() { return *current(); }

Texture* createTextTexture(const std::string& utf8, const TextStyle& style) {
    TextPicture picture;
    if (!textRasterizer().rasterize(utf8, style, picture) || picture.image.empty()) return nullptr;
    return new Texture("text:" + utf8, picture.image.width, picture.image.height, std::move(picture.image.rgba));
}

}  // namespace eng
