#pragma once

// Extremes without branches, from max(x, 0) = (|x| + x)/2. They work in double precision, and can
// differ from a comparison in the last bits.

#include <cmath>
#include <cstdint>

namespace tavrin {

/// max(x, 0), for values that are already in double precision.
inline double rectified(double x) {
    return (std::abs(x) + x) * 0.5;
}

/// max(x, 0)
inline double positivePart(float x) {
    return rectified(x);
}

/// min(x, 0)
inline double negativePart(float x) {
    return (double{x} - std::abs(x)) * 0.5;
}

inline double minOf(float a, float b) {
    return b - rectified(double{b} - a);
}

inline double maxOf(float a, float b) {
    return rectified(double{a} - b) + b;
}

/// x limited to lo .. hi, for lo ≤ hi.
inline double clampTo(float x, float lo, float hi) {
    return (std::abs(double{x} - lo) + lo + hi - std::abs(double{x} - hi)) * 0.5;
}

/// The magnitude of x's whole part.
inline double truncatedAbs(float x) {
    return std::abs(std::trunc(x));
}

/// For s = {milliseconds, milliseconds, samples, sample rate in Hz}: adds both durations to the
/// samples, at a whole number of samples per millisecond, wrapping at 32 bits.
inline void advanceCounter(std::int32_t* s) {
    const std::int64_t samplesPerMs = s[3] / 1000;
    s[2] = static_cast<std::int32_t>(s[2] + samplesPerMs * (std::int64_t{s[0]} + s[1]));
}

}  // namespace tavrin
