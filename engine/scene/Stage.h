// The stage holds the running scene and drives the frames.
//
// One frame (step): finished asynchronous loads complete, then the scheduler,
// then the work other threads handed to the main thread (tasks()), then the
// actions, then drawing; scenes replaced during the frame and objects
// autoreleased during it are released at its end. Coordinates: the design size
// with the fixed-width policy — the design width always fills the window and
// the visible height follows the window's aspect.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/CacheSet.h"
#include "engine/base/Scheduler.h"
#include "engine/base/TaskQueue.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/StagePart.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class TextureCache;  // engine/scene/TextureCache.h: its threads stay out of every file that names the stage

class Stage {
 public:
    static Stage& instance();

    // --- View: the window the game draws into, in pixels.
    bool hasView() const { return !m_viewName.empty(); }
    void setView(const std::string& name, Size frameSize);
    const std::string& getViewName() const { return m_viewName; }
    void setFrameSize(Size frameSize);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return m_design; }
    // Design points: width = design width, height from the window's aspect.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Window pixels per design point.
    float getFrameScale() const;
    // The window's edges a notch or a home bar covers, given in window pixels; read in
    // design points, so the game keeps its top and bottom elements clear of them.
    struct Insets {
        float top = 0, bottom = 0;
    };
    void setSafeInsets(Insets framePixels);
    Insets getSafeInsets() const;
    // The window's size and its insets at once, so the view-changed handler runs once.
    void setFrameSize(Size frameSize, Insets safeFramePixels);
    // Runs whenever the design size seen (getWinSize) or the safe insets change, so the
    // running screen can lay itself out again. Not run by setView.
    void setViewChangedHandler(std::function<void()> handler) { m_viewChanged = std::move(handler); }
    // Window pixel (origin top-left) to design point (origin bottom-left).
    Vec2 frameToDesign(Vec2 pixel) const;

    // --- Scenes. replaceScene switches at once; the old scene is released after the frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_running.get(); }
    // A node drawn over every scene, such as a line the player must see on any screen (null: none).
    void setNotice(Node* node);
    Node* getNotice() const { return m_notice.get(); }

    // --- Frame loop.
    void step(float dt);
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }  // not owned
    Renderer* getRenderer() const { return m_renderer; }
    void drawScene();
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    unsigned long getFrameCount() const { return m_frames; }
    double getTotalTime() const { return m_time; }
    // Simulated time: every frame first waits for the pictures being decoded, so a load
    // asked for in one frame always completes in the next (headless runs, tests).
    void setSettledLoads(bool on) { m_settledLoads = on; }
    void requestQuit() { m_quit = true; }
    bool isQuitRequested() const { return m_quit; }

    // Releases the scene, the listeners, every cache (caches() included) and the waiting tasks, and loads stop settling;
    // the safe insets and the view-changed handler go; the view stays (tests, exit).
    void reset();

    Scheduler& scheduler() { return m_scheduler; }
    // Posting is safe from any thread; the frame runs the tasks on the main thread.
    TaskQueue& tasks() { return m_tasks; }
    // Kept by the action and the event modules as parts (defined there).
    ActionManager& actions();
    EventDispatcher& events();
    TextureCache& textures() { return *m_textures; }
    SpriteFrameCache& spriteFrames() { return m_frameCache; }
    // Fonts, rigs and other files read once and shared until the next reset.
    CacheSet& caches() { return m_caches; }

    // --- Parts (StagePart.h): made on first use, in the order they are first used.
    template <class T>
    T& part() {
        if (StagePart* p = findPart(typeid(T))) return static_cast<T&>(*p);
        auto made = std::make_unique<T>();
        T& kept = *made;
        m_parts.push_back({typeid(T), std::move(made)});
        return kept;
    }
    // Node lifecycle, passed on to the parts.
    void nodeResumed(const Node* node);
    void nodePaused(const Node* node);
    void nodeCleaned(const Node* node);

 private:
    Stage();
    ~Stage();
    void retire(Scene* scene);
    StagePart* findPart(std::type_index kind) const;

    std::string m_viewName;
    Size m_frameSize{800, 1280};
    Size m_design{800, 1280};
    Insets m_safe;  // window pixels
    std::function<void()> m_viewChanged;
    RefPtr<Scene> m_running;
    RefPtr<Node> m_notice;
    std::vector<RefPtr<Scene>> m_retired;
    Renderer* m_renderer = nullptr;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_quit = false;
    bool m_settledLoads = false;
    double m_interval = 1.0 / 60;
    unsigned long m_frames = 0;
    double m_time = 0;
    Scheduler m_scheduler;
    TaskQueue m_tasks;
    struct Part {
        std::type_index kind;
        std::unique_ptr<StagePart> part;
    };
    std::vector<Part> m_parts;
    std::unique_ptr<TextureCache> m_textures;
    SpriteFrameCache m_frameCache;
    CacheSet m_caches;
};

}  // namespace eng
