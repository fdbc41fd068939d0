// The screen kit: what every screen does the same way. Loading a scene file and
// fitting it to the window, finding its nodes by name, acting on a button's
// release, the back key, and sliding or popping a dialog panel in and out. Uses the engine
// and app/ (the press feedback, the dialogs the back key closes).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Timeline;
class Widget;
enum class TouchPhase;
}  // namespace eng

namespace kit {

// How a scene file designed for 800x1280 meets a shorter or a taller window.
enum class Fit {
    byHeight,        // scaled by height / 1280 on shorter windows, centred on the window
    byHeightRaised,  // raised 60 over the bottom safe inset, then scaled by height / 1280 and moved
                     // right by half the width it lost (refit: placed again for the window now)
    byAspect,        // offset by half the difference to 800x1280, scaled down when wider than 0.625
    centred,         // centred, its scale left to the caller (a dialog that pops in)
    toEdges,         // as byHeight, then the file's top third keeps to the window's top edge and its
                     // lowest two fifths to the bottom edge, both clear of the safe insets, the rest
                     // centred between them (a full screen with a top bar and bottom rows)
};

struct LoadedScene {
    eng::Node* root = nullptr;            // null when the file does not load
    eng::Timeline* timeline = nullptr;    // running on root, or null when the file has none
};

// Loads `file`, adds its root to `screen` at `z` and fits it. With `start`, the file's
// timeline runs on the root and `start` sets it going (play, pause, hold a frame).
LoadedScene loadScene(eng::Node* screen, const std::string& file, int z, Fit fit,
                      const std::function<void(eng::Timeline&)>& start = {});

// Places a loaded root again for the window as it is now (Fit::byHeightRaised).
void refit(eng::Node* root, Fit fit);
// How far Fit::toEdges moves a child of `root` standing at `y` in the file (for what a screen
// adds to the root itself).
float edgeShift(const eng::Node* root, float y);

// The window's top and bottom edges a screen keeps its elements inside, in design points:
// the visible height less the top safe inset, and the bottom safe inset.
float topEdge();
float bottomEdge();

void logMissing(const eng::Node* root, const std::string& name);

// Whether a screen's panel came out of its scene file. Without it the screen would be a
// blank page with nothing to close it: false, with a log line naming the file, so that the
// screen's initialiser fails and the player is taken where closing it leads.
bool hasPanel(const eng::Node* panel, const std::string& file);

// The node named `name` anywhere under `root`, as a T; null (and a log line) when there is none.
template <class T = eng::Node>
T* find(const eng::Node* root, const std::string& name) {
    T* node = root ? dynamic_cast<T*>(root->findByName(name)) : nullptr;
    if (!node) logMissing(root, name);
    return node;
}

// The child of `parent` named `name` (not looking deeper), as a T; null and a log line when there is none.
template <class T = eng::Node>
T* child(const eng::Node* parent, const std::string& name) {
    T* node = parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
    if (!node) logMissing(parent, name);
    return node;
}

// The back key on `screen`: the dialog on top closes first (dialogs::closeTopmost); when there
// is none, `ownBack` runs (may be empty: the screen has no back of its own).
void onBackKey(eng::Node* screen, std::function<void()> ownBack);

// A fingertip on the smallest phone: 44 CSS pixels of a 360-wide screen, which shows 800
// points. Every button takes touches on at least this square, whatever its picture's size.
inline constexpr float kFingerPoints = 98;

// A button's press feedback in one touch phase: it dips and sparkles with a click on `began` and
// stands again at `baseScale` when the touch ends or is cancelled.
void pressFeedback(eng::Node* target, eng::TouchPhase phase, float baseScale);

// The press feedback on every phase, and `action` when a touch ends on the button, which
// takes touches on at least kFingerPoints square. `scale` is the button's standing scale.
// A null button is left alone.
void onRelease(eng::Widget* button, std::function<void()> action, float scale = 1.0f);
void onRelease(eng::Widget* button, std::function<void(eng::Widget*)> action, float scale = 1.0f);

// For `seconds`, every touch that begins on `panel` or behind it is taken and dropped: while a
// screen moves into place its buttons are not where they come to rest, and a tap aimed at one
// would land on another passing under the finger.
void holdTouches(eng::Node* panel, float seconds);

// A dialog panel fades in while sliding down 150 into place, over a second; touches wait for it.
void slideIn(eng::Node* panel);
// The way back: fades out sliding up 150, waits a second, then `then`.
void slideOut(eng::Node* panel, std::function<void()> then);
// A full-screen panel's way in and out, alike on every such screen (shop, sign-in, daily puzzles,
// achievements): arriving, the transition sound and bubbles rising from the bottom edge; leaving,
// bubbles from 200 up while `panel` slides out, then `then`, with the transition sound when asked.
void arriveWithBubbles(eng::Node* screen);
enum class Sound { quiet, transition };
void leaveWithBubbles(eng::Node* screen, eng::Node* panel, std::function<void()> then,
                      Sound sound = Sound::transition);
// A modal dialog's panel pops in, scaled to the window (touches wait for it); popOut pops it out and
// removes `dialog` (the layer that holds it) when the panel has gone.
void popIn(eng::Node* panel);
void popOut(eng::Node* dialog, eng::Node* panel);

}  // namespace kit
