#pragma once

// Element-wise mathematics: one checked loop, and the functions that it applies. Values of single
// precision are worked in double precision and rounded once.

#include <algorithm>
#include <cmath>

#include "platform/element_types.h"
#include "platform/preconditions.h"

namespace tavrin {

/// dst[i] = function(sources[i]...) for i = 0 .. n-1; dst may be one of the sources.
/// A count below 1 or a null pointer ends the process with status 1.
template <class Out, class Function, class... In>
void mapElements(Out* dst, int n, Function function, const In*... sources) {
    require(n >= 1 && dst && (sources && ...));
    for (int i = 0; i < n; ++i) dst[i] = function(sources[i]...);
}

/// Joins n real and n imaginary parts into 2n reals, each real part first.
template <Real T>
void interleave(const T* re, const T* im, T* pairs, int n) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        pairs[2 * i] = re[i];
        pairs[2 * i + 1] = im[i];
    }
}

/// The reverse of `interleave`.
template <Real T>
void deinterleave(const T* pairs, T* re, T* im, int n) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        re[i] = pairs[2 * i];
        im[i] = pairs[2 * i + 1];
    }
}

/// An array of complex values as the array of reals that it also is.
template <Real T>
T* partsOf(Complex<T>* values) {
    return reinterpret_cast<T*>(values);
}

template <Real T>
const T* partsOf(const Complex<T>* values) {
    return reinterpret_cast<const T*>(values);
}

template <Real T>
Complex<T> roundedComplex(double re, double im) {
    return {static_cast<T>(re), static_cast<T>(im)};
}

template <Real T>
T product(T a, T b) {
    return a * b;
}

template <Real T>
Complex<T> product(Complex<T> a, Complex<T> b) {
    return roundedComplex<T>(double{a.real()} * b.real() - double{a.imag()} * b.imag(),
                             double{a.real()} * b.imag() + double{a.imag()} * b.real());
}

inline double powerOf(Complex<double> z) {
    return z.real() * z.real() + z.imag() * z.imag();
}

template <Real T>
double magnitudeOf(Complex<T> z) {
    // The squares of floats cannot leave the range of a double; those of doubles can.
    return std::same_as<T, float> ? std::sqrt(powerOf(z)) : std::hypot(z.real(), z.imag());
}

/// In radians, from -π to π.
inline double phaseOf(Complex<double> z) {
    return std::atan2(z.imag(), z.real());
}

template <Real T>
Complex<T> fromPolar(double magnitude, double phase) {
    return roundedComplex<T>(magnitude * std::cos(phase), magnitude * std::sin(phase));
}

/// The value of that magnitude and of z's phase. Zero counts as phase 0.
template <Real T>
Complex<T> withMagnitude(Complex<T> z, double magnitude) {
    const double present = magnitudeOf(z);
    if (present == 0) return roundedComplex<T>(magnitude, 0);
    if (std::isinf(present)) return fromPolar<T>(magnitude, phaseOf(z));
    return roundedComplex<T>(z.real() / present * magnitude, z.imag() / present * magnitude);
}

/// Which values a threshold acts on.
enum class Relation {
    lessThan,     ///< values below the threshold are raised to it
    greaterThan,  ///< values above the threshold are lowered to it
};

template <Real T>
T thresholded(T x, T threshold, Relation relation) {
    return relation == Relation::lessThan ? std::max(x, threshold) : std::min(x, threshold);
}

/// Limits the magnitude and keeps the phase.
template <Real T>
Complex<T> thresholded(Complex<T> z, T threshold, Relation relation) {
    const double magnitude = magnitudeOf(z);
    const bool beyond =
        relation == Relation::lessThan ? magnitude < threshold : magnitude > threshold;
    return beyond ? withMagnitude(z, threshold) : z;
}

/// 1/x, after the magnitude of x has been raised to the threshold. Zero counts as positive.
template <Real T>
T thresholdedReciprocal(T x, T threshold) {
    const T reciprocal = 1 / std::max(std::abs(x), threshold);
    return x < 0 ? -reciprocal : reciprocal;
}

template <Real T>
Complex<T> thresholdedReciprocal(Complex<T> z, T threshold) {
    return withMagnitude(std::conj(z), 1 / std::max<double>(magnitudeOf(z), threshold));
}

}  // namespace tavrin
