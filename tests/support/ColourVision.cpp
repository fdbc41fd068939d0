/*
 * Simulates how colours look to people with colour blindness and measures how far apart two
 * colours are. Bytes pass through toLinear into linear light, where simulate applies one of two
 * models. The result goes either to toLab and deltaE2000 for a perceived difference, or to
 * contrastRatio for one of luminance. Simulation and luminance expect linear values, not raw
 * bytes, while deltaE2000 expects Lab. The only state is the sum and count in Mean and the
 * constants brettel works out on its first call.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colourvision {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
// As in the other two simulation matrices, the rows sum to 1 within rounding, so greys keep their
// colour. Negative entries can push strong colours out of range: pure blue would get a red of
// -0.228 here, which simulate clamps to 0.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// Linear sRGB to cone responses: the sRGB primaries in CIE XYZ, then Smith and Pokorny (1975).
constexpr Matrix kXyzFromRgb{{{0.4124564, 0.3575761, 0.1804375},
                              {0.2126729, 0.7151522, 0.0721750},
                              {0.0193339, 0.1191920, 0.9503041}}};
// The first two rows add up to 0, 1, 0 within rounding, so the first two cone responses together
// make the luminance Y.
constexpr Matrix kLmsFromXyz{{{0.15514, 0.54312, -0.03286}, {-0.15514, 0.45684, 0.03286}, {0.0, 0.0, 0.00801}}};

using Vector = std::array<double, 3>;

Vector apply(const Matrix& m, const Vector& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Applying the result equals applying b first and then a, so the order of the arguments matters.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

// Cofactors divided by the determinant, which must not be zero. Taking the indices cyclically
// gives the cofactors their signs without a separate step, and a and b, the rows read, come from
// j, which does the transposing.
Matrix inverse(const Matrix& m) {
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

// The result is perpendicular to both vectors, which makes it the normal of the plane they span.
Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The cone responses of a spectral colour from its CIE 1931 chromaticity (only its direction matters).
Vector spectral(double x, double y) { return apply(kLmsFromXyz, {x / y, 1.0, (1 - x - y) / y}); }

// Brettel, Viénot and Mollon (1997): the missing cone's response is rebuilt from the other two so
// that the colour lands on one of two half-planes through the neutral axis (white) and a hue the
// dichromat sees as a trichromat does: 475 and 575 nm for the red-green types, 485 and 660 nm
// for tritanopia. The half-plane is the one on the colour's side of the neutral axis.
Linear brettel(const Linear& colour, Vision vision) {
    // Worked out once and shared by later calls, since none of the three depends on the arguments.
    static const Matrix lmsFromRgb = product(kLmsFromXyz, kXyzFromRgb);
    static const Matrix rgbFromLms = inverse(lmsFromRgb);
    static const Vector white = apply(lmsFromRgb, {1, 1, 1});
    const bool tritan = vision == Vision::Tritanopia;
    // Cones are indexed 0, 1, 2 in the row order of kLmsFromXyz. Protanopia keeps 2 and 1,
    // deuteranopia 2 and 0, tritanopia 0 and 1.
    const size_t missing = vision == Vision::Protanopia ? 0 : vision == Vision::Deuteranopia ? 1 : 2;
    const size_t first = missing == 2 ? 0 : 2, second = missing == 1 ? 0 : 1;  // the cones kept
    const Vector one = tritan ? spectral(0.0687, 0.2007) : spectral(0.1096, 0.0868);   // 485 / 475 nm
    const Vector other = tritan ? spectral(0.7300, 0.2700) : spectral(0.4788, 0.5202);  // 660 / 575 nm
    Vector q = apply(lmsFromRgb, colour);
    // The sign tells on which side of white a colour lies, seen in the two kept cones only. A grey
    // gives about 0, and either anchor suits it because both half-planes contain the neutral axis.
    auto side = [&](const Vector& v) { return v[second] * white[first] - v[first] * white[second]; };
    const Vector& anchor = (side(q) >= 0) == (side(one) >= 0) ? one : other;
    Vector n = cross(white, anchor);
    // Solves n · q = 0 for the missing cone and leaves the other two untouched, so q ends in the
    // plane through white and the anchor.
    q[missing] = -(n[first] * q[first] + n[second] * q[second]) / n[missing];
    Vector rgb = apply(rgbFromLms, q);
    return {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0), std::clamp(rgb[2], 0.0, 1.0)};
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

const char* nameOf(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal vision";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

double toLinear(std::uint8_t channel) {
    double c = channel / 255.0;
    // Dark values use the straight part of the sRGB curve: 10/255 is 0.039 and is divided, 11/255
    // is 0.043 and takes the power. A channel of 128 comes out near 0.216, not one half.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Linear toLinear(const std::uint8_t* rgb) { return {toLinear(rgb[0]), toLinear(rgb[1]), toLinear(rgb[2])}; }

const char* nameOf(Model model) { return model == Model::Machado ? "Machado 2009" : "Brettel 1997"; }

// Normal vision returns the colour as it came, unclamped, whichever model is asked for.
Linear simulate(const Linear& colour, Vision vision, Model model) {
    if (vision != Vision::Normal && model == Model::Brettel) return brettel(colour, vision);
    const Matrix* m = vision == Vision::Protanopia     ? &kProtanopia
                      : vision == Vision::Deuteranopia ? &kDeuteranopia
                      : vision == Vision::Tritanopia   ? &kTritanopia
                                                       : nullptr;
    if (!m) return colour;
    Linear out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp((*m)[i][0] * colour[0] + (*m)[i][1] * colour[1] + (*m)[i][2] * colour[2], 0.0, 1.0);
    return out;
}

Lab toLab(const Linear& c) {
    // The divisors are the sums of the x and z rows, so white gives 1 for x, y and z and becomes L
    // 100 with a and b 0.
    double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    // The straight part avoids the cube root's endless steepness at zero. Both parts meet at 6/29,
    // and black gives 16/116, hence L 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Sharma, Wu and Dalal 2005, with kL = kC = kH = 1.
double deltaE2000(const Lab& p, const Lab& q) {
    const double pow25to7 = std::pow(25.0, 7);
    double meanC = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // Stretches a for weak colours: g is 0.5 at zero chroma and falls towards 0 as chroma grows.
    double g = 0.5 * (1 - std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + pow25to7)));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        // A grey has no hue, and 0 stands in for it; the mean hue below relies on that.
        if (a == 0 && b == 0) return 0.0;
        double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);

    double dL = q.L - p.L, dC = c2 - c1, dh = 0;
    // With a grey on either side the hue difference stays 0. Otherwise it goes the short way
    // round: from 350 to 10 is -340, which becomes 20.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));

    // The plain sum serves when one colour is grey: its hue is 0, so the sum is the other's hue.
    double meanL = (p.L + q.L) / 2, meanCp = (c1 + c2) / 2, meanH = h1 + h2;
    if (c1 * c2 != 0) {
        // Hues more than half a circle apart are averaged across 0: 350 and 10 give 0, and 300 and
        // 10 give 335, not 155.
        if (std::abs(h1 - h2) <= 180) meanH = (h1 + h2) / 2;
        else meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
               0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    double rC = 2 * std::sqrt(std::pow(meanCp, 7) / (std::pow(meanCp, 7) + pow25to7));
    // Lightness differences count fully around L 50 and less towards either end; at a mean of 100
    // the divisor is about 1.75.
    double sL = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    double sC = 1 + 0.045 * meanCp, sH = 1 + 0.015 * meanCp * t;
    // Ties chroma and hue differences together for strong colours near hue 275; elsewhere dTheta
    // falls to almost 0 and the term with it.
    double rT = -std::sin(radians(2 * dTheta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double relativeLuminance(const Linear& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

double contrastRatio(const Linear& first, const Linear& second) {
    double a = relativeLuminance(first), b = relativeLuminance(second);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. The 0.05
    // keeps black from dividing by zero: white on black gives 1.05/0.05 = 21, equal colours 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void Mean::add(const Linear& colour) {
    for (int i = 0; i < 3; ++i) m_sum[i] += colour[i];
    ++m_count;
}

Linear Mean::value() const {
    // An empty mean is black, which avoids dividing by a count of zero.
    if (!m_count) return {0, 0, 0};
    return {m_sum[0] / m_count, m_sum[1] / m_count, m_sum[2] / m_count};
}

}  // namespace colourvision
