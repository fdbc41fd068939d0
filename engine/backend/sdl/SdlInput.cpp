/*
 * Turns SDL events into touches, back keys and calls on the stage and the application. Two flags
 * hold the state between events: one lets a touch end or be cancelled once at most, the other
 * makes background and foreground calls alternate. The last touch position is kept in design
 * points, because the events that cancel a touch need not carry a usable one.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

Vec2 toDesign(int x, int y) { return Stage::instance().frameToDesign({static_cast<float>(x), static_cast<float>(y)}); }

// The right and bottom edges are outside: in a frame 800 wide, x = 799 is in and x = 800 is out.
bool insideWindow(int x, int y) {
    Size frame = Stage::instance().getFrameSize();
    return x >= 0 && y >= 0 && x < frame.width && y < frame.height;
}

bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

}  // namespace

void SdlInput::handle(const SDL_Event& e) {
    Stage& stage = Stage::instance();
    EventDispatcher& events = stage.events();
    switch (e.type) {
        case SDL_QUIT: stage.requestQuit(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !m_pressed) {
                m_pressed = true;
                m_last = toDesign(e.button.x, e.button.y);
                events.dispatchTouch(TouchPhase::began, m_last);
            }
            break;
        case SDL_MOUSEMOTION:
            if (!m_pressed) break;
            // After this cancel the touch is over even if the button is still down. Coming back
            // into the window sends nothing, and the release is ignored until there is a new
            // press.
            if (!insideWindow(e.motion.x, e.motion.y)) {
                cancelTouch();
                break;
            }
            m_last = toDesign(e.motion.x, e.motion.y);
            events.dispatchTouch(TouchPhase::moved, m_last);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_pressed) {
                m_pressed = false;
                m_last = toDesign(e.button.x, e.button.y);
                events.dispatchTouch(TouchPhase::ended, m_last);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped, so holding the key gives one press and one release.
            if (isBackKey(e.key.keysym.sym) && !e.key.repeat) events.dispatchKey(KeyCode::back, e.type == SDL_KEYDOWN);
            break;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouch(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    stage.setFrameSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                    break;
                case SDL_WINDOWEVENT_CLOSE: stage.requestQuit(); break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlInput::cancelTouch() {
    if (!m_pressed) return;
    m_pressed = false;
    Stage::instance().events().dispatchTouch(TouchPhase::cancelled, m_last);
}

// Minimising may bring both a minimised and a hidden event; the flag lets the first one through.
// An open touch is cancelled before the application is told.
void SdlInput::enterBackground() {
    if (m_background) return;
    cancelTouch();
    m_background = true;
    m_app.applicationDidEnterBackground();
}

// The flag starts false, so a shown event for a newly made window does not reach the application
// as a return.
void SdlInput::enterForeground() {
    if (!m_background) return;
    m_background = false;
    m_app.applicationWillEnterForeground();
}

}  // namespace eng
