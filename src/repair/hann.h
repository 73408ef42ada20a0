#pragma once

#include <cmath>
#include <numbers>

namespace tavrin {

inline constexpr double twoPi = 2 * std::numbers::pi;

/// 2π rounded to single precision, from which some windows and phases are defined.
inline constexpr double singleTwoPi = static_cast<float>(twoPi);

/// The periodic Hann window: 0 at position 0, and 1 at half the period.
inline double hann(double position, double period, double fullTurn = twoPi) {
    return 0.5 - 0.5 * std::cos(fullTurn * position / period);
}

}  // namespace tavrin
