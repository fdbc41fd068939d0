/*
 * Drives the game one frame at a time and turns window pixels into design points. step() runs the
 * phases of a frame in a fixed order and drawScene() paints the running scene with the notice on
 * top. A scene that is replaced moves to m_retired, which keeps it alive until the frame ends;
 * reset() empties that list too. The view methods all derive from the frame size, the design width
 * and the insets, so nothing converted is stored.
 */
#include "engine/scene/Stage.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Stage& Stage::instance() {
    static Stage* stage = new Stage();  // never destroyed: nodes may die during static teardown
    return *stage;
}

Stage::Stage() : m_textures(std::make_unique<TextureCache>()) {}

Stage::~Stage() = default;

void Stage::setView(const std::string& name, Size frameSize) {
    m_viewName = name;
    if (frameSize.width > 0 && frameSize.height > 0) m_frameSize = frameSize;
}

void Stage::setFrameSize(Size frameSize) { setFrameSize(frameSize, m_safe); }

void Stage::setSafeInsets(Insets framePixels) { setFrameSize(m_frameSize, framePixels); }

// Compares the view in design points before and after, since that is what a layout sees. With the
// design 800 wide and no insets, going from 800x1280 to 400x640 pixels leaves the win size at
// 800x1280, so the handler does not run. It is called last, when the new values can already be
// read.
void Stage::setFrameSize(Size frameSize, Insets safe) {
    if (frameSize.width <= 0 || frameSize.height <= 0) return;
    Size seen = getWinSize();
    Insets before = getSafeInsets();
    m_frameSize = frameSize;
    m_safe = {std::max(0.0f, safe.top), std::max(0.0f, safe.bottom)};
    Size now = getWinSize();
    Insets after = getSafeInsets();
    bool changed = now.width != seen.width || now.height != seen.height || after.top != before.top ||
                   after.bottom != before.bottom;
    if (changed && m_viewChanged) m_viewChanged();
}

Stage::Insets Stage::getSafeInsets() const {
    float s = getFrameScale();
    return {m_safe.top / s, m_safe.bottom / s};
}

void Stage::setDesignResolutionSize(Size design) {
    if (design.width > 0 && design.height > 0) m_design = design;
}

// The design height plays no part: a design of 800x1280 in a 1080x2160 window gives 800 * 2160 /
// 1080 = 1600 points of height.
Size Stage::getWinSize() const {
    return {m_design.width, m_design.width * m_frameSize.height / m_frameSize.width};
}

float Stage::getFrameScale() const { return m_frameSize.width / m_design.width; }

// In a 400x640 window with an 800 wide design the scale is 0.5, so pixel (100, 40) becomes point
// (200, 1200).
Vec2 Stage::frameToDesign(Vec2 pixel) const {
    float s = getFrameScale();
    return {pixel.x / s, (m_frameSize.height - pixel.y) / s};
}

void Stage::runWithScene(Scene* scene) {
    if (m_running) {
        replaceScene(scene);
        return;
    }
    m_running.reset(scene);
    if (scene) scene->onEnter();
}

// Takes a reference before onExit and cleanup, so a scene replaced from its own code outlives the
// call that is still running in it.
void Stage::retire(Scene* scene) {
    m_retired.emplace_back(scene);
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

void Stage::replaceScene(Scene* scene) {
    if (!scene || scene == m_running.get()) return;
    // Keeps the old scene alive across the reset below. By the time its onExit runs,
    // getRunningScene() already returns the new one.
    RefPtr<Scene> old = m_running;
    m_running.reset(scene);
    if (old) retire(old.get());
    scene->onEnter();
}

void Stage::setNotice(Node* node) {
    if (node == m_notice.get()) return;
    if (m_notice) {
        m_notice->onExit();
        m_notice->cleanup();
    }
    m_notice.reset(node);
    if (node) node->onEnter();
}

void Stage::step(float dt) {
    m_time += dt;
    ++m_frames;
    if (m_settledLoads) m_textures->waitForWorker();
    m_textures->processAsync();
    m_scheduler.update(dt);
    m_tasks.runPending();
    // Goes by index because a part's step may call part<T>() and grow the vector, which would
    // invalidate iterators. A part added that way is stepped in the same frame.
    for (size_t i = 0; i < m_parts.size(); ++i) m_parts[i].part->step(dt);
    drawScene();
    bool sceneChanged = !m_retired.empty();
    m_retired.clear();
    AutoreleasePool::instance().drain();
    // Comes after the retired scenes and the pool have let go, because a texture they still held
    // would count as in use.
    if (sceneChanged) m_textures->releaseUnused();
}

void Stage::drawScene() {
    if (!m_renderer) return;
    m_renderer->beginFrame({0, 0, 0, 255});
    if (m_running) {
        m_running->visit(*m_renderer, Affine{});
    }
    if (m_notice) m_notice->visit(*m_renderer, Affine{});
    m_renderer->endFrame();
}

// The scene and the notice exit while the parts are still in place to hear of it. Loads are
// cancelled before the caches are emptied, so no late completion fills them again, and the second
// drain frees what the teardown itself autoreleased.
void Stage::reset() {
    if (m_running) {
        retire(m_running.get());
        m_running.reset(nullptr);
    }
    setNotice(nullptr);
    m_retired.clear();
    AutoreleasePool::instance().drain();
    for (Part& p : m_parts) p.part->reset();
    m_tasks.clear();
    m_textures->cancelPending();
    m_caches.clear();
    m_frameCache.removeAll();
    m_textures->removeAll();
    AutoreleasePool::instance().drain();
    m_animating = true;
    m_quit = false;
    m_settledLoads = false;
    m_safe = {};
    m_viewChanged = nullptr;
}

StagePart* Stage::findPart(std::type_index kind) const {
    for (const Part& p : m_parts)
        if (p.kind == kind) return p.part.get();
    return nullptr;
}

void Stage::nodeResumed(const Node* node) {
    for (Part& p : m_parts) p.part->nodeResumed(node);
}

void Stage::nodePaused(const Node* node) {
    for (Part& p : m_parts) p.part->nodePaused(node);
}

void Stage::nodeCleaned(const Node* node) {
    for (Part& p : m_parts) p.part->nodeCleaned(node);
}

}  // namespace eng
