#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

// The SDL copies of one eng::Texture, one per renderer that drew it.
struct SdlTextures : Texture::BackendData {
    struct Copy {
        std::weak_ptr<SdlRenderer::Life> owner;
        SDL_Texture* texture = nullptr;
    };
    std::vector<Copy> copies;
    ~SdlTextures() override {
        for (auto& c : copies)
            if (!c.owner.expired()) SDL_DestroyTexture(c.texture);  // a dead renderer freed its own
    }
};

SDL_Color sdlColor(Color4B c) { return {c.r, c.g, c.b, c.a}; }

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return out.w > 0 && out.h > 0;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("offscreen picture %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("offscreen renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, surface);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool allowHardware) {
    SDL_Renderer* renderer = nullptr;
    if (allowHardware) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("window renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, nullptr);
}

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) { return SdlRenderer::createOffscreen(width, height); }

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : m_renderer(renderer), m_target(target) {
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    m_life.reset();  // textures drawn here must not free their copies themselves any more
    SDL_DestroyRenderer(m_renderer);
    if (m_target) SDL_FreeSurface(m_target);
}

const char* SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 ? info.name : "unknown";
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    // Runs of quads from one picture (a sheet) are the common case.
    if (&texture == m_lastTexture && texture.backendData() == m_lastData) return m_lastCopy;
    SDL_Texture* copy = findOrUpload(texture);
    m_lastTexture = &texture;
    m_lastData = texture.backendData();
    m_lastCopy = copy;
    return copy;
}

SDL_Texture* SdlRenderer::findOrUpload(const Texture& texture) {
    auto* data = dynamic_cast<SdlTextures*>(texture.backendData());
    if (!data) {
        auto made = std::make_unique<SdlTextures>();
        data = made.get();
        texture.setBackendData(std::move(made));
    }
    std::erase_if(data->copies, [](const SdlTextures::Copy& c) { return c.owner.expired(); });
    for (auto& c : data->copies)
        if (c.owner.lock() == m_life) return c.texture;

    int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t || SDL_UpdateTexture(t, nullptr, texture.pixels().data(), w * 4) != 0) {
        log("cannot upload picture %s (%d x %d): %s", texture.getKey().c_str(), w, h, SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        t = nullptr;  // remembered as failed: not retried every frame
    } else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    data->copies.push_back({m_life, t});
    return t;
}

void SdlRenderer::beginFrame(Color4B clear) {
    m_stats = {};
    m_lastTexture = nullptr;  // a texture freed since may have left its address to another
    m_clips.clear();
    m_clippedAway = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_outputWidth = static_cast<float>(w);
    m_outputHeight = static_cast<float>(h);
    float designWidth = Stage::instance().getDesignResolutionSize().width;
    m_scale = designWidth > 0 ? m_outputWidth / designWidth : 1;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

bool SdlRenderer::offOutput(const SDL_FPoint (&p)[4]) const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= m_outputWidth || y0 >= m_outputHeight || x1 - x0 < 0.01f || y1 - y0 < 0.01f;
}

void SdlRenderer::drawQuad(const Quad& q) {
    if (!q.texture || q.tint.a == 0 || m_clippedAway) return;
    const Affine& t = q.transform;
    bool upright = std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f;
    if (m_software && upright) {
        blit(q);
        return;
    }
    // Corners: bottom-left, bottom-right, top-left, top-right of the picture.
    const Vec2 node[4] = {{0, 0}, {q.size.width, 0}, {0, q.size.height}, {q.size.width, q.size.height}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(q.transform.apply(node[i]));
    if (offOutput(px)) return;
    SDL_Texture* texture = textureFor(*q.texture);
    if (!texture) return;
    ++m_stats.quads;

    float tw = static_cast<float>(q.texture->getPixelsWide()), th = static_cast<float>(q.texture->getPixelsHigh());
    float u0 = q.source.minX() / tw, u1 = q.source.maxX() / tw;
    float vTop = q.source.minY() / th, vBottom = q.source.maxY() / th;
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(vTop, vBottom);
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = {px[i].x, px[i].y};
    addToBatch(texture, q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, corners, uv, q.tint);
}

void SdlRenderer::blit(const Quad& q) {
    SDL_FPoint a = toPixels(q.transform.apply({0, 0}));
    SDL_FPoint b = toPixels(q.transform.apply({q.size.width, q.size.height}));
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= m_outputWidth || dst.y >= m_outputHeight ||
        dst.w < 0.01f || dst.h < 0.01f)
        return;
    SDL_Texture* texture = textureFor(*q.texture);
    if (!texture) return;
    ++m_stats.quads;
    // Upright in node space means the picture's bottom (y = 0) is lower on screen.
    bool mirrorX = (b.x < a.x) != q.flipX;
    bool mirrorY = (b.y > a.y) != q.flipY;
    SDL_Rect src{static_cast<int>(q.source.minX()), static_cast<int>(q.source.minY()),
                 static_cast<int>(q.source.size.width), static_cast<int>(q.source.size.height)};
    if (src.w <= 0 || src.h <= 0) return;
    // At 1:1, rounding noise must not turn a plain copy into a (slower, softer) scaled one.
    if (std::abs(dst.w - src.w) < 0.01f) dst.w = static_cast<float>(src.w);
    if (std::abs(dst.h - src.h) < 0.01f) dst.h = static_cast<float>(src.h);
    flush();
    SDL_SetTextureColorMod(texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(texture, q.tint.a);
    SDL_SetTextureBlendMode(texture, q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    if (flip) SDL_RenderCopyExF(m_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(m_renderer, texture, &src, &dst);
    ++m_stats.drawCalls;
}

void SdlRenderer::drawRect(const Affine& transform, Size size, Color4B color) {
    if (color.a == 0 || m_clippedAway) return;
    const Vec2 node[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(transform.apply(node[i]));
    if (offOutput(px)) return;
    ++m_stats.quads;
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = {px[i].x, px[i].y};
    const SDL_FPoint uv[4] = {};
    addToBatch(nullptr, SDL_BLENDMODE_BLEND, corners, uv, color);
}

void SdlRenderer::addToBatch(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 (&corners)[4],
                             const SDL_FPoint (&uv)[4], Color4B color) {
    if (!m_vertices.empty() && (texture != m_batchTexture || blend != m_batchBlend)) flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
    int base = static_cast<int>(m_vertices.size());
    SDL_Color c = sdlColor(color);
    for (int i = 0; i < 4; ++i) m_vertices.push_back({{corners[i].x, corners[i].y}, c, uv[i]});
    for (int i : {0, 1, 2, 1, 3, 2}) m_indices.push_back(base + i);
}

void SdlRenderer::flush() {
    if (m_vertices.empty()) return;
    if (m_batchTexture) {
        // Geometry takes its colour from the vertices only.
        SDL_SetTextureColorMod(m_batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(m_batchTexture, 255);
        SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, m_batchBlend);
    }
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_stats.drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void SdlRenderer::pushClip(const Rect& r) {
    flush();
    int x0 = static_cast<int>(std::floor(r.minX() * m_scale));
    int x1 = static_cast<int>(std::ceil(r.maxX() * m_scale));
    int y0 = static_cast<int>(std::floor(m_outputHeight - r.maxY() * m_scale));
    int y1 = static_cast<int>(std::ceil(m_outputHeight - r.minY() * m_scale));
    SDL_Rect pixels{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!m_clips.empty()) intersect(pixels, m_clips.back(), pixels);
    m_clips.push_back(pixels);
    applyClip();
}

void SdlRenderer::popClip() {
    if (m_clips.empty()) return;
    flush();
    m_clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    m_clippedAway = !m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0);
    SDL_RenderSetClipRect(m_renderer, m_clips.empty() || m_clippedAway ? nullptr : &m_clips.back());
}

void SdlRenderer::endFrame() {
    flush();
    while (!m_clips.empty()) m_clips.pop_back();
    applyClip();
    SDL_RenderFlush(m_renderer);
}

void SdlRenderer::present() { if (!m_target) SDL_RenderPresent(m_renderer); }

bool SdlRenderer::readPixels(Image& out) {
    flush();
    Size size = outputSize();
    out = Image(static_cast<int>(size.width), static_cast<int>(size.height));
    if (out.empty()) return false;
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) return false;
    // A frame is opaque; what blending leaves in the target's alpha is no part of it.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace eng
