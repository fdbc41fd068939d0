// Makes a set's levels (levelfile::kLevelsPerSet): board outlines within 7 × 9, cut into connected pieces of distinct
// shapes, kept only when the solution is unique, laid out in the tray, picked by the
// solver's figure and numbered by rising effort (Effort.h). Everything is drawn from one seeded
// generator: the same seed gives the same files.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "levels/Level.h"
#include "levels/LevelSets.h"

namespace reeflevels {

using Rng = std::mt19937_64;

// Board outlines, as masks of the 7 × 9 grid (bit row * 9 + col).
enum class Outline { Blob, Mirrored, Ring, Creature };
uint64_t makeOutline(Outline kind, int cells, Rng& rng);
// Outline edges against the square root of the size: about 7 for a round blob, 14 for a line.
double raggedness(uint64_t shape);

// Cuts the cells into connected pieces of at least minSize cells; empty when it fails.
std::vector<uint64_t> partition(uint64_t cells, int pieces, int minSize, int maxSize, Rng& rng);

// A level from a board (free and fixed cells) cut into pieces: colours drawn at random, the tray
// laid out; false when the tray does not fit.
bool buildLevel(Level& level, uint64_t fixedCells, const std::vector<uint64_t>& pieces, Rng& rng);

// The levels are picked from a pool of unique candidate levels; the shipped files use the
// default pool size.
inline constexpr int kPoolSize = 1500;
std::vector<Level> generateSet(const levelfile::LevelSet& set, uint64_t seed, int poolSize = kPoolSize);
uint64_t shippedSeed(const levelfile::LevelSet& set);

}  // namespace reeflevels
