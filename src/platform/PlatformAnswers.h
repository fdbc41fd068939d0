// The platform layer's answers, whatever carries them (the Java callbacks, the page's
// JavaScript). Callable from any thread: each is handed to the engine's thread and acted
// on by the service in the next frame (Stage::tasks()).
#pragma once

#include <string>

namespace platformAnswer {
void video(int result, int detail);
void has(int result, int detail);
// The recommended-icon path or data text; an empty text is nothing to hand on.
void text(const std::string& text);
void gotoMarket();
}  // namespace platformAnswer
