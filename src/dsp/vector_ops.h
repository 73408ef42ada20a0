#pragma once

// Element-wise operations on n elements. A scalar comes first, then the sources, the destination
// and the count. The destination may be one of the sources. Nothing allocates.
//
// A null pointer or a count below 1 ends the process with status 1, except where an operation
// allows an empty count: then n = 0 does nothing, whatever the pointers.

#include <functional>

#include "platform/vector_math.h"

namespace tavrin::VectorOps {

// ---- Parts of complex values. An empty count is allowed. ----

template <Real T>
void real(const Complex<Same<T>>* src, T* dst, int n) {
    const auto realPart = [](Complex<T> z) { return z.real(); };
    if (n != 0) mapElements(dst, n, realPart, src);
}

template <Real T>
void imag(const Complex<Same<T>>* src, T* dst, int n) {
    const auto imaginaryPart = [](Complex<T> z) { return z.imag(); };
    if (n != 0) mapElements(dst, n, imaginaryPart, src);
}

template <Real T>
void cplxToReal(const Complex<Same<T>>* src, T* re, T* im, int n) {
    real(src, re, n);
    imag(src, im, n);
}

template <Real T>
void realToCplx(const Same<T>* re, const Same<T>* im, Complex<T>* dst, int n) {
    const auto join = [](T x, T y) { return Complex<T>(x, y); };
    if (n != 0) mapElements(dst, n, join, re, im);
}

// ---- Copying and filling. An empty count is allowed. ----

/// The arrays do not overlap, unless they are the same.
template <class T>
requires Sample<T> || RealOrComplex<T>
void copy(const Same<T>* src, T* dst, int n) {
    if (n != 0) mapElements(dst, n, std::identity{}, src);
}

/// For integers, a negative count does nothing either.
template <Sample T>
void set(Same<T> value, T* dst, int n) {
    if (n == 0 || (n < 0 && std::integral<T>)) return;
    mapElements(dst, n, [value] { return value; });
}

template <Sample T>
void zero(T* dst, int n) {
    set(0, dst, n);
}

// ---- Arithmetic. An empty count is allowed for real elements only. ----

/// dst = a + b
template <RealOrComplex T>
void add(const Same<T>* a, const Same<T>* b, T* dst, int n) {
    if (Real<T> && n == 0) return;
    mapElements(dst, n, std::plus{}, a, b);
}

/// dst += src
template <RealOrComplex T>
void add(const Same<T>* src, T* dst, int n) {
    add(dst, src, dst, n);
}

/// dst += value
template <Real T>
void add(Complex<Same<T>> value, Complex<T>* dst, int n) {
    const auto plusValue = [value](Complex<T> z) { return z + value; };
    mapElements(dst, n, plusValue, dst);
}

/// dst = a - b
template <Real T>
void sub(const Same<T>* a, const Same<T>* b, T* dst, int n) {
    if (n != 0) mapElements(dst, n, std::minus{}, a, b);
}

/// dst -= src
template <Real T>
void sub(const Same<T>* src, T* dst, int n) {
    sub(dst, src, dst, n);
}

/// dst = value·src
template <Real T>
void scale(Same<T> value, const Same<T>* src, T* dst, int n) {
    const auto timesValue = [value](T x) { return value * x; };
    if (n != 0) mapElements(dst, n, timesValue, src);
}

/// dst = a·b
template <RealOrComplex T>
void mul(const Same<T>* a, const Same<T>* b, T* dst, int n) {
    const auto times = [](T x, T y) { return product(x, y); };
    if (Real<T> && n == 0) return;
    mapElements(dst, n, times, a, b);
}

/// dst ·= src
template <RealOrComplex T>
void mul(const Same<T>* src, T* dst, int n) {
    mul(dst, src, dst, n);
}

/// dst ·= value
template <Real T>
void mul(Complex<Same<T>> value, Complex<T>* dst, int n) {
    const auto timesValue = [value](Complex<T> z) { return product(z, value); };
    mapElements(dst, n, timesValue, dst);
}

// ---- Polar form and power. Phases are in radians, from -π to π. ----

template <Real T>
void mag(const Complex<T>* src, T* magnitudes, int n) {
    const auto magnitude = [](Complex<T> z) { return static_cast<T>(magnitudeOf(z)); };
    mapElements(magnitudes, n, magnitude, src);
}

template <Real T>
void phase(const Complex<T>* src, T* phases, int n) {
    const auto angle = [](Complex<T> z) { return static_cast<T>(phaseOf(z)); };
    mapElements(phases, n, angle, src);
}

template <Real T>
void phase(const T* re, const T* im, T* phases, int n) {
    const auto angle = [](T x, T y) { return static_cast<T>(phaseOf({x, y})); };
    mapElements(phases, n, angle, re, im);
}

template <Real T>
void cartToPolar(const Complex<T>* src, T* magnitudes, T* phases, int n) {
    mag(src, magnitudes, n);
    phase(src, phases, n);
}

template <Real T>
void polarToCart(const T* magnitudes, const T* phases, Complex<T>* dst, int n) {
    mapElements(dst, n, fromPolar<T>, magnitudes, phases);
}

/// dst = re² + im²
template <Real T>
void powerSpectrum(const Complex<T>* src, T* dst, int n) {
    const auto power = [](Complex<T> z) { return static_cast<T>(powerOf(z)); };
    mapElements(dst, n, power, src);
}

template <Real T>
void powerSpectrum(const T* re, const T* im, T* dst, int n) {
    const auto power = [](T x, T y) { return static_cast<T>(powerOf({x, y})); };
    mapElements(dst, n, power, re, im);
}

// ---- Thresholds ----

/// Raises the values below `thresh`, or lowers those above it, to it. A complex value has its
/// magnitude limited and keeps its phase, that of zero being 0; a negative `thresh` is then an
/// argument error, as an unknown `relOp` always is.
template <RealOrComplex T>
void threshold(const T* src, T* dst, int n, RealOf<T> thresh, Relation relOp) {
    require(relOp == Relation::lessThan || relOp == Relation::greaterThan);
    require(Real<T> || thresh >= 0);
    const auto limited = [=](T x) { return thresholded(x, thresh, relOp); };
    mapElements(dst, n, limited, src);
}

template <RealOrComplex T>
void threshold(T* vec, int n, RealOf<T> thresh, Relation relOp) {
    threshold(vec, vec, n, thresh, relOp);
}

/// dst = 1/src, after the magnitude of src has been raised to `thresh`.
template <RealOrComplex T>
void invThreshold(const T* src, T* dst, int n, RealOf<T> thresh) {
    const auto reciprocal = [thresh](T x) { return thresholdedReciprocal(x, thresh); };
    mapElements(dst, n, reciprocal, src);
}

template <RealOrComplex T>
void invThreshold(T* vec, int n, RealOf<T> thresh) {
    invThreshold(vec, vec, n, thresh);
}

/// Stores 0 and 7, each unless its pointer is null.
inline void getConstants(int* first, int* second) {
    if (first) *first = 0;
    if (second) *second = 7;
}

}  // namespace tavrin::VectorOps
