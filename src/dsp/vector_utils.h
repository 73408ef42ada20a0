#pragma once

// Reductions and further element-wise operations on n ≥ 0 elements, in the argument order of
// "dsp/vector_ops.h". An output pointer for a single value may be null. Integer arithmetic wraps in
// two's complement. Nothing allocates.

#include <algorithm>
#include <cstring>
#include <limits>

#include "dsp/vector_ops.h"

namespace tavrin::VectorUtils {

/// The element types that have extremes and absolute values.
template <class T>
concept Ordered = OneOf<T, float, double, std::int32_t>;

/// The pairs of element types that `maxAbsDiff` compares.
template <class A, class B>
concept Comparable = Sample<A> &&(std::same_as<A, B> || (std::same_as<A, double> && Ordered<B>));

namespace detail {

/// Holds the sum or difference of any two T; converting back to an integer T wraps.
template <class T>
using Wide = std::conditional_t<std::integral<T>, std::int64_t, T>;

template <class T>
T absolute(T x) {
    return x < 0 ? static_cast<T>(-Wide<T>{x}) : x;
}

template <class T>
T valueAndIndex(const T* x, const T* found, int* index) {
    if (index) *index = static_cast<int>(found - x);
    return *found;
}

template <Real T>
T quotient(T p, T q) {
    return p / q;
}

template <Real T>
Complex<T> quotient(Complex<T> p, Complex<T> q) {
    const double power = powerOf(q);
    if (!(power > 0)) return {};
    return Complex<T>(product<double>(p, std::conj(q)) * (1 / power));
}

}  // namespace detail

/// 1 above zero, 0 for either zero, and otherwise -1.
template <Real T>
T sign(T x) {
    if (x == 0) return 0;
    return x > 0 ? 1 : -1;
}

/// Copies between ranges that may overlap in any way.
template <class T>
requires Sample<T> || RealOrComplex<T>
void move(const Same<T>* src, T* dst, int n) {
    if (n > 0) std::memmove(dst, src, n * sizeof(T));
}

/// The first of the largest values, and its index. x[0] is read even when n is 0.
template <Ordered T>
T max(const T* x, int n, int* index = nullptr) {
    return detail::valueAndIndex(x, std::max_element(x, x + std::max(n, 1)), index);
}

/// The first of the smallest values, likewise.
template <Ordered T>
T min(const T* x, int n, int* index = nullptr) {
    return detail::valueAndIndex(x, std::min_element(x, x + std::max(n, 1)), index);
}

/// Both extremes in one pass. x[0] is read even when n is 0.
template <Ordered T>
void minMax(const T* x, int n, Same<T>* outMin, Same<T>* outMax) {
    T lowest = x[0];
    T highest = x[0];
    for (int i = 1; i < n; ++i) {
        lowest = std::min(lowest, x[i]);
        highest = std::max(highest, x[i]);
    }
    if (outMin) *outMin = lowest;
    if (outMax) *outMax = highest;
}

/// A negative zero stays as it is, and so does the most negative integer.
template <Ordered T>
void abs(const T* src, T* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = detail::absolute(src[i]);
}

/// Stores the largest |a[i] - b[i]|, and returns 1 when that is 0. Differences that are NaN are
/// passed over. One that wraps to the most negative integer counts as the largest.
template <class A, class B>
requires Comparable<A, B>
int maxAbsDiff(const A* a, const B* b, int n, Same<A>* out) {
    A largest = 0;
    for (int i = 0; i < n; ++i) {
        const auto difference = static_cast<A>(detail::Wide<A>{a[i]} - b[i]);
        const A distance = detail::absolute(difference);
        largest = distance < 0 ? std::numeric_limits<A>::max() : std::max(largest, distance);
    }
    if (out) *out = largest;
    return largest == 0 ? 1 : 0;
}

/// dst = a·x + b·y. When a is 0, x is not read; otherwise, when b is 0, y is not.
template <Real T>
void linearCombination(Same<T> a, const Same<T>* x, Same<T> b, const Same<T>* y, T* dst, int n) {
    if (a == 0) return VectorOps::scale(b, y, dst, n);
    if (b == 0) return VectorOps::scale(a, x, dst, n);
    for (int i = 0; i < n; ++i) dst[i] = static_cast<T>(double{a} * x[i] + double{b} * y[i]);
}

/// y = a·x + b·y
template <Real T>
void linearCombination(Same<T> a, const Same<T>* x, Same<T> b, T* y, int n) {
    linearCombination(a, x, b, y, y, n);
}

/// dst = src + value
template <Sample T>
void addScalar(Same<T> value, const T* src, T* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = static_cast<T>(detail::Wide<T>{src[i]} + value);
}

/// The arrays do not overlap, unless they are the same.
template <Sample T>
void reverse(const T* src, T* dst, int n) {
    if (n < 1) return;
    if (src == dst) {
        std::reverse(dst, dst + n);
    } else {
        std::reverse_copy(src, src + n, dst);
    }
}

/// dst = src·(1/value). For a value of 0, dst stays as it was.
template <Real T>
void divScalar(Same<T> value, const T* src, T* dst, int n) {
    if (value != 0 && n > 0) VectorOps::scale(1 / value, src, dst, n);
}

/// dst = a / b. A complex divisor of zero gives zero; a real one gives infinity or NaN.
template <RealOrComplex T>
void div(const T* a, const T* b, T* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = detail::quotient(a[i], b[i]);
}

/// dst = src / dst
template <RealOrComplex T>
void div(const T* src, T* dst, int n) {
    div(src, dst, dst, n);
}

}  // namespace tavrin::VectorUtils
