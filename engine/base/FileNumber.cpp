/*
 * Both overloads share one template, which sorts out NaN first and clamps second, so that the
 * final cast sees a value the target type can hold.
 */
#include "engine/base/FileNumber.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

template <typename T>
T checked(double value, T lo, T hi, T fallback, std::string_view what) {
    std::string field(what);
    // NaN compares false with both ends of the range, so it would slip past the range test and
    // reach the cast.
    if (std::isnan(value)) {
        log("%s: not a number, %.9g used", field.c_str(), static_cast<double>(fallback));
        return fallback;
    }
    // The comparisons are made in double, where both ends of an int or float range are exact.
    if (value < static_cast<double>(lo) || value > static_cast<double>(hi)) {
        // With a range of -10000..10000, 1e10 becomes 10000.
        T nearest = value < static_cast<double>(lo) ? lo : hi;
        log("%s: %.9g lies outside %.9g..%.9g, %.9g used", field.c_str(), value, static_cast<double>(lo),
            static_cast<double>(hi), static_cast<double>(nearest));
        return nearest;
    }
    // For an int, -3.7 becomes -3.
    return static_cast<T>(value);
}

}  // namespace

int fileNumber(double value, int lo, int hi, int fallback, std::string_view what) {
    return checked(value, lo, hi, fallback, what);
}

float fileNumber(double value, float lo, float hi, float fallback, std::string_view what) {
    return checked(value, lo, hi, fallback, what);
}

}  // namespace eng
