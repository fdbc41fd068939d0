#include "tools/levels/Generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <string_view>

#include "levels/Solver.h"
#include "levels/Tray.h"
#include "tools/levels/Checker.h"
#include "tools/levels/Effort.h"

namespace reeflevels {
namespace {

constexpr int kCells = kGridRows * kGridCols;

struct Neighbours {
    std::array<uint64_t, kCells> of{};
    Neighbours() {
        for (int b = 0; b < kCells; ++b) {
            Axial a = toAxial({b / kGridCols, b % kGridCols});
            for (Axial d : kNeighbours) {
                Offset o = toOffset(a + d);
                if (o.row >= 0 && o.row < kGridRows && o.col >= 0 && o.col < kGridCols) of[static_cast<size_t>(b)] |= maskOf(o);
            }
        }
    }
};
const Neighbours kNb;

uint64_t around(uint64_t m) {
    uint64_t out = 0;
    for (; m; m &= m - 1) out |= kNb.of[static_cast<size_t>(std::countr_zero(m))];
    return out;
}

int count(uint64_t m) { return std::popcount(m); }
uint64_t bitAt(int b) { return uint64_t{1} << b; }

uint64_t mirrorOf(uint64_t m) {
    uint64_t out = 0;
    for (; m; m &= m - 1) {
        int b = std::countr_zero(m);
        out |= maskOf({b / kGridCols, kGridCols - 1 - b % kGridCols});  // even columns stay even
    }
    return out;
}

bool isConnected(uint64_t m) {
    if (!m) return true;
    uint64_t reached = m & -m;
    for (;;) {
        uint64_t next = (reached | around(reached)) & m;
        if (next == reached) return reached == m;
        reached = next;
    }
}

// Our own draws, so that a seed makes the same levels with any standard library.
double uniformReal(Rng& rng, double a, double b) { return a + (b - a) * static_cast<double>(rng() >> 11) * 0x1p-53; }
int uniformInt(Rng& rng, int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1)); }
template <class T>
void shuffle(std::vector<T>& v, Rng& rng) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(rng() % i)]);
}

// A random cell of the mask, each with its own weight.
template <class Weight>
int pick(uint64_t m, Rng& rng, Weight weight) {
    double total = 0;
    std::array<double, kCells> w{};
    for (uint64_t x = m; x; x &= x - 1) {
        int b = std::countr_zero(x);
        w[static_cast<size_t>(b)] = weight(b);
        total += w[static_cast<size_t>(b)];
    }
    double r = uniformReal(rng, 0, total);
    int last = -1;
    for (uint64_t x = m; x; x &= x - 1) {
        int b = std::countr_zero(x);
        last = b;
        r -= w[static_cast<size_t>(b)];
        if (r <= 0) return b;
    }
    return last;
}

const uint64_t kAll = (uint64_t{1} << kCells) - 1;

// Position of a cell on screen, in cell heights.
void centreOf(int b, double& x, double& y) {
    int row = b / kGridCols, col = b % kGridCols;
    x = col * 68.0 / 79.0;
    y = row + (col % 2 == 0 ? 0.5 : 0.0);
}

// Grows a compact, organic shape around its start: cells with more neighbours in the shape and
// closer to the start (measured with a random stretch, for round or long shapes) come first.
// Mirrored growth adds each cell's mirror image too.
uint64_t grow(uint64_t start, int cells, bool mirrored, double compactness, Rng& rng, uint64_t allowed = kAll) {
    uint64_t shape = start;
    double cx = 0, cy = 0;
    {
        int n = 0;
        for (uint64_t x = start; x; x &= x - 1, ++n) {
            double px, py;
            centreOf(std::countr_zero(x), px, py);
            cx += px, cy += py;
        }
        cx /= n, cy /= n;
    }
    double sx = uniformReal(rng, 0.7, 1.0), sy = 1.0 / sx;
    while (count(shape) < cells) {
        uint64_t frontier = around(shape) & ~shape & allowed;
        if (!frontier) break;
        int b = pick(frontier, rng, [&](int c) {
            int k = count(kNb.of[static_cast<size_t>(c)] & shape);
            double px, py;
            centreOf(c, px, py);
            double d = std::hypot((px - cx) * sx, (py - cy) * sy);
            return (std::pow(static_cast<double>(k), compactness) + 0.05) * std::pow(0.35, d);
        });
        shape |= bitAt(b);
        if (mirrored) shape |= mirrorOf(bitAt(b));
    }
    return shape;
}

int hexDistance(Offset a, Offset b) {
    Axial d = toAxial(a) - toAxial(b);
    return (std::abs(d.q) + std::abs(d.r) + std::abs(d.q + d.r)) / 2;
}

// Creatures, drawn on the column-staggered grid ("x" cell, "o" an eye that may become fixed).
const char* const kCreatures[][kGridRows] = {
    {"..xxx....", ".xxxxx.xx", "xoxxxxxxx", "xxxxxxxx.", ".xxxxx.xx", "..xxx....", "........."},    // fish
    {"...xxx...", ".x.xxx.x.", ".xxxxxxx.", "xxxxoxxxx", ".xxxxxxx.", ".x.xxx.x.", "....x...."},    // turtle
    {"x.......x", "xx.....xx", ".xxxxxxx.", "xxoxxxoxx", ".xxxxxxx.", "x.x...x.x", "........."},    // crab
    {"....x....", "...xxx...", "xxxxxxxxx", ".xxxoxxx.", "..xxxxx..", ".xx...xx.", "x.......x"},    // starfish
    {"..xxxxx..", ".xxxxxxx.", "xxxxxxxxx", "xoxxxxxox", "x.x.x.x.x", "x.x.x.x.x", "........."},    // jellyfish
    {"...xxx...", "..xxxxx..", ".xxxxxxx.", "xxxxoxxxx", "xxxxxxxxx", ".xxxxxxx.", "...xxx..."},    // shell
    {"..xx.....", ".xoxx....", "..xxx....", "...xxx...", "..xxxx...", "...xxxx..", "....xx..."},    // seahorse
    {".........", "xx.....x.", "xxxxxxxx.", "xoxxxxxxx", "xxxxxxxxx", ".xxxxxxx.", "..xx.xx.."},    // whale
    {"..xxxxx..", ".xxxxxxx.", ".xoxxxox.", ".xxxxxxx.", "xx.xxx.xx", "x.x.x.x.x", "x.x...x.x"},    // octopus
    {"....xx...", "..xxxxx..", "xxxxxxxxx", "xxoxxxxxx", "..xxxxx..", "....xx...", "........."},    // ray
};

uint64_t creature(int index, uint64_t* eyes) {
    uint64_t m = 0, e = 0;
    for (int i = 0; i < kGridRows; ++i)
        for (int j = 0; j < kGridCols; ++j) {
            char c = kCreatures[index][i][j];
            if (c == 'x' || c == 'o') m |= maskOf({i, j});
            if (c == 'o') e |= maskOf({i, j});
        }
    // Keep the largest connected part: the stagger can part a thin limb from the body.
    uint64_t best = 0;
    for (uint64_t rest = m; rest;) {
        uint64_t part = rest & -rest;
        for (;;) {
            uint64_t next = (part | around(part)) & m;
            if (next == part) break;
            part = next;
        }
        if (count(part) > count(best)) best = part;
        rest &= ~part;
    }
    if (eyes) *eyes = e & best;
    return best;
}

// Removes boundary cells (and their mirror images when the shape is symmetric) down to size.
uint64_t trim(uint64_t shape, int cells, uint64_t keep, Rng& rng) {
    bool symmetric = mirrorOf(shape) == shape;
    for (int guard = 0; count(shape) > cells && guard < 400; ++guard) {
        uint64_t boundary = shape & ~keep;
        uint64_t inner = 0;
        for (uint64_t x = shape; x; x &= x - 1) {
            int b = std::countr_zero(x);
            if ((kNb.of[static_cast<size_t>(b)] & shape) == kNb.of[static_cast<size_t>(b)] && count(kNb.of[static_cast<size_t>(b)]) == 6)
                inner |= bitAt(b);
        }
        boundary &= ~inner;
        if (!boundary) break;
        int b = pick(boundary, rng, [&](int c) { return 7.0 - count(kNb.of[static_cast<size_t>(c)] & shape); });
        uint64_t cut = bitAt(b);
        if (symmetric) cut |= mirrorOf(cut);
        if (count(shape & ~cut) < cells - 1 || !isConnected(shape & ~cut)) continue;
        shape &= ~cut;
    }
    return shape;
}

}  // namespace

// Edges on the outline of a shape, against the square root of its size: about 7 for a round
// blob, 14 for a line of a dozen cells.
double raggedness(uint64_t shape) {
    int edges = 0;
    for (uint64_t x = shape; x; x &= x - 1) edges += 6 - count(kNb.of[static_cast<size_t>(std::countr_zero(x))] & shape);
    return shape ? edges / std::sqrt(static_cast<double>(count(shape))) : 0;
}

uint64_t makeOutline(Outline kind, int cells, Rng& rng) {
    cells = std::clamp(cells, 1, kCells);
    const uint64_t centre = maskOf({3, 4});
    switch (kind) {
        case Outline::Blob: {
            Offset s{uniformInt(rng, 2, 4), uniformInt(rng, 3, 5)};
            double compact = uniformReal(rng, 2.5, 4.5);
            return grow(maskOf(s), cells, false, compact, rng);
        }
        case Outline::Mirrored: {
            Offset s{uniformInt(rng, 1, 5), 4};
            double compact = uniformReal(rng, 2.5, 4.5);
            return grow(maskOf(s), cells, true, compact, rng);
        }
        case Outline::Ring: {
            // A hexagonal band around the centre, grown or trimmed to size.
            if (cells < 28) return makeOutline(Outline::Blob, cells, rng);
            int inner = cells >= 30 ? 1 : 0;
            uint64_t band = 0;
            for (int b = 0; b < kCells; ++b) {
                int d = hexDistance({b / kGridCols, b % kGridCols}, {3, 4});
                if (d > inner && d <= 3) band |= bitAt(b);
            }
            if (count(band) < cells) return grow(band, cells, true, 1.5, rng, ~centre);
            return trim(band, cells, 0, rng);
        }
        case Outline::Creature: {
            int n = static_cast<int>(std::size(kCreatures));
            uint64_t eyes = 0;
            uint64_t body = creature(uniformInt(rng, 0, n - 1), &eyes);
            // Cut down too far, a creature is no longer recognisable.
            if (cells < count(body) * 3 / 4) return makeOutline(Outline::Mirrored, cells, rng);
            if (count(body) < cells) return grow(body, cells, mirrorOf(body) == body, 1.5, rng);
            return trim(body, cells, eyes, rng);
        }
    }
    return 0;
}

std::vector<uint64_t> partition(uint64_t cells, int pieces, int minSize, int maxSize, Rng& rng) {
    int n = count(cells);
    if (pieces < 1 || n < pieces * minSize || n > pieces * maxSize) return {};
    // Seeds spread over the board: each next one far from those before.
    std::vector<uint64_t> part;
    uint64_t taken = 0;
    std::array<int, kCells> dist{};
    for (int p = 0; p < pieces; ++p) {
        uint64_t free = cells & ~taken;
        int b;
        if (p == 0) {
            b = pick(free, rng, [](int) { return 1.0; });
        } else {
            // distance (in steps) from the seeds so far
            dist.fill(99);
            uint64_t ring = taken, seen = taken;
            for (int d = 0; ring; ++d) {
                for (uint64_t x = ring; x; x &= x - 1) dist[static_cast<size_t>(std::countr_zero(x))] = d;
                ring = around(ring) & cells & ~seen;
                seen |= ring;
            }
            b = pick(free, rng, [&](int c) {
                double d = dist[static_cast<size_t>(c)] == 99 ? 8 : dist[static_cast<size_t>(c)];
                return std::pow(d, 3.0);
            });
        }
        part.push_back(bitAt(b));
        taken |= bitAt(b);
    }
    double compact = uniformReal(rng, 0.6, 2.2);
    while (taken != cells) {
        // The smallest piece that can still grow takes one more cell.
        int chosen = -1;
        for (int p = 0; p < pieces; ++p) {
            auto& m = part[static_cast<size_t>(p)];
            if (count(m) >= maxSize || !(around(m) & cells & ~taken)) continue;
            if (chosen < 0 || count(m) < count(part[static_cast<size_t>(chosen)]) ||
                (count(m) == count(part[static_cast<size_t>(chosen)]) && (rng() & 1)))
                chosen = p;
        }
        if (chosen < 0) return {};
        uint64_t& m = part[static_cast<size_t>(chosen)];
        uint64_t frontier = around(m) & cells & ~taken;
        int b = pick(frontier, rng, [&](int c) {
            return std::pow(static_cast<double>(count(kNb.of[static_cast<size_t>(c)] & m)), compact) + 0.1;
        });
        m |= bitAt(b);
        taken |= bitAt(b);
    }
    for (uint64_t m : part)
        if (count(m) < minSize) return {};
    return part;
}

bool buildLevel(Level& level, uint64_t fixedCells, const std::vector<uint64_t>& pieces, Rng& rng) {
    uint64_t all = fixedCells;
    for (uint64_t m : pieces) all |= m;
    // Move the board to the top left; rows freely, columns by an even count (keeps the shapes).
    int minRow = kGridRows, minCol = kGridCols;
    for (uint64_t x = all; x; x &= x - 1) {
        int b = std::countr_zero(x);
        minRow = std::min(minRow, b / kGridCols), minCol = std::min(minCol, b % kGridCols);
    }
    int shift = minRow * kGridCols + (minCol - minCol % 2);

    std::vector<int> colors(levelfile::kPieceColors);
    std::iota(colors.begin(), colors.end(), 1);
    shuffle(colors, rng);
    colors.resize(pieces.size());

    level.board = levelfile::BoardGrid{};
    auto put = [&](uint64_t m, int value) {
        for (m >>= shift; m; m &= m - 1) {
            int b = std::countr_zero(m);
            level.board.cells[static_cast<size_t>(b / kGridCols)][static_cast<size_t>(b % kGridCols)] = static_cast<uint8_t>(value);
        }
    };
    put(fixedCells, levelfile::kFixedColor);
    std::vector<Shape> shapes;
    std::vector<int> parity;
    for (size_t p = 0; p < pieces.size(); ++p) {
        put(pieces[p], colors[p]);
        int firstCol = kGridCols;
        for (uint64_t x = pieces[p]; x; x &= x - 1) firstCol = std::min(firstCol, std::countr_zero(x) % kGridCols);
        parity.push_back(firstCol % 2);
        std::vector<Axial> a;
        for (uint64_t x = pieces[p]; x; x &= x - 1) {
            int b = std::countr_zero(x);
            a.push_back(toAxial({b / kGridCols, b % kGridCols}));
        }
        shapes.push_back(normalised(std::move(a)));
    }
    for (int i = 0; i < kGridRows; ++i) {
        int w = 0;
        for (int j = 0; j < kGridCols; ++j)
            if (level.board.cells[static_cast<size_t>(i)][static_cast<size_t>(j)]) w = j + 1;
        level.board.lengths[static_cast<size_t>(i)] = w;
        if (w) level.board.rows = i + 1;
    }
    return layOutTray(level, shapes, colors, trayRowLimit(), &parity);
}

}  // namespace reeflevels

namespace reeflevels {
namespace {

// How each set's levels are made and how hard they get: the difficulty of its first and last
// level on the solver's scale, the average piece size, how often a board has fixed cells, and
// how often each kind of outline is drawn.
struct Profile {
    const char* set;  // the name of its row in levelfile::kLevelSets
    double first, last;
    double sizeLo, sizeHi;
    double fixedChance;
    std::array<double, 4> outlines;  // blob, mirrored, ring, creature
    uint64_t seed;
};

constexpr Profile kProfiles[] = {
    {"PRAWN", 2.0, 11.0, 3.0, 4.5, 0.0, {5, 5, 0, 1}, 7001},
    {"STARFISH", 5.0, 15.0, 3.5, 5.0, 0.0, {4, 4, 1, 2}, 7002},
    {"CORAL", 6.0, 16.5, 4.0, 6.0, 0.0, {4, 3, 2, 2}, 7003},
    {"OCTOPUS", 7.0, 17.0, 4.0, 6.5, 0.0, {3, 3, 2, 3}, 7004},
    {"JELLYFISH", 9.0, 20.0, 4.0, 6.0, 0.0, {3, 3, 2, 3}, 7005},
    {"OYSTER", 12.0, 24.0, 4.0, 6.0, 0.1, {3, 3, 2, 3}, 7006},
    {"SHELL_A", 15.0, 28.0, 4.0, 6.0, 0.15, {3, 3, 2, 3}, 7007},
    {"SHELL_B", 19.0, 33.0, 4.0, 5.5, 0.15, {3, 3, 2, 3}, 7008},
    {"CRAB", 19.0, 35.5, 4.0, 6.0, 0.3, {3, 3, 2, 3}, 7009},
    {"LOBSTER", 20.0, 36.0, 4.0, 6.0, 0.35, {3, 3, 2, 3}, 7010},
    {"SEA_SNAKE", 13.0, 21.0, 4.5, 6.5, 0.4, {2, 3, 2, 3}, 7011},
    {"SEAL", 16.0, 25.5, 4.5, 6.5, 0.4, {2, 3, 2, 3}, 7012},
    {"WALRUS", 13.0, 32.0, 4.5, 6.5, 0.45, {2, 3, 2, 3}, 7013},
    {"FUR_SEAL", 14.0, 34.0, 4.5, 6.5, 0.5, {2, 3, 2, 3}, 7014},
    {"SEA_OTTER", 21.0, 31.0, 4.5, 6.0, 0.5, {2, 3, 2, 3}, 7015},
    {"SEA_TURTLE", 25.0, 37.0, 4.5, 5.5, 0.5, {2, 3, 2, 3}, 7016},
};
// One profile for each set of the table, in its order.
constexpr bool profilesFollowTheSets() {
    if (std::size(kProfiles) != levelfile::kLevelSets.size()) return false;
    for (size_t i = 0; i < std::size(kProfiles); ++i)
        if (std::string_view(kProfiles[i].set) != levelfile::kLevelSets[i].name) return false;
    return true;
}
static_assert(profilesFollowTheSets());

constexpr int kMinPieceSize = 3;
constexpr int kMaxPieceSize = 8;
constexpr int kAttemptsPerCandidate = 10;
constexpr int kMaxFreeCells = 56;  // free cells of a board, well inside the 7 × 9 grid
// Every piece count of a set's range appears at least this often among its levels.
constexpr int kMinPerCount = 2;

const Profile& profileOf(const levelfile::LevelSet& set) {
    return kProfiles[static_cast<size_t>(&set - levelfile::kLevelSets.data())];
}

struct Candidate {
    Level level;
    double difficulty = 0;
    double effort = 0;
    int pieces = 0;
    int forced = 0;
};

std::string keyOf(const Level& l) {
    std::string k;
    for (auto& r : letterRows(l.board)) k += r + "/";
    for (auto& r : letterRows(l.pieces)) k += r + "/";
    return k;
}

// Interior cells that may become fixed: all six neighbours on the board.
uint64_t fixedCellsFor(uint64_t outline, uint64_t preferred, Rng& rng) {
    if (preferred) return preferred;
    uint64_t inner = 0;
    for (uint64_t x = outline; x; x &= x - 1) {
        int b = std::countr_zero(x);
        if (count(kNb.of[static_cast<size_t>(b)] & outline) == 6) inner |= bitAt(b);
    }
    uint64_t fixed = 0;
    for (int n = uniformInt(rng, 1, 3); n > 0 && (inner & ~fixed); --n) {
        int b = pick(inner & ~fixed, rng, [](int) { return 1.0; });
        fixed |= bitAt(b);
        if (mirrorOf(outline) == outline) fixed |= mirrorOf(bitAt(b)) & inner;
    }
    return fixed;
}

bool makeCandidate(const levelfile::LevelSet& set, int pieces, Outline kind, double size, bool fixed, Rng& rng, Candidate& out) {
    int freeCells = std::clamp(static_cast<int>(std::lround(pieces * size)), pieces * kMinPieceSize, kMaxFreeCells);
    uint64_t outline = makeOutline(kind, freeCells, rng);
    // Pleasing outlines only: no stringy remains.
    if (raggedness(outline) > (kind == Outline::Ring || kind == Outline::Creature ? 12.0 : 10.0)) return false;
    uint64_t fixedCells = 0;
    if (fixed) {
        uint64_t eyes = 0;
        if (kind == Outline::Creature) {
            // The creature's eyes, when the drawing kept them.
            for (int i = 0; i < static_cast<int>(std::size(kCreatures)); ++i) {
                uint64_t e = 0;
                uint64_t body = creature(i, &e);
                if ((outline & body) == body || (e & outline) == e) eyes |= e & outline;
            }
        }
        fixedCells = fixedCellsFor(outline, eyes, rng);
        outline = grow(outline, count(outline) + count(fixedCells), mirrorOf(outline) == outline, 1.5, rng);
        outline &= ~fixedCells;
        if (!isConnected(outline | fixedCells)) return false;
    }
    std::vector<uint64_t> parts = partition(outline, pieces, kMinPieceSize, kMaxPieceSize, rng);
    if (parts.empty()) return false;
    // Unique up to the solver's limit, before the tray is laid out.
    std::vector<Shape> shapes;
    for (uint64_t m : parts) {
        std::vector<Axial> a;
        for (uint64_t x = m; x; x &= x - 1) {
            int b = std::countr_zero(x);
            a.push_back(toAxial({b / kGridCols, b % kGridCols}));
        }
        shapes.push_back(normalised(std::move(a)));
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (shapes[i] == shapes[j]) return false;
    if (solve(makePuzzle(outline, shapes), 2).count != 1) return false;
    Level level;
    if (!buildLevel(level, fixedCells, parts, rng)) return false;
    Analysis a = analyse(level);
    if (!levelProblems(level, &set, a).empty()) return false;
    out.level = level;
    out.difficulty = a.solution.figures.difficulty;
    out.effort = effortOf(a.puzzle).score;
    out.pieces = pieces;
    out.forced = a.solution.figures.forced;
    return true;
}

Outline drawOutline(const Profile& p, Rng& rng) {
    double total = 0;
    for (double w : p.outlines) total += w;
    double r = uniformReal(rng, 0, total);
    for (int i = 0; i < 4; ++i) {
        r -= p.outlines[static_cast<size_t>(i)];
        if (r <= 0) return static_cast<Outline>(i);
    }
    return Outline::Blob;
}

// The first level of the first set teaches the game: three small pieces on a small, symmetric
// board, each placement following from the one before.
Candidate tutorial(const levelfile::LevelSet& set, Rng& rng) {
    Candidate best;
    double bestScore = 1e9;
    for (int attempt = 0; attempt < 400; ++attempt) {
        Candidate c;
        if (!makeCandidate(set, 3, Outline::Mirrored, 3.0, false, rng, c)) continue;
        uint64_t board = 0;
        for (int i = 0; i < c.level.board.rows; ++i)
            for (int j = 0; j < c.level.board.width(i); ++j)
                if (c.level.board.at(i, j)) board |= maskOf({i, j});
        // Round and fully forced, then the gentlest.
        double score = raggedness(board) * 4 + c.difficulty;
        if (c.forced == 3 && score < bestScore) best = c, bestScore = score;
    }
    return best;
}

// Many large pieces do not fit in the tray: the mean piece size is kept smaller when there are many.
double largestMeanPieceSize(int pieces) {
    struct Cap {
        int fromPieces;
        double size;
    };
    constexpr Cap kCaps[] = {{10, 5.0}, {9, 5.4}, {8, 6.0}};
    for (const Cap& c : kCaps)
        if (pieces >= c.fromPieces) return c.size;
    return 7.0;
}

// Unique candidate levels drawn from the set's profile, up to poolSize of them.
std::vector<Candidate> candidatePool(const levelfile::LevelSet& set, const Profile& profile, int poolSize, Rng& rng) {
    std::vector<Candidate> pool;
    std::vector<std::string> keys;
    for (int attempt = 0; attempt < poolSize * kAttemptsPerCandidate && static_cast<int>(pool.size()) < poolSize; ++attempt) {
        int pieces = uniformInt(rng, set.minPieces, set.maxPieces);
        double hi = std::min(profile.sizeHi, largestMeanPieceSize(pieces));
        double size = uniformReal(rng, profile.sizeLo, std::max(profile.sizeLo, hi));
        Outline kind = drawOutline(profile, rng);
        bool fixed = uniformReal(rng, 0, 1) < profile.fixedChance;
        Candidate c;
        if (!makeCandidate(set, pieces, kind, size, fixed, rng, c)) continue;
        std::string key = keyOf(c.level);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        pool.push_back(std::move(c));
    }
    return pool;
}

// Evenly rising targets from the profile's first to its last difficulty; each of the levels
// after those already chosen takes the pool's closest one left.
void pickByDifficulty(const Profile& profile, const std::vector<Candidate>& pool, std::vector<bool>& used,
                      std::vector<Candidate>& chosen) {
    for (int k = static_cast<int>(chosen.size()); k < levelfile::kLevelsPerSet; ++k) {
        double target = profile.first + (profile.last - profile.first) * k / (levelfile::kLevelsPerSet - 1);
        int best = -1;
        for (size_t i = 0; i < pool.size(); ++i)
            if (!used[i] && (best < 0 || std::abs(pool[i].difficulty - target) <
                                             std::abs(pool[static_cast<size_t>(best)].difficulty - target)))
                best = static_cast<int>(i);
        if (best < 0) break;
        used[static_cast<size_t>(best)] = true;
        chosen.push_back(pool[static_cast<size_t>(best)]);
    }
}

// Every piece count the set's range names appears a few times: a missing count takes the
// pool's level of that count nearest to the set's band, in place of the chosen level closest
// to it in difficulty whose count is plentiful. The first `kept` chosen levels stay.
void coverPieceCounts(const levelfile::LevelSet& set, const Profile& profile, const std::vector<Candidate>& pool,
                      std::vector<bool>& used, std::vector<Candidate>& chosen, size_t kept) {
    auto countOf = [&](int pieces) {
        return static_cast<int>(std::count_if(chosen.begin(), chosen.end(), [&](const Candidate& c) { return c.pieces == pieces; }));
    };
    for (int n = set.minPieces; n <= set.maxPieces; ++n)
        while (countOf(n) < kMinPerCount) {
            int best = -1;
            double bestGap = 1e9;
            for (size_t i = 0; i < pool.size(); ++i) {
                if (used[i] || pool[i].pieces != n) continue;
                double d = pool[i].difficulty;
                double gap = d < profile.first ? profile.first - d : d > profile.last ? d - profile.last : 0;
                if (gap < bestGap) bestGap = gap, best = static_cast<int>(i);
            }
            if (best < 0) break;
            const Candidate& incoming = pool[static_cast<size_t>(best)];
            int out = -1;
            for (size_t k = kept; k < chosen.size(); ++k)
                if (countOf(chosen[k].pieces) > kMinPerCount &&
                    (out < 0 || std::abs(chosen[k].difficulty - incoming.difficulty) <
                                    std::abs(chosen[static_cast<size_t>(out)].difficulty - incoming.difficulty)))
                    out = static_cast<int>(k);
            if (out < 0) break;
            used[static_cast<size_t>(best)] = true;
            chosen[static_cast<size_t>(out)] = incoming;
        }
}

// The levels numbered in their order.
std::vector<Level> numbered(std::vector<Candidate>& chosen) {
    std::vector<Level> levels;
    for (Candidate& c : chosen) {
        c.level.number = static_cast<int>(levels.size()) + 1;
        levels.push_back(c.level);
    }
    return levels;
}

}  // namespace

uint64_t shippedSeed(const levelfile::LevelSet& set) { return profileOf(set).seed; }

std::vector<Level> generateSet(const levelfile::LevelSet& set, uint64_t seed, int poolSize) {
    const Profile& profile = profileOf(set);
    Rng rng(seed);
    std::vector<Candidate> pool = candidatePool(set, profile, poolSize, rng);
    std::vector<Candidate> chosen;
    bool teaches = &set == &levelfile::kLevelSets[0];
    if (teaches) chosen.push_back(tutorial(set, rng));
    size_t kept = chosen.size();  // the tutorial stays first
    std::vector<bool> used(pool.size());
    pickByDifficulty(profile, pool, used, chosen);
    coverPieceCounts(set, profile, pool, used, chosen, kept);
    // Picked on the solver's scale, played in the order of the effort a player feels.
    std::stable_sort(chosen.begin() + static_cast<std::ptrdiff_t>(kept), chosen.end(),
                     [](const Candidate& a, const Candidate& b) { return a.effort < b.effort; });
    return numbered(chosen);
}

}  // namespace reeflevels
