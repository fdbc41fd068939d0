/*
 * Loads scene files and fits them to the window, wires buttons and the back key, and moves panels
 * in and out. Fitting works against an 800x1280 design: loadScene adds the root, scales and places
 * it, starts its timeline, and for some fits then shifts the children. The animations start
 * actions on the nodes and return at once, so what must follow is passed as a callback or timed by
 * an action. Panels on their way in are covered by a temporary touch guard lasting as long as the
 * movement.
 */
#include "kit/Kit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AudioPlayer.h"
#include "app/TopDialog.h"
#include "app/ZOrder.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/SceneFile.h"
#include "engine/io/Timeline.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Widget.h"

using namespace eng;

namespace kit {

namespace {
constexpr float kDesignHeight = 1280;
constexpr float kDesignWidth = 800;
constexpr float kDesignAspect = 0.625f;
constexpr float kRaise = 60;
constexpr float kSlide = 150;
constexpr float kSlideSeconds = 1.0f;
// Must match the length of popIn's sequence, 0.15 + 0.1 seconds, or touches open too early or too
// late.
constexpr float kPopSeconds = 0.25f;
constexpr int kBubblesZ = zorder::kBubbles;
// Fit::toEdges: what of a file's 1280 keeps to the top edge, and what to the bottom one.
constexpr float kTopPart = kDesignHeight * 2 / 3;
// In the file's units the bottom part ends at 512 and the top part starts at about 853.3; what
// stands between belongs to the middle.
constexpr float kBottomPart = kDesignHeight * 2 / 5;

// A dialog pops to its design size on windows of 1280 and more, smaller on shorter ones.
float popScale() {
    // A 960 high window gives 0.75; one of 1280 or more gives 1.
    float h = Stage::instance().getWinSize().height;
    return h < kDesignHeight ? h / kDesignHeight : 1.0f;
}
void logFit(Node* root, float height) {
    log("visibleSize.height:%f,rootNodeX:%f", height, root->getPositionX());
}
// Each child of the file moves by its part's shift, its timeline tracks with it.
void spreadToEdges(const LoadedScene& scene) {
    // Direct children are enough, since whatever they hold moves with them.
    for (Node* child : scene.root->getChildren()) {
        float shift = edgeShift(scene.root, child->getPositionY());
        if (shift == 0) continue;
        child->setPositionY(child->getPositionY() + shift);
        // Position tracks would otherwise carry the child back to its unshifted place when they
        // play. They are matched by the child's name.
        if (scene.timeline) scene.timeline->shiftPositions(child->getName(), {0, shift});
    }
}
void runTimeline(LoadedScene& scene, const std::string& file, const std::function<void(Timeline&)>& start) {
    // Without a `start` callback no timeline is loaded, and the result's timeline stays null.
    if (!start) return;
    scene.timeline = SceneFile::loadTimeline(file);
    if (!scene.timeline) return;
    // Runs on the root before `start` sees it, so that `start` can pause or position a timeline
    // already under way.
    scene.root->runAction(scene.timeline);
    start(*scene.timeline);
}
}  // namespace

LoadedScene loadScene(Node* screen, const std::string& file, int z, Fit fit,
                      const std::function<void(Timeline&)>& start) {
    LoadedScene scene;
    scene.root = SceneFile::load(file);
    // Nothing has been added to the screen yet, so a failed load leaves it as it was.
    if (!scene.root) return scene;
    Node* root = scene.root;
    if (fit == Fit::byHeightRaised) {
        // The play screen's timeline starts before its root is scaled.
        screen->addChild(root, z);
        runTimeline(scene, file, start);
        refit(root, fit);
        return scene;
    }
    screen->addChild(root, z);
    Size v = Stage::instance().getVisibleSize();
    if (fit == Fit::byAspect) {
        root->setPosition((v.width - kDesignWidth) / 2, (v.height - kDesignHeight) / 2);
        float aspect = v.width / v.height;
        if (aspect > kDesignAspect) {
            // The scale drops by the excess in aspect. A 960x1280 window has 0.75, which is 0.125
            // too wide, so the scale is 0.875 and x is |840 - 800| / 2 = 20.
            float s = 1 - (aspect - kDesignAspect);
            root->setScale(s);
            root->setPosition(std::fabs((v.width * s - kDesignWidth) / 2), 0);
        }
    } else {
        // Fit::centred also comes through this branch but keeps its scale, which popIn sets later.
        if ((fit == Fit::byHeight || fit == Fit::toEdges) && v.height < kDesignHeight) {
            root->setScale(v.height / kDesignHeight);
            logFit(root, v.height);
        }
        // With the anchor in the middle, a scaled root stays centred on the window.
        root->setAnchorPoint({0.5f, 0.5f});
        root->setPosition(v.width / 2, v.height / 2);
    }
    runTimeline(scene, file, start);
    // Has to come last: edgeShift reads the root's final scale, and the timeline must be loaded
    // for its tracks to shift too.
    if (fit == Fit::toEdges) spreadToEdges(scene);
    return scene;
}

void refit(Node* root, Fit fit) {
    if (!root || fit != Fit::byHeightRaised) return;
    Size v = Stage::instance().getVisibleSize();
    // Starting again from full scale lets a window that has grown back to 1280 lose its earlier
    // reduction, and makes repeated calls give the same result. At 960 the factor is 0.75 and x
    // becomes 0.25 * 800 / 2 = 100.
    root->setScale(1);
    root->setPosition(0, kRaise + bottomEdge());
    if (v.height < kDesignHeight) {
        float f = v.height / kDesignHeight;
        root->setScale(f);
        root->setPositionX(std::fabs(1 - f) * kDesignWidth * 0.5f);
        logFit(root, v.height);
    }
}

float edgeShift(const Node* root, float y) {
    // The root is centred and scaled as byHeight places it; in its space the window shows
    // `spare` more than 1280, half above and half below.
    float s = root->getScaleY();
    Stage::Insets safe = Stage::instance().getSafeInsets();
    // Dividing by the scale turns window lengths into the root's units. At height 1600, scale 1
    // and insets of 60 above and 40 below, spare is 320: top children move up 100, bottom ones
    // down 120, the middle down 10. At height 960 with scale 0.75, spare is 0 and the insets alone
    // count.
    float spare = std::max(0.0f, Stage::instance().getVisibleSize().height / s - kDesignHeight);
    float top = safe.top / s, bottom = safe.bottom / s;
    if (y > kTopPart) return spare / 2 - top;
    if (y < kBottomPart) return bottom - spare / 2;
    return (bottom - top) / 2;
}

float topEdge() {
    Stage& stage = Stage::instance();
    return stage.getVisibleSize().height - stage.getSafeInsets().top;
}

float bottomEdge() { return Stage::instance().getSafeInsets().bottom; }

void logMissing(const Node* root, const std::string& name) {
    // Kept apart because a null root has no name to print.
    if (!root)
        log("kit: no node named %s (no scene loaded)", name.c_str());
    else
        log("kit: no node named %s under %s", name.c_str(), root->getName().c_str());
}

bool hasPanel(const Node* panel, const std::string& file) {
    if (!panel) log("%s is missing or damaged: the screen is passed over", file.c_str());
    return panel != nullptr;
}

void onBackKey(Node* screen, std::function<void()> ownBack) {
    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [screen, ownBack = std::move(ownBack)](KeyCode key, Event*) {
        // The order of the tests matters: closeTopmost acts as well as answers, and ownBack runs
        // when it reports that no dialog closed.
        if (key == KeyCode::back && !dialogs::closeTopmost(screen) && ownBack) ownBack();
    };
    Stage::instance().events().addListener(keys, screen);
}

void onRelease(Widget* button, std::function<void()> action, float scale) {
    if (!button) return;
    button->setMinimumTouchSize({kFingerPoints, kFingerPoints});
    button->addTouchEventListener([action = std::move(action), scale](Widget* sender, TouchPhase phase) {
        // Feedback goes first on every phase, so the button is back at its standing scale before
        // the action runs, which may disable it or remove its screen.
        pressFeedback(sender, phase, scale);
        if (phase == TouchPhase::ended && action) action();
    });
}

// The same wiring for handlers that need the button itself, to disable it or change its picture. A
// lambda's parameter list selects the overload.
void onRelease(Widget* button, std::function<void(Widget*)> action, float scale) {
    if (!button) return;
    button->setMinimumTouchSize({kFingerPoints, kFingerPoints});
    button->addTouchEventListener([action = std::move(action), scale](Widget* sender, TouchPhase phase) {
        pressFeedback(sender, phase, scale);
        if (phase == TouchPhase::ended && action) action(sender);
    });
}

void holdTouches(Node* panel, float seconds) {
    if (!panel) return;
    // In front of everything the panel holds: the front-most listener sees a touch first.
    Node* guard = Node::create();
    // The guard holds the listener and removes itself when the time is up, which ends the hold
    // without the caller doing anything.
    panel->addChild(guard, std::numeric_limits<int>::max());
    auto* taker = TouchListener::create();
    taker->setSwallowTouches(true);
    taker->onTouchBegan = [](Touch*, Event*) { return true; };
    Stage::instance().events().addListener(taker, guard);
    guard->runAction(sequence({delay(seconds), removeSelf()}));
}

void slideIn(Node* panel) {
    if (!panel) return;
    panel->setOpacity(0);
    // The move is relative: the panel comes to rest 150 below where it stood, and a second call
    // would lower it by another 150.
    panel->runAction(spawn({fadeIn(kSlideSeconds), moveBy(kSlideSeconds, {0, -kSlide})}));
    holdTouches(panel, kSlideSeconds);
}

// `then` runs two seconds after the call. With a null panel nothing is started and `then` is not
// called, so callers must have a panel.
void slideOut(Node* panel, std::function<void()> then) {
    if (!panel) return;
    panel->runAction(sequence({spawn({fadeOut(1.0f), moveBy(1.0f, {0, kSlide})}), delay(1.0f),
                               callFunc(std::move(then))}));
}

void arriveWithBubbles(Node* screen) {
    playIfSoundOn(&AudioPlayer::playTransitionSound);
    Size v = Stage::instance().getVisibleSize();
    ParticleSystem::play(screen, "dapaopao_1.plist", {0.5f * v.width, 0}, kBubblesZ);
}

void leaveWithBubbles(Node* screen, Node* panel, std::function<void()> then, Sound sound) {
    if (sound == Sound::transition) playIfSoundOn(&AudioPlayer::playTransitionSound);
    Size v = Stage::instance().getVisibleSize();
    // Played on the screen and not on the panel, so the bubbles do not slide or fade with it.
    ParticleSystem::play(screen, "dapaopao.plist", {0.5f * v.width, 200}, kBubblesZ);
    slideOut(panel, std::move(then));
}

void popIn(Node* panel) {
    if (!panel) return;
    float f = popScale();
    panel->setOpacity(0);
    // Overshoots by a tenth before settling: on a 960 high window the scale goes to 0.825, then to
    // 0.75.
    panel->runAction(sequence({spawn({scaleTo(0.15f, 1.1f * f), fadeIn(0.15f)}), scaleTo(0.1f, f)}));
    holdTouches(panel, kPopSeconds);
}

void popOut(Node* dialog, Node* panel) {
    if (!dialog || !panel) return;
    // The pop-out ends by removing the panel (and its actions), so the dialog keeps its own time.
    float f = popScale();
    Action* out = sequence({scaleTo(0.1f, 1.1f * f), spawn({scaleTo(0.1f, 0.7f * f), fadeOut(0.1f)}), delay(0.1f),
                            removeSelf()});
    // Taken from the action itself, here 0.3 seconds, so the dialog's removal follows any change
    // to the steps above.
    float duration = static_cast<float>(out->getDuration());
    panel->runAction(out);
    dialog->runAction(sequence({delay(duration), removeSelf()}));
}

}  // namespace kit
