// Boards and piece shapes written as lists of (row, column) cells, for the solver's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "levels/Hex.h"
#include "levels/Solver.h"

namespace reeflevels {

inline uint64_t cells(std::initializer_list<Offset> list) {
    uint64_t m = 0;
    for (Offset o : list) m |= maskOf(o);
    return m;
}

inline Shape shape(std::initializer_list<Offset> list) {
    std::vector<Axial> a;
    for (Offset o : list) a.push_back(toAxial(o));
    return normalised(a);
}

}  // namespace reeflevels
