// The colour measures the legibility checks rest on, against published figures.
#include <gtest/gtest.h>

#include "ColourVision.h"

using namespace colourvision;

namespace {

struct SharmaPair {
    Lab first, second;
    double deltaE;
};

TEST(ColourVision, DeltaE2000MatchesSharmasSamplePairs) {
    // Rows of the test table of Sharma, Wu and Dalal (2005), among them the hue wrap-around and
    // mean-hue cases (pairs 11 to 13) that a careless implementation gets wrong.
    const SharmaPair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    };
    for (const SharmaPair& p : pairs) {
        EXPECT_NEAR(deltaE2000(p.first, p.second), p.deltaE, 5e-5) << p.first.L << " " << p.first.a << " " << p.first.b;
        EXPECT_NEAR(deltaE2000(p.second, p.first), p.deltaE, 5e-5);
    }
}

TEST(ColourVision, SimulationKeepsGreysAndTheKnownConfusions) {
    for (Vision v : kVisions)
        for (double grey : {0.0, 0.2, 1.0}) {
            Linear out = simulate({grey, grey, grey}, v);
            for (double c : out) EXPECT_NEAR(c, grey, 2e-3) << nameOf(v);
        }
    // Red looks dark to a protanope; red and green fall together for both red-green types;
    // blue and green come close for a tritanope, who still tells red from green.
    Linear red{1, 0, 0}, green{0, 0.25, 0}, bright{0, 1, 0}, sky{0.2, 0.5, 1};
    EXPECT_LT(relativeLuminance(simulate(red, Vision::Protanopia)), 0.6 * relativeLuminance(red));
    auto dE = [](Linear a, Linear b, Vision v) { return deltaE2000(toLab(simulate(a, v)), toLab(simulate(b, v))); };
    EXPECT_GT(dE(red, green, Vision::Normal), 3 * dE(red, green, Vision::Deuteranopia));
    EXPECT_GT(dE(bright, sky, Vision::Normal), 3 * dE(bright, sky, Vision::Tritanopia));
    EXPECT_GT(dE(red, green, Vision::Tritanopia), 20);
}

TEST(ColourVision, TheTwoModelsKeepGreysAndAgreeOnRedGreenConfusions) {
    auto dE = [](Linear a, Linear b) { return deltaE2000(toLab(a), toLab(b)); };
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
        for (double grey : {0.0, 0.2, 1.0}) {
            Linear out = simulate({grey, grey, grey}, v, Model::Brettel);
            for (double c : out) EXPECT_NEAR(c, grey, 2e-3) << nameOf(v);
        }
    // Both models fold red onto green for the red-green types and keep blue and yellow apart.
    Linear red{1, 0, 0}, green{0, 0.25, 0}, blue{0.1, 0.2, 0.9}, yellow{0.9, 0.8, 0.1};
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
        Linear r = simulate(red, v, Model::Brettel), g = simulate(green, v, Model::Brettel);
        EXPECT_GT(dE(red, green), 3 * dE(r, g)) << nameOf(v);
        EXPECT_LT(dE(r, simulate(red, v, Model::Machado)), 12) << nameOf(v);
        EXPECT_GT(dE(simulate(blue, v, Model::Brettel), simulate(yellow, v, Model::Brettel)), 40) << nameOf(v);
    }
    // The tritanope sees blue and green close together, red and green apart.
    Linear sky{0.2, 0.5, 1}, bright{0, 1, 0};
    EXPECT_GT(dE(bright, sky), 3 * dE(simulate(bright, Vision::Tritanopia, Model::Brettel),
                                      simulate(sky, Vision::Tritanopia, Model::Brettel)));
    EXPECT_GT(dE(simulate(red, Vision::Tritanopia, Model::Brettel), simulate(green, Vision::Tritanopia, Model::Brettel)), 20);
}

TEST(ColourVision, LabAndContrastOfTheReferenceColours) {
    Lab white = toLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-2);
    EXPECT_NEAR(white.b, 0, 1e-2);
    EXPECT_NEAR(toLab({toLinear(119), toLinear(119), toLinear(119)}).L, 50, 0.3);
    EXPECT_NEAR(contrastRatio({1, 1, 1}, {0, 0, 0}), 21, 1e-9);
    EXPECT_NEAR(contrastRatio({toLinear(118), toLinear(118), toLinear(118)}, {1, 1, 1}), 4.54, 0.01);
}

}  // namespace
