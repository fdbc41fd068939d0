// Colour measures for legibility checks: colour-blind simulation in linear RGB by two models
// (Machado, Oliveira and Fernandes 2009 at full severity; Brettel, Viénot and Mollon 1997), CIELAB
// (D65), CIEDE2000 and the WCAG contrast ratio.
#pragma once

#include <array>
#include <cstdint>

namespace colourvision {

// Linear-light RGB, each channel 0..1.
using Linear = std::array<double, 3>;
struct Lab {
    double L, a, b;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};
const char* nameOf(Vision vision);

// The models disagree most for tritanopia, so a palette is checked by both.
enum class Model { Machado, Brettel };
inline constexpr std::array<Model, 2> kModels{Model::Machado, Model::Brettel};
const char* nameOf(Model model);

double toLinear(std::uint8_t channel);
Linear toLinear(const std::uint8_t* rgb);
Linear simulate(const Linear& colour, Vision vision, Model model = Model::Machado);
Lab toLab(const Linear& colour);
double deltaE2000(const Lab& first, const Lab& second);
double relativeLuminance(const Linear& colour);
double contrastRatio(const Linear& first, const Linear& second);

// Averages colours in linear light.
class Mean {
 public:
    void add(const Linear& colour);
    Linear value() const;
    int count() const { return m_count; }

 private:
    Linear m_sum{0, 0, 0};
    int m_count = 0;
};

}  // namespace colourvision
