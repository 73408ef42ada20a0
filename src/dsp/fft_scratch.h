#pragma once

#include "dsp/fft_context.h"

namespace tavrin {

/// A transform context with a buffer of the same length, and the correlations that go with them.
///
/// The correlations are unscaled direct sums. They use nothing of the object and do not allocate.
/// A null pointer, a length below 1 or lags out of range end the process with status 1.
template <Real T>
class BasicFftScratch {
public:
    explicit BasicFftScratch(int n);

    /// dst[k] = Σ src[i]·src[i + k] for k below nLags, where 1 ≤ nLags ≤ len.
    static void autoCorr(const T* src, int len, T* dst, int nLags);

    /// dst[l - loLag] = Σ a[k]·b[k + l] for l = loLag .. hiLag.
    static void crossCorr(const T* a, int lenA, const T* b, int lenB, T* dst, int loLag, int hiLag);

    /// Every lag at which the two overlap, the most negative first: lenA + lenB - 1 values. When a
    /// and b are the same pointer, both count as having the larger of the two lengths.
    static void correlate(const T* a, int lenA, const T* b, int lenB, T* dst);

    BasicFftContext<T> context;
    const HeapArray<T> buffer;  ///< n values for the owner's use, not initialised; null on failure
};

using FftScratch = BasicFftScratch<float>;
using FftScratchDouble = BasicFftScratch<double>;

}  // namespace tavrin
