#include "app/RandomStreams.h"

#include <array>
#include <chrono>
#include <random>

namespace randomStreams {
namespace {

constexpr size_t kStreams = 3;

// Until a program seeds them, as if seeded with 1: tests that do not seed still repeat.
std::array<std::mt19937, kStreams>& streams() {
    static std::array<std::mt19937, kStreams> all{std::mt19937(1), std::mt19937(2), std::mt19937(3)};
    return all;
}

}  // namespace

void seed(uint32_t runSeed) {
    for (size_t i = 0; i < kStreams; ++i) streams()[i].seed(runSeed + static_cast<uint32_t>(i));
}

uint32_t clockSeed() {
    return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int below(Stream stream, int n) {
    // The plain modulus: the same draws from a seed with every standard library.
    return static_cast<int>(streams()[static_cast<size_t>(stream)]() % static_cast<uint32_t>(n));
}

}  // namespace randomStreams
