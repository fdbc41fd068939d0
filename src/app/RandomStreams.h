// The game's random draws, in one stream for each kind, all seeded from the run's one seed:
// what one screen draws never shifts another's, so a seed gives the same daily levels however
// long the fish swam before.
#pragma once

#include <cstdint>

namespace randomStreams {

enum class Stream {
    backdrop,  // the backdrop's fish and the other draws made only for a screen's look or sound
    rewards,   // what a reward grants: the rescue's hints
    daily,     // the daily puzzle's level
};

// Each stream from the seed plus its own fixed offset.
void seed(uint32_t runSeed);
// A seed for a run that was given none.
uint32_t clockSeed();
// 0 to n - 1 (n > 0): the next draw of the stream modulo n.
int below(Stream stream, int n);

}  // namespace randomStreams
