// What a platform backend provides. Adding a backend (a phone, the web) means
// implementing run() with these duties and nothing else:
//   1. make the view: Stage::setView(name, frame size in pixels) before launching,
//      and Stage::setFrameSize() whenever the window changes size;
//   2. call Application::applicationDidFinishLaunching() once;
//   3. every frame, while Stage::isAnimating(): Stage::step(dt) — real time in a
//      window, a fixed 1/60 s when headless — with a renderer set on the stage;
//   4. deliver input as design points: EventDispatcher::dispatchTouch() for the one
//      touch (began, moved, ended; cancelled when it leaves the window) and
//      dispatchKey() with KeyCode::back for the platform's back key;
//   5. call applicationDidEnterBackground() / applicationWillEnterForeground()
//      when the program is hidden and shown again;
//   6. stop when the window closes, after `frames` frames, or on Stage::requestQuit().
#pragma once

#include <functional>
#include <string>

#include "engine/backend/Application.h"
#include "engine/base/Types.h"

namespace eng {

struct RunOptions {
    std::string title = "Reefwright";
    Size windowSize{800, 1280};  // in points; the window is scaled down to fit the screen
    long frames = 0;             // stop after this many frames; 0: run until quit
    // Called after every frame with its number (automation, screenshots).
    std::function<void(long frame)> afterFrame;
};

// Headless: no window, fixed 1/60 s steps. Returns the process exit status.
int runHeadless(Application& app, const RunOptions& options);
// A desktop window (SDL2); falls back to headless, with one log line, without a display.
int runWindowed(Application& app, const RunOptions& options);

}  // namespace eng
