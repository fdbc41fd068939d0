// The drawing backend over SDL2's renderer: one path for the window (the GPU
// where there is one, else software) and for offscreen pictures (SDL's software
// renderer on a surface), so both turn the same frame into the same pixels.
//
// Quads of one texture are batched into one SDL_RenderGeometry call. On software
// targets an upright quad (no rotation or skew) is a scaled blit instead: SDL's
// blitters are several times faster there than its triangle filler, and filter
// linearly. Textures are uploaded on first use and live until the eng::Texture or
// this renderer goes, whichever is first.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class SdlRenderer : public Renderer {
 public:
    // An offscreen picture of w × h pixels; null (logged) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // The window's renderer: accelerated when allowed and available, else software.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool allowHardware);

    // Takes ownership of the SDL renderer and of the surface it draws into (may be null).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return m_renderer; }
    bool isSoftware() const { return m_software; }
    // Software targets map turned pictures themselves (on by default); off, they take
    // the batched triangles that hardware targets use.
    void setMapTurnedQuads(bool on) { m_mapTurned = on; }
    const char* driverName() const;
    // Shows the frame in the window (nothing for offscreen pictures).
    void present();

    void beginFrame(Color4B clear) override;
    void drawQuad(const Quad& quad) override;
    void drawRect(const Affine& transform, Size size, Color4B color) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;
    bool readPixels(Image& out) override;
    Size outputSize() const override;
    Stats stats() const override { return m_stats; }

    struct Life {};  // expires with the renderer: textures check it before they free their copy

 private:
    SDL_Texture* textureFor(const Texture& texture);
    SDL_Texture* findOrUpload(const Texture& texture);
    SDL_Texture* uploadArgb(const Texture& texture, int w, int h);
    SDL_Texture* uploadRgba(const Texture& texture, int w, int h);
    SDL_Texture* uploadFailed(const Texture& texture, SDL_Texture* made);
    [[gnu::always_inline]] inline void blit(const Quad& quad);
    [[gnu::noinline]] void drawTurned(const Quad& quad);
    bool mappedBlit(const Quad& quad);
    bool scratchFor(int width, int height);
    void setBlitState(SDL_Texture* texture, const Quad& quad);
    void addToBatch(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 (&corners)[4], const SDL_FPoint (&uv)[4],
                    Color4B color);
    void flush();
    void applyClip();
    SDL_FPoint toPixels(Vec2 design) const { return {design.x * m_scale, m_outputHeight - design.y * m_scale}; }
    bool offOutput(const SDL_FPoint (&p)[4]) const;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_target = nullptr;
    bool m_software = false;
    bool m_mapTurned = true;
    std::shared_ptr<Life> m_life = std::make_shared<Life>();

    float m_scale = 1, m_outputWidth = 0, m_outputHeight = 0;
    std::vector<SDL_Rect> m_clips;  // pixels; the top is the intersection of all
    bool m_clippedAway = false;

    const Texture* m_lastTexture = nullptr;  // the last picture looked up, and its copy here
    const void* m_lastData = nullptr;
    SDL_Texture* m_lastCopy = nullptr;

    SDL_Texture* m_scratch = nullptr;  // turned pictures, mapped for an upright copy
    int m_scratchWidth = 0, m_scratchHeight = 0;
    std::vector<uint32_t> m_scratchPixels;
    SDL_Texture* m_blitTexture = nullptr;  // the texture whose tint and blending the last blit set
    Color4B m_blitTint;
    SDL_BlendMode m_blitBlend = SDL_BLENDMODE_BLEND;
    SDL_Texture* m_batchTexture = nullptr;
    SDL_BlendMode m_batchBlend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    Stats m_stats;
};

}  // namespace eng
