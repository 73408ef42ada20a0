#pragma once

// The operations of "dsp/vector_ops.h" and "dsp/vector_utils.h", applied to n samples of each of
// nch channels in turn. A signal is a list of channel pointers, and offsets count samples.

#include "dsp/vector_utils.h"

namespace tavrin::MultiChannelOps {

/// Channels that are only read; a plain T** converts to it.
template <class T>
using Source = const Same<T>* const*;

template <Sample T>
void copyChannels(int nch, Source<T> src, int srcOffset, T* const* dst, int dstOffset, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::copy(src[c] + srcOffset, dst[c] + dstOffset, n);
}

template <Sample T>
void copyChannels(int nch, Source<T> src, T* const* dst, int n) {
    copyChannels(nch, src, 0, dst, 0, n);
}

/// Copies between ranges that may overlap.
template <Sample T>
void moveChannels(int nch, Source<T> src, int srcOffset, T* const* dst, int dstOffset, int n) {
    for (int c = 0; c < nch; ++c) VectorUtils::move(src[c] + srcOffset, dst[c] + dstOffset, n);
}

template <Sample T>
void moveChannels(int nch, Source<T> src, T* const* dst, int n) {
    moveChannels(nch, src, 0, dst, 0, n);
}

template <Sample T>
void setChannels(int nch, Same<T> value, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::set(value, dst[c], n);
}

template <Sample T>
void zeroChannels(int nch, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::zero(dst[c], n);
}

/// dst = src + value
template <Real T>
void addScalarChannels(int nch, Same<T> value, Source<T> src, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorUtils::addScalar(value, src[c], dst[c], n);
}

/// dst = a + b
template <Real T>
void addChannels(int nch, Source<T> a, Source<T> b, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::add(a[c], b[c], dst[c], n);
}

/// dst += src
template <Real T>
void addChannels(int nch, Source<T> src, T* const* dst, int n) {
    addChannels(nch, dst, src, dst, n);
}

/// dst = a - b
template <Real T>
void subChannels(int nch, Source<T> a, Source<T> b, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::sub(a[c], b[c], dst[c], n);
}

/// dst -= src
template <Real T>
void subChannels(int nch, Source<T> src, T* const* dst, int n) {
    subChannels(nch, dst, src, dst, n);
}

/// dst = value·src
template <Real T>
void scaleChannels(int nch, Same<T> value, Source<T> src, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::scale(value, src[c], dst[c], n);
}

/// dst = a·b
template <Real T>
void mulChannels(int nch, Source<T> a, Source<T> b, T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorOps::mul(a[c], b[c], dst[c], n);
}

/// dst ·= src
template <Real T>
void mulChannels(int nch, Source<T> src, T* const* dst, int n) {
    mulChannels(nch, dst, src, dst, n);
}

template <VectorUtils::Ordered T>
void absChannels(int nch, Source<T> src, int srcOffset, T* const* dst, int dstOffset, int n) {
    for (int c = 0; c < nch; ++c) VectorUtils::abs(src[c] + srcOffset, dst[c] + dstOffset, n);
}

/// dst = a·x + b·y
template <Real T>
void linearCombinationChannels(int nch, Same<T> a, Source<T> x, Same<T> b, Source<T> y,
                               T* const* dst, int n) {
    for (int c = 0; c < nch; ++c) VectorUtils::linearCombination(a, x[c], b, y[c], dst[c], n);
}

/// y = a·x + b·y
template <Real T>
void linearCombinationChannels(int nch, Same<T> a, Source<T> x, Same<T> b, T* const* y, int n) {
    linearCombinationChannels(nch, a, x, b, y, y, n);
}

// ---- Reductions over all channels, of which there is at least one. Outputs may be null. ----

template <VectorUtils::Ordered T>
void minMaxOfChannels(int nch, const T* const* x, int n, Same<T>* outMin, Same<T>* outMax) {
    T lowest{};
    T highest{};
    VectorUtils::minMax(x[0], n, &lowest, &highest);
    for (int c = 1; c < nch; ++c) {
        T low{};
        T high{};
        VectorUtils::minMax(x[c], n, &low, &high);
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    if (outMin) *outMin = lowest;
    if (outMax) *outMax = highest;
}

template <VectorUtils::Ordered T>
T minOfChannels(int nch, const T* const* x, int n) {
    T lowest{};
    minMaxOfChannels(nch, x, n, &lowest, nullptr);
    return lowest;
}

template <VectorUtils::Ordered T>
T maxOfChannels(int nch, const T* const* x, int n) {
    T highest{};
    minMaxOfChannels(nch, x, n, nullptr, &highest);
    return highest;
}

/// Stores the largest absolute difference, and returns 1 when that is 0.
template <Sample T>
int maxAbsDiffChannels(int nch, const T* const* a, Source<T> b, int n, Same<T>* out) {
    T largest = 0;
    for (int c = 0; c < nch; ++c) {
        T difference{};
        VectorUtils::maxAbsDiff(a[c], b[c], n, &difference);
        largest = std::max(largest, difference);
    }
    if (out) *out = largest;
    return largest == 0 ? 1 : 0;
}

}  // namespace tavrin::MultiChannelOps
