/*
 * Turns quads, rectangles and clips into SDL draw calls, and keeps one SDL copy of each picture
 * per renderer. beginFrame sets the scale and output size that the later calls convert with, so it
 * must come before them. On a software target drawQuad sends upright quads to blit and turned ones
 * to mappedBlit; the rest, along with rectangles, collects in a vertex batch. Both blit paths draw
 * at once, so they flush that batch first to keep back-to-front order, as do clip changes and
 * reading pixels. The remembered blit state, last lookup and batch texture are shared by these
 * paths and must be reset together with what they describe.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

// The SDL copies of one eng::Texture, one per renderer that drew it.
struct SdlTextures : Texture::BackendData {
    // The weak owner tells whether the renderer that made the copy still lives; a null texture
    // with a living owner records an upload that failed.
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

// A colour as one word, compared at once.
uint32_t word(Color4B c) {
    // memcpy reads the channels without the alignment and aliasing trouble of a pointer cast.
    uint32_t w;
    std::memcpy(&w, &c, sizeof w);
    return w;
}

// Returns whether the overlap has any area. Rectangles that miss each other give zero width or
// height, never negative: x 0 to 10 against x 20 to 25 gives x0 = 20, x1 = 10, width 0. `out` may
// be one of the inputs, because it is written after the edges are computed.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return out.w > 0 && out.h > 0;
}

}  // namespace

// The surface is the picture itself, in the same ARGB order that uploadArgb gives its textures.
// The new object takes both surface and renderer; if the renderer fails, the surface is still ours
// to free.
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

// Tries an accelerated renderer with vsync first and falls back to software when that is not
// allowed or fails. The null surface marks a window renderer, which present() checks.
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
    // Decides the drawing path and the upload format for this renderer's whole life. If SDL cannot
    // describe the renderer, it is treated as hardware and takes the triangle path.
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    m_life.reset();  // textures drawn here must not free their copies themselves any more
    // Destroying the renderer also frees its textures, the scratch one included. The surface goes
    // last, since the software renderer draws into it.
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

// Finds this renderer's copy, uploading on first use; null means the picture cannot be drawn. The
// backend data is compared as well as the address, so replacing that data forces a new lookup.
SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    // Runs of quads from one picture (a sheet) are the common case.
    if (&texture == m_lastTexture && texture.backendData() == m_lastData) return m_lastCopy;
    SDL_Texture* copy = findOrUpload(texture);
    m_lastTexture = &texture;
    // Read after findOrUpload, which may just have attached new backend data; an earlier value
    // would make the next lookup miss.
    m_lastData = texture.backendData();
    m_lastCopy = copy;
    return copy;
}

SDL_Texture* SdlRenderer::findOrUpload(const Texture& texture) {
    // Null both for a picture without backend data and for one holding another backend's data,
    // which is then replaced.
    auto* data = dynamic_cast<SdlTextures*>(texture.backendData());
    if (!data) {
        auto made = std::make_unique<SdlTextures>();
        data = made.get();
        texture.setBackendData(std::move(made));
    }
    // Entries of dead renderers are only dropped, not destroyed: their textures went with the
    // renderer.
    std::erase_if(data->copies, [](const SdlTextures::Copy& c) { return c.owner.expired(); });
    for (auto& c : data->copies)
        if (c.owner.lock() == m_life) return c.texture;

    // A picture without area gets no copy, so callers that received one can divide by its width
    // and height.
    int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    m_blitTexture = nullptr;  // the new copy may have a freed one's address
    SDL_Texture* t = m_software ? uploadArgb(texture, w, h) : uploadRgba(texture, w, h);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }  // a failed one is remembered as such: not retried every frame
    data->copies.push_back({m_life, t});
    return t;
}

// In the software target's own order: its blender's fast path.
SDL_Texture* SdlRenderer::uploadArgb(const Texture& texture, int w, int h) {
    std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // Each step runs only if the one before succeeded; any failure falls through to uploadFailed,
    // which copes with a texture that was or was not made.
    if (t &&
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture.pixels().data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), w * 4) == 0 &&
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4) == 0)
        return t;
    return uploadFailed(texture, t);
}

// A GPU takes the picture's own order as it is: no copy, no conversion.
SDL_Texture* SdlRenderer::uploadRgba(const Texture& texture, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t && SDL_UpdateTexture(t, nullptr, texture.pixels().data(), w * 4) == 0) return t;
    return uploadFailed(texture, t);
}

SDL_Texture* SdlRenderer::uploadFailed(const Texture& texture, SDL_Texture* made) {
    // Logged before the texture is destroyed, so that SDL's message is still the one for the
    // failed upload.
    log("cannot upload picture %s (%d x %d): %s", texture.getKey().c_str(), texture.getPixelsWide(),
        texture.getPixelsHigh(), SDL_GetError());
    if (made) SDL_DestroyTexture(made);
    return nullptr;
}

// Resets what the last frame left behind and takes the output size anew, so a resized window is
// picked up here and not in the middle of a frame.
void SdlRenderer::beginFrame(Color4B clear) {
    m_stats = {};
    m_lastTexture = nullptr;  // a texture freed since may have left its address to another
    m_blitTexture = nullptr;
    m_clips.clear();
    m_clippedAway = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_outputWidth = static_cast<float>(w);
    m_outputHeight = static_cast<float>(h);
    float designWidth = Stage::instance().getDesignResolutionSize().width;
    // The width alone sets the scale: a design width of 960 on an output 1920 pixels wide gives 2.
    // Without a design width, one design unit is one pixel.
    m_scale = designWidth > 0 ? m_outputWidth / designWidth : 1;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

// Tests the bounding box of the corners, so a turned quad close to an output corner may pass
// although none of it shows. Boxes thinner than a hundredth of a pixel count as off too.
bool SdlRenderer::offOutput(const SDL_FPoint (&p)[4]) const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= m_outputWidth || y0 >= m_outputHeight || x1 - x0 < 0.01f || y1 - y0 < 0.01f;
}

void SdlRenderer::blit(const Quad& q) {
    // Upright: the origin goes to (tx, ty) and x and y map on their own.
    const Affine& t = q.transform;
    // (ax, ay) is the node origin and (bx, by) the opposite corner, with y turned downwards. At
    // scale 2 on a 100 pixel high output, a 20 x 10 quad at (10, 5) gives (20, 90) and (60, 70),
    // so dst is x 20, y 70, 40 x 20. A negative scale swaps the corners; min and abs keep dst
    // positive.
    const float ax = t.tx * m_scale, ay = m_outputHeight - t.ty * m_scale;
    const float bx = (t.a * q.size.width + t.c * q.size.height + t.tx) * m_scale;
    const float by = m_outputHeight - (t.b * q.size.width + t.d * q.size.height + t.ty) * m_scale;
    SDL_FRect dst{std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
    if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= m_outputWidth || dst.y >= m_outputHeight ||
        dst.w < 0.01f || dst.h < 0.01f)
        return;
    // Looked up after the culling above, so a picture is not uploaded before it is first visible.
    SDL_Texture* texture = textureFor(*q.texture);
    if (!texture) return;
    ++m_stats.quads;
    SDL_Rect src{static_cast<int>(q.source.minX()), static_cast<int>(q.source.minY()),
                 static_cast<int>(q.source.size.width), static_cast<int>(q.source.size.height)};
    if (src.w <= 0 || src.h <= 0) return;
    // At 1:1, rounding noise must not turn a plain copy into a (slower, softer) scaled one.
    if (std::abs(dst.w - src.w) < 0.01f) dst.w = static_cast<float>(src.w);
    if (std::abs(dst.h - src.h) < 0.01f) dst.h = static_cast<float>(src.h);
    // Triangles still waiting were asked for earlier and must be drawn beneath this blit.
    if (!m_vertices.empty()) flush();
    if (texture != m_blitTexture || word(q.tint) != word(m_blitTint) ||
        (q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND) != m_blitBlend)
        setBlitState(texture, q);
    // The whole picture needs no clipping to it.
    const bool whole = (src.x | src.y) == 0 && src.w == q.texture->getPixelsWide() && src.h == q.texture->getPixelsHigh();
    // SDL takes a null source rectangle as the whole texture.
    const SDL_Rect* from = whole ? nullptr : &src;
    // Upright in node space means the picture's bottom (y = 0) is lower on screen.
    const bool mirrorX = (bx < ax) != q.flipX, mirrorY = (by > ay) != q.flipY;
    // A mirroring transform and a flip flag cancel out: with t.a = -1 and flipX set, bx < ax is
    // true, mirrorX is false and the plain copy will do.
    if (mirrorX || mirrorY)
        SDL_RenderCopyExF(m_renderer, texture, from, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0)));
    else
        SDL_RenderCopyF(m_renderer, texture, from, &dst);
    ++m_stats.drawCalls;
}

void SdlRenderer::drawQuad(const Quad& q) {
    // Zero alpha adds nothing in either blend mode, and under an empty clip nothing can show.
    if (!q.texture || q.tint.a == 0 || m_clippedAway) return;
    const Affine& t = q.transform;
    // Half a turn also counts as upright: b and c are near 0 while a and d are -1, and blit draws
    // it by mirroring both ways. A quarter turn has b and c near 1 in size and does not.
    bool upright = std::abs(t.b) < 1e-5f && std::abs(t.c) < 1e-5f;
    if (m_software && upright) {
        blit(q);
        return;
    }
    drawTurned(q);
}

// Out of line, so that the upright blit, the common case, needs no room for corners.
void SdlRenderer::drawTurned(const Quad& q) {
    // True means the quad is dealt with, even if nothing of it was visible; false sends it on to
    // the triangles below.
    if (m_software && m_mapTurned && mappedBlit(q)) return;
    // Corners: bottom-left, bottom-right, top-left, top-right of the picture.
    const Vec2 node[4] = {{0, 0}, {q.size.width, 0}, {0, q.size.height}, {q.size.width, q.size.height}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(q.transform.apply(node[i]));
    if (offOutput(px)) return;
    SDL_Texture* texture = textureFor(*q.texture);
    if (!texture) return;
    ++m_stats.quads;

    // Texture coordinates run from 0 to 1: a source from x = 50 to 150 in a picture 200 wide gives
    // u0 = 0.25 and u1 = 0.75. Rows count from the top, so the quad's bottom corners take vBottom.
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

// Runs of blits of one picture mostly share their tint and blending: blit() calls this on a change only.
void SdlRenderer::setBlitState(SDL_Texture* texture, const Quad& q) {
    SDL_BlendMode blend = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_SetTextureColorMod(texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(texture, q.tint.a);
    SDL_SetTextureBlendMode(texture, blend);
    m_blitTexture = texture;
    m_blitTint = q.tint;
    m_blitBlend = blend;
}

// A turned or skewed picture, mapped here texel by texel (nearest, as the triangles
// sample) into a scratch picture of its bounds, then copied upright: the software
// renderer's triangles cost several times as much for the same pixels, batched or not.
// Edges and texel seams may fall a pixel apart from the triangles'.
bool SdlRenderer::mappedBlit(const Quad& q) {
    // Reads the picture's own pixels, not its SDL copy, so turned quads drawn here need no upload.
    // Returns false before drawing anything when it cannot do the job, so the caller can still use
    // triangles.
    const Texture& texture = *q.texture;
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const std::vector<uint8_t>& texels = texture.pixels();
    if (tw <= 0 || th <= 0 || texels.size() < static_cast<size_t>(tw) * th * 4) return false;
    // The size divides the source rectangle below, so it must be above zero.
    if (q.size.width <= 0 || q.size.height <= 0) return false;
    const Affine& t = q.transform;
    // Node points to output pixels, and back.
    const Affine toPixel{t.a * m_scale, -t.b * m_scale, t.c * m_scale, -t.d * m_scale, t.tx * m_scale,
                         m_outputHeight - t.ty * m_scale};
    // A zero determinant means the quad collapses to a line or point and the mapping has no
    // inverse.
    float det = toPixel.a * toPixel.d - toPixel.b * toPixel.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(toPixel.tx) || !std::isfinite(toPixel.ty)) return false;
    const Affine toNode = toPixel.inverse();

    const Vec2 node[4] = {{0, 0}, {q.size.width, 0}, {0, q.size.height}, {q.size.width, q.size.height}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(t.apply(node[i]));
    if (offOutput(px)) return true;
    float minX = px[0].x, maxX = px[0].x, minY = px[0].y, maxY = px[0].y;
    for (const auto& p : px) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
    // Clamped first: a picture far larger than the output must still give integers.
    auto clampX = [&](float x) { return std::clamp(x, -1.0f, m_outputWidth + 1); };
    auto clampY = [&](float y) { return std::clamp(y, -1.0f, m_outputHeight + 1); };
    // Rounded outwards to cover partly touched pixels: an x range of 10.4 to 20.2 gives x = 10 and
    // width 21 - 10 = 11.
    SDL_Rect area{static_cast<int>(std::floor(clampX(minX))), static_cast<int>(std::floor(clampY(minY))), 0, 0};
    area.w = static_cast<int>(std::ceil(clampX(maxX))) - area.x;
    area.h = static_cast<int>(std::ceil(clampY(maxY))) - area.y;
    // Mapping only the part inside the output and the current clip spares the work for hidden
    // pixels and bounds the scratch size.
    SDL_Rect bounds{0, 0, static_cast<int>(m_outputWidth), static_cast<int>(m_outputHeight)};
    if (!m_clips.empty()) intersect(bounds, m_clips.back(), bounds);
    if (!intersect(area, bounds, area)) return true;
    if (!scratchFor(area.w, area.h)) return false;
    ++m_stats.quads;

    // Output pixel centres to texel coordinates: node point, then its place in the source rectangle.
    const float su = q.source.size.width / q.size.width, sv = q.source.size.height / q.size.height;
    // The node's y runs up while texture rows run down, so without a flip y = 0 lands on vMax, the
    // bottom edge of the source.
    const float u0 = q.source.minX(), v0 = q.source.minY();
    const float uMax = q.source.maxX(), vMax = q.source.maxY();
    auto texel = [&](float x, float y, float& u, float& v) {
        Vec2 n = toNode.apply({x, y});
        u = q.flipX ? uMax - n.x * su : u0 + n.x * su;
        v = q.flipY ? v0 + n.y * sv : vMax - n.y * sv;
    };
    // The mapping is affine, so one step right or down changes u and v by a constant. Three pixel
    // centres, the first, its right neighbour and the one below, are enough to find those steps. A
    // picture at twice its size gives dux = 0.5; one turned by a quarter at 1:1 gives dux near 0
    // and dvx near 1 or -1.
    float ux0, vx0, ux1, vx1, uy1, vy1;
    texel(area.x + 0.5f, area.y + 0.5f, ux0, vx0);
    texel(area.x + 1.5f, area.y + 0.5f, ux1, vx1);
    texel(area.x + 0.5f, area.y + 1.5f, uy1, vy1);
    const float dux = ux1 - ux0, dvx = vx1 - vx0, duy = uy1 - ux0, dvy = vy1 - vx0;
    // The source rectangle cut to the picture. Being within 0 and tw or th, these limits keep the
    // texel index below inside the pixel array.
    const float uLow = std::max(0.0f, u0), vLow = std::max(0.0f, v0);
    const float uHigh = std::min(static_cast<float>(tw), uMax), vHigh = std::min(static_cast<float>(th), vMax);
    const Color4B tint = q.tint;
    const bool tinted = tint != Color4B{255, 255, 255, 255};

    for (int y = 0; y < area.h; ++y) {
        uint32_t* row = &m_scratchPixels[static_cast<size_t>(y) * area.w];
        // Each row starts from a fresh product, so rounding errors from the running sums do not
        // carry over from row to row.
        float u = ux0 + duy * y, v = vx0 + dvy * y;
        for (int x = 0; x < area.w; ++x, u += dux, v += dvx) {
            if (u < uLow || v < vLow || u >= uHigh || v >= vHigh) {
                // The bounds of a turned quad include corners it does not cover; zero alpha leaves
                // the output there unchanged under both blend modes. It must be written, as the
                // buffer still holds earlier pictures.
                row[x] = 0;
                continue;
            }
            const uint8_t* p = &texels[(static_cast<size_t>(v) * tw + static_cast<size_t>(u)) * 4];
            uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
            if (tinted) {
                // Integer scaling that rounds down: 200 under a tint of 128 gives 25600 / 255 =
                // 100. Colour is not multiplied by alpha here, since the blend mode does that.
                r = r * tint.r / 255; g = g * tint.g / 255; b = b * tint.b / 255; a = a * tint.a / 255;
            }
            // Packed as one ARGB8888 word, the scratch texture's format.
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // Earlier triangles go first to keep the order of the calls.
    flush();
    SDL_Rect from{0, 0, area.w, area.h};
    // Rows are packed at the area's width, not the scratch texture's, hence the pitch. Only the
    // top-left part of the texture is used, copied 1:1.
    SDL_UpdateTexture(m_scratch, &from, m_scratchPixels.data(), area.w * 4);
    SDL_SetTextureBlendMode(m_scratch, q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(m_renderer, m_scratch, &from, &area);
    ++m_stats.drawCalls;
    return true;
}

// Makes sure the scratch texture holds at least w x h and sizes the pixel buffer to exactly that.
// Each side only grows: 100 x 20 followed by 50 x 40 gives 100 x 40, so changing shapes soon stop
// causing new textures.
bool SdlRenderer::scratchFor(int w, int h) {
    if (!m_scratch || w > m_scratchWidth || h > m_scratchHeight) {
        if (m_scratch) SDL_DestroyTexture(m_scratch);
        m_scratchWidth = std::max(w, m_scratchWidth);
        m_scratchHeight = std::max(h, m_scratchHeight);
        m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_scratchWidth,
                                      m_scratchHeight);
        if (!m_scratch) {
            // With the sizes back at zero and no texture, the next call tries again.
            m_scratchWidth = m_scratchHeight = 0;
            return false;
        }
    }
    m_scratchPixels.resize(static_cast<size_t>(w) * h);
    return true;
}

// Takes the triangle path on every target, so a rectangle may be turned or skewed freely.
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
    // The null texture marks plain colour. Successive rectangles share a batch, while a textured
    // quad between them ends it.
    addToBatch(nullptr, SDL_BLENDMODE_BLEND, corners, uv, color);
}

void SdlRenderer::addToBatch(SDL_Texture* texture, SDL_BlendMode blend, const Vec2 (&corners)[4],
                             const SDL_FPoint (&uv)[4], Color4B color) {
    // One SDL_RenderGeometry call has one texture and one blend mode, so a change of either sends
    // off what is waiting. Tint is held per vertex and may differ within a batch.
    if (!m_vertices.empty() && (texture != m_batchTexture || blend != m_batchBlend)) flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
    int base = static_cast<int>(m_vertices.size());
    SDL_Color c = sdlColor(color);
    for (int i = 0; i < 4; ++i) m_vertices.push_back({{corners[i].x, corners[i].y}, c, uv[i]});
    // Two triangles share the edge between corners 1 and 2. For the second quad base is 4, giving
    // 4, 5, 6 and 5, 7, 6.
    for (int i : {0, 1, 2, 1, 3, 2}) m_indices.push_back(base + i);
}

// Draws the waiting batch under the clip in force now, which is why clip changes call this before
// they touch the clip. Does nothing when the batch is empty.
void SdlRenderer::flush() {
    if (m_vertices.empty()) return;
    if (m_batchTexture) {
        // The calls below overwrite the texture's tint and blending, so the next blit of it must
        // set them again.
        if (m_batchTexture == m_blitTexture) m_blitTexture = nullptr;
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
    // Rounded outwards so that partly covered pixels stay visible: at scale 2, x from 10.3 to 20.3
    // becomes 20.6 to 40.6, then 20 to 41. The design's top edge, maxY, gives the smaller pixel y.
    int x0 = static_cast<int>(std::floor(r.minX() * m_scale));
    int x1 = static_cast<int>(std::ceil(r.maxX() * m_scale));
    int y0 = static_cast<int>(std::floor(m_outputHeight - r.maxY() * m_scale));
    int y1 = static_cast<int>(std::ceil(m_outputHeight - r.minY() * m_scale));
    SDL_Rect pixels{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // Storing the intersection lets popClip restore the outer clip by dropping the top entry
    // alone.
    if (!m_clips.empty()) intersect(pixels, m_clips.back(), pixels);
    m_clips.push_back(pixels);
    applyClip();
}

void SdlRenderer::popClip() {
    // A pop without a matching push is ignored.
    if (m_clips.empty()) return;
    flush();
    m_clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip is not handed to SDL; the flag makes drawQuad and drawRect return early
    // instead, until a pop or a new frame lifts it.
    m_clippedAway = !m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0);
    SDL_RenderSetClipRect(m_renderer, m_clips.empty() || m_clippedAway ? nullptr : &m_clips.back());
}

void SdlRenderer::endFrame() {
    // The last batch is drawn before clips left open are dropped, so it is still cut by them.
    flush();
    while (!m_clips.empty()) m_clips.pop_back();
    applyClip();
    SDL_RenderFlush(m_renderer);
}

void SdlRenderer::present() { if (!m_target) SDL_RenderPresent(m_renderer); }

bool SdlRenderer::readPixels(Image& out) {
    // Includes draws still waiting in the batch. `out` is replaced by a picture of the output's
    // size even when reading then fails.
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
