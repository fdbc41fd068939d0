// Numbers read from files, turned into the field they fill. A file may say anything ("1e10",
// "inf", "nan", "-3"), and casting such a value to an integer is undefined, so every number
// from a file goes through here first: NaN gives the fallback, a value outside the field's
// range gives the nearest end of it; both are logged with `what` (the file and the field).
// Integers are truncated towards zero, as a cast would.
//
//   int z = fileNumber(raw, -10000, 10000, 0, "scene file " + origin + ": z");
#pragma once

#include <string_view>

namespace eng {

int fileNumber(double value, int lo, int hi, int fallback, std::string_view what);
float fileNumber(double value, float lo, float hi, float fallback, std::string_view what);

// The widest range a coordinate-like float of a file may take: far beyond any screen, small
// enough that sums and products of a few of them stay finite.
inline constexpr float kFileFloatLimit = 1e6f;

}  // namespace eng
