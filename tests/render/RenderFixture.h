// Render tests draw a small scene offscreen and probe pixels. The stage starts
// empty at 800 × 1280 design points; the picture is `pixels` wide.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/FrameCapture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

class RenderTest : public ::testing::Test {
 protected:
    void SetUp() override { startStage({800, 1280}); }
    void TearDown() override {
        eng::Stage::instance().reset();
        renderer.reset();
    }

    void startStage(eng::Size pixels) {
        eng::Stage& stage = eng::Stage::instance();
        stage.reset();
        stage.setView("render test", pixels);
        stage.setDesignResolutionSize({800, 1280});
        stage.setSettledLoads(true);  // the frames are simulated: a picture asked for is there the next frame
        scene = eng::Scene::create();
        stage.runWithScene(scene);
        renderer = eng::SdlRenderer::createOffscreen(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_TRUE(renderer);
        eng::logsink::clear();
    }

    // A w × h texture of one colour, or with a left and a right half.
    static eng::Texture* solid(const std::string& key, int w, int h, eng::Color4B left, eng::Color4B right) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                eng::Color4B c = x < w / 2 ? left : right;
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        return eng::Stage::instance().textures().addTexture(key, w, h, std::move(px));
    }
    static eng::Texture* solid(const std::string& key, int w, int h, eng::Color4B c) { return solid(key, w, h, c, c); }

    eng::Sprite* sprite(eng::Texture* t, eng::Vec2 at, eng::Node* parent = nullptr, int z = 0) {
        eng::Sprite* s = eng::Sprite::createWithTexture(t);
        s->setPosition(at);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }

    // The frame as it stands, read back.
    eng::Image draw() {
        eng::Image image;
        EXPECT_TRUE(eng::captureFrame(renderer.get(), image));
        return image;
    }
    // Pixel at a design point of a picture of this test's size.
    static eng::Color4B probe(const eng::Image& image, eng::Vec2 design) {
        float s = image.width / 800.0f;
        return image.at(static_cast<int>(design.x * s), static_cast<int>(image.height - design.y * s));
    }

    eng::Scene* scene = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

inline bool near(eng::Color4B a, eng::Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

namespace eng {
inline std::ostream& operator<<(std::ostream& o, Color4B c) {
    return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace eng
