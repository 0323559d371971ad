// An extended value as the nearest double, for checks that allow a tolerance.
#pragma once

#include <cmath>
#include <limits>

#include "base/extended.h"

namespace pekorin {

inline double Approx(Extended value) {
    const ExtendedBits bits = value.Bits();
    const double sign = (bits.signExponent & 0x8000) ? -1.0 : 1.0;
    const int exponent = bits.signExponent & 0x7FFF;
    if (exponent == 0x7FFF) {
        if ((bits.significand << 1) != 0) return std::numeric_limits<double>::quiet_NaN();
        return sign * std::numeric_limits<double>::infinity();
    }
    const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    return sign * std::ldexp(static_cast<double>(bits.significand), scale);
}

}  // namespace pekorin
