// The screens beyond home need the files the browser build downloads while the player is on
// home. A screen asked for before they are in (and preloaded) opens once they are; meanwhile a
// small waiting mark shows. Everywhere else everything is ready from the start.
#pragma once

#include <functional>

namespace arrival {

// The rest is on its way: screens wait from now until ready().
void expectRest();
void ready();
bool isReady();

// Opens now when ready, else once ready; a later request replaces one still waiting.
void open(std::function<void()> screen);
// Shows or hides the waiting mark (the page's, in the browser).
void setWaitingMark(std::function<void(bool shown)> mark);

void reset();  // ready, nothing waiting, no mark (tests)

}  // namespace arrival
