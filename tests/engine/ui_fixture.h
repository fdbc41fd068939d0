// Shared by the UI, scene-file and animation tests: a stage with the UI test data
// on the search path, a renderer that lists what is drawn, a text backend that
// sets every letter as a box half as wide as the size, and touch helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/base/Files.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/ui/BitmapFont.h"
#include "engine/scene/TextureCache.h"

namespace uitest {

struct Drawn {
    enum Kind { quad, rect, pushClip, popClip } kind;
    eng::Quad shape;  // quads and rects (size, transform, tint)
    eng::Rect clip;   // pushClip
    std::string texture;
    // Design-space box of a quad or rect.
    eng::Rect box() const { return shape.transform.applyToRect({0, 0, shape.size.width, shape.size.height}); }
};

class RecordingRenderer : public eng::Renderer {
 public:
    void beginFrame(eng::Color4B) override { drawn.clear(); }
    void drawQuad(const eng::Quad& q) override {
        drawn.push_back({Drawn::quad, q, {}, q.texture ? q.texture->getKey() : ""});
    }
    void drawRect(const eng::Affine& t, eng::Size s, eng::Color4B c) override {
        eng::Quad q;
        q.transform = t;
        q.size = s;
        q.tint = c;
        drawn.push_back({Drawn::rect, q, {}, ""});
    }
    void pushClip(const eng::Rect& r) override { drawn.push_back({Drawn::pushClip, {}, r, ""}); }
    void popClip() override { drawn.push_back({Drawn::popClip, {}, {}, ""}); }
    void endFrame() override {}

    std::vector<Drawn> of(Drawn::Kind kind) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    std::vector<Drawn> drawn;
};

// Letters are boxes of size/2 × size; an outline widens the picture on every side.
class BoxText : public eng::TextRasterizer {
 public:
    bool rasterize(const std::string& utf8, const eng::TextStyle& style, eng::TextPicture& out) override {
        int w = static_cast<int>(eng::decodeUtf8(utf8).size() * style.size / 2), h = static_cast<int>(style.size);
        int o = style.outlineWidth;
        out.image = eng::Image(w + 2 * o, h + 2 * o);
        out.textRect = {static_cast<float>(o), static_cast<float>(o), static_cast<float>(w), static_cast<float>(h)};
        return true;
    }
};

class UiTest : public StageTest {
 protected:
    void SetUp() override {
        StageTest::SetUp();
        eng::Files::instance().reset();
        eng::Files::instance().setRoot(REEF_TEST_DATA "/ui");
        eng::setTextRasterizer(std::make_unique<BoxText>());
        eng::Stage::instance().setRenderer(&renderer);
        eng::BitmapFont::clearCache();
    }
    void TearDown() override {
        eng::Stage::instance().setRenderer(nullptr);
        eng::setTextRasterizer(nullptr);
        StageTest::TearDown();
        eng::BitmapFont::clearCache();
        eng::Files::instance().reset();
    }
    // A plain picture kept in the texture cache under `name`.
    static void picture(const std::string& name, int w, int h) {
        eng::Stage::instance().textures().addTexture(name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    }
    static void touch(eng::TouchPhase phase, eng::Vec2 at) { eng::Stage::instance().events().dispatchTouch(phase, at); }
    // Down at `from`, through each point of `path`, up at the last one.
    static void swipe(eng::Vec2 from, const std::vector<eng::Vec2>& path) {
        touch(eng::TouchPhase::began, from);
        for (eng::Vec2 p : path) touch(eng::TouchPhase::moved, p);
        touch(eng::TouchPhase::ended, path.empty() ? from : path.back());
    }
    void draw() { eng::Stage::instance().drawScene(); }

    RecordingRenderer renderer;
};

}  // namespace uitest
