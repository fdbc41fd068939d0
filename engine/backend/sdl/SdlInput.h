// Desktop input and window events as the engine sees them: the mouse is the one
// touch (press begins, motion while pressed moves, release ends; leaving the
// window or losing focus while pressed cancels), Escape, Backspace and the
// Android back key are KeyCode::back (6), minimising is the background and
// restoring the foreground, closing the window quits.
#pragma once

#include <SDL.h>

#include "engine/backend/Application.h"
#include "engine/base/Types.h"

namespace eng {

class SdlInput {
 public:
    explicit SdlInput(Application& app) : m_app(app) {}
    // Window coordinates are points of a window of Stage::getFrameSize().
    void handle(const SDL_Event& event);
    bool isPressed() const { return m_pressed; }
    bool isInBackground() const { return m_background; }

 private:
    void cancelTouch();
    void enterBackground();
    void enterForeground();

    Application& m_app;
    bool m_pressed = false;
    bool m_background = false;
    Vec2 m_last;
};

}  // namespace eng
