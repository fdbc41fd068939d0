// What a platform backend provides. Adding a backend (a phone, the web) means
// implementing run() with these duties and nothing else:
//   1. make the view: Stage::setView(name, frame size) before launching, and
//      Stage::setFrameSize() whenever the window changes size (the design width
//      keeps filling the width; the visible height follows);
//   2. call Application::applicationDidFinishLaunching() once;
//   3. every frame, while Stage::isAnimating(): Stage::step(dt) — real time in a
//      window, a fixed 1/60 s when headless — with a renderer set on the stage;
//   4. deliver input as design points: EventDispatcher::dispatchTouch() for the one
//      touch (began, moved, ended; cancelled when it leaves the window) and
//      dispatchKey(KeyCode::back, pressed) for the platform's back key;
//   5. call applicationDidEnterBackground() / applicationWillEnterForeground()
//      when the program is hidden and shown again;
//   6. after every frame, call RunOptions::afterFrame;
//   7. stop when the window closes, after `frames` frames, or on Stage::requestQuit(),
//      writing RunOptions::screenshot first; run() returns 1 when it cannot be written.
#pragma once

#include <functional>
#include <string>

#include "engine/backend/Application.h"
#include "engine/base/Types.h"

namespace eng {

class Renderer;

// Where a run stands after a frame.
struct RunContext {
    long frame = 0;              // frames stepped so far
    double time = 0;             // seconds on the run's clock: simulated headless, real in a window
    Renderer* renderer = nullptr;  // what screenshots are drawn with; may be null
};

struct RunOptions {
    std::string title;           // the window's title, given by the game; also the stage's view name
    Size windowSize{800, 1280};  // in points; a window is scaled down to fit the screen
    long frames = 0;             // stop after this many frames; 0: run until quit
    std::string screenshot;      // PNG of the last frame, written at exit; empty: none
    // Headless: draws pictures when one is asked for (frames are not drawn otherwise:
    // drawing changes nothing, so a picture of the scene is the frame's). Not owned.
    Renderer* offscreen = nullptr;
    std::function<void(const RunContext&)> afterFrame;
};

// Headless: no window, fixed 1/60 s steps. Returns the process exit status.
int runHeadless(Application& app, const RunOptions& options);
// A desktop window (SDL2); falls back to headless, with one log line, without a display.
// `offscreen` is then used for pictures, as headless.
int runWindowed(Application& app, const RunOptions& options);
// A browser page (the web build only): the canvas "#canvas" fills the page at the device's
// pixel ratio within the shapes the game lays out, 3:4 to 9:21 (outside them the page shows
// bands), and the browser owns the frames, in real time. Returns once the game has launched;
// the page then runs it. When the page changes size the canvas follows it at once (the stage's
// view-changed handler lays the screen out again). The page counts presses of its back button
// in Module.reefBackPresses and gives its safe-area insets by Module.reefSafeArea().
int runInBrowser(Application& app, const RunOptions& options);

}  // namespace eng
