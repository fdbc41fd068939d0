/*
 * Converts 8-bit sRGB colours to linear light and measures how far apart two of them look. A
 * colour goes through toLinear, then optionally through simulate, and from there either through
 * toLab into deltaE2000 or straight into contrastRatio. Everything between those steps is linear
 * RGB, so raw channel values must not be passed to simulate, toLab or the luminance functions. The
 * free functions keep no state; Mean alone accumulates, and its average can be fed into the same
 * chain.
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
// Row i gives output channel i from the red, green and blue input. In all three matrices each row
// sums to 1 within rounding, so greys and white pass through unchanged; a mistyped coefficient
// would tint them.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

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
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new one is not handled.
    return "?";
}

double toLinear(std::uint8_t channel) {
    double c = channel / 255.0;
    // The straight part serves bytes 0 to 10, as 10/255 is 0.039 and 11/255 is 0.043; byte 128
    // comes out at about 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Reads exactly three bytes, so a pointer to an RGBA pixel works and its alpha is ignored.
Linear toLinear(const std::uint8_t* rgb) { return {toLinear(rgb[0]), toLinear(rgb[1]), toLinear(rgb[2])}; }

Linear simulate(const Linear& colour, Vision vision) {
    const Matrix* m = vision == Vision::Protanopia     ? &kProtanopia
                      : vision == Vision::Deuteranopia ? &kDeuteranopia
                      : vision == Vision::Tritanopia   ? &kTritanopia
                                                       : nullptr;
    // Normal vision has no matrix and returns the colour as it came, without clamping.
    if (!m) return colour;
    Linear out{};
    // The clamp is needed because saturated colours leave the range: pure red under tritanopia
    // gives 1.2555 in red and -0.078 in green.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp((*m)[i][0] * colour[0] + (*m)[i][1] * colour[1] + (*m)[i][2] * colour[2], 0.0, 1.0);
    return out;
}

Lab toLab(const Linear& c) {
    // Dividing x and z by the D65 white point makes white come out as 1, 1, 1, hence L 100 with a
    // and b at 0. For y the white is already 1.
    double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    // The cube root and the straight line meet at t = 216/24389, where both give 6/29. For black
    // the line gives 16/116, which makes L exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Sharma, Wu and Dalal 2005, with kL = kC = kH = 1.
double deltaE2000(const Lab& p, const Lab& q) {
    const double pow25to7 = std::pow(25.0, 7);
    double meanC = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // Stretches a for weak colours: g is 0.5 at zero chroma, about 0.15 at 25, and nears 0 for
    // strong ones.
    double g = 0.5 * (1 - std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + pow25to7)));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    // Hue in degrees from 0 up to 360. A grey has no hue and gets 0, which the mean hue below
    // relies on.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);

    double dL = q.L - p.L, dC = c2 - c1, dh = 0;
    if (c1 * c2 != 0) {
        // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
        // becomes 20. If either colour is grey, dh stays 0.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));

    // meanH starts as the sum because a grey's hue is 0, so the sum is then the other colour's
    // hue.
    double meanL = (p.L + q.L) / 2, meanCp = (c1 + c2) / 2, meanH = h1 + h2;
    if (c1 * c2 != 0) {
        // Hues more than 180 apart are averaged across 0: 20 and 300 give 340, not 160.
        if (std::abs(h1 - h2) <= 180) meanH = (h1 + h2) / 2;
        else meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
               0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    // Largest at hue 275, in the blues, and fading quickly away from it, so the rT cross term
    // matters only there.
    double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    double rC = 2 * std::sqrt(std::pow(meanCp, 7) / (std::pow(meanCp, 7) + pow25to7));
    // Lightness differences count fully around L 50 and less towards both ends, where sL reaches
    // about 1.75.
    double sL = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    double sC = 1 + 0.045 * meanCp, sH = 1 + 0.015 * meanCp * t;
    double rT = -std::sin(radians(2 * dTheta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double relativeLuminance(const Linear& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

double contrastRatio(const Linear& first, const Linear& second) {
    double a = relativeLuminance(first), b = relativeLuminance(second);
    // The order of the arguments does not matter. The result runs from 1 for equal luminance to 21
    // for black on white, 1.05 / 0.05.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void Mean::add(const Linear& colour) {
    for (int i = 0; i < 3; ++i) m_sum[i] += colour[i];
    ++m_count;
}

Linear Mean::value() const {
    // With nothing added the mean is black, which avoids a division by zero; count() tells this
    // apart from a real black.
    if (!m_count) return {0, 0, 0};
    return {m_sum[0] / m_count, m_sum[1] / m_count, m_sum[2] / m_count};
}

}  // namespace colourvision
