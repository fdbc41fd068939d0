// The window and the offscreen picture draw the same pixels for the same frame.
// SDL's dummy video driver gives a window without a display; its renderer is the
// software one the window falls back to where there is no GPU.
#include <SDL.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/scene/TextureCache.h"

using namespace eng;

namespace {

class WindowPixels : public RenderTest {
 protected:
    void SetUp() override {
        RenderTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 800, 1280, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
    }
    void TearDown() override {
        windowRenderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        RenderTest::TearDown();
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> windowRenderer;
};

TEST_F(WindowPixels, SameFrameSamePixels) {
    windowRenderer = SdlRenderer::createForWindow(window, false);
    ASSERT_TRUE(windowRenderer);
    Texture* t = solid("rb", 64, 48, {255, 0, 0, 255}, {0, 0, 255, 180});
    for (int i = 0; i < 30; ++i) {
        Sprite* s = sprite(t, {30.0f + 25 * i, 40.0f + 40 * i});
        s->setRotation(i * 12.0f);
        s->setScale(0.5f + i * 0.05f, 1.0f);
        s->setOpacity(static_cast<uint8_t>(100 + i * 5));
    }
    Image offscreen = draw(), onWindow;
    ASSERT_TRUE(captureFrame(windowRenderer.get(), onWindow));
    ASSERT_EQ(onWindow.width, offscreen.width);
    ASSERT_EQ(onWindow.height, offscreen.height);
    EXPECT_TRUE(onWindow.rgba == offscreen.rgba);
    // Both renderers drew the texture, each from its own copy.
    EXPECT_EQ(windowRenderer->stats().quads, renderer->stats().quads);
}

TEST_F(WindowPixels, TexturesOutliveARendererSafely) {
    Texture* t = solid("w", 16, 16, {255, 255, 255, 255});
    sprite(t, {400, 640});
    windowRenderer = SdlRenderer::createForWindow(window, false);
    Image img;
    ASSERT_TRUE(captureFrame(windowRenderer.get(), img));
    windowRenderer.reset();  // its texture copies go with it; the eng::Texture stays
    draw();
    windowRenderer = SdlRenderer::createForWindow(window, false);
    ASSERT_TRUE(captureFrame(windowRenderer.get(), img));
    EXPECT_EQ(probe(img, {400, 640}), (Color4B{255, 255, 255, 255}));
}

}  // namespace
