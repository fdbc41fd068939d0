/*
 * Copies the buffer sizes the application wants into SDL's GL attributes. SDL uses them when it
 * creates a window, so a call after SDL_CreateWindow does not change that window.
 */
#include "engine/backend/sdl/GlAttributes.h"

#include <SDL.h>

namespace eng {

void requestGlAttributes(const ContextAttributes& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamples > 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamples);
}

}  // namespace eng
