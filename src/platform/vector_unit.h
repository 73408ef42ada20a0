#pragma once

// The few loops in which Tavrin spends its time, once for each vector unit of the processor.
// Engines use them through "platform/correlation.h" and "platform/fft.h".
//
// All units do the same arithmetic in the same order, so the width does not change a result. The
// one difference is that a unit which cannot fuse a multiply-add of floats rounds twice, by way of
// a double, and that changes the last bit of about one long sum in a million.

#include <span>

namespace tavrin {

/// Complex values held as two arrays.
template <class T>
struct SplitComplex {
    T* re;
    T* im;
};

/// The most elements that any unit handles side by side.
inline constexpr int widestPack = 8;

template <class T>
struct Kernels {
    /// sums[k] += a[i]·b[i + k] for i = 0 .. n-1 in that order, for each k below `lags`, which is a
    /// multiple of `widestPack`. A product of floats is added without being rounded first.
    void (*accumulateLags)(const T* a, int n, const T* b, T* sums, int lags);

    /// The forward transform of n = 2^m points, with roots[j] = e^(-2πi·j/n). It works back and
    /// forth between `data` and `spare`, and returns the one that holds the result.
    SplitComplex<T> (*transform)(SplitComplex<T> data, SplitComplex<T> spare,
                                 SplitComplex<const T> roots, int n);

    /// The step between a real spectrum and the complex one of half its length, either way.
    /// With S, D = in[k] ± conj(in[n - k]) and t = turns[k], conjugated when `direction` is -1:
    /// out[k] = scale·(S + t·D) and out[n - k] = scale·conj(S - t·D), for k = 1 .. n/2.
    void (*mixMirrorBins)(SplitComplex<const T> in, SplitComplex<T> out,
                          SplitComplex<const T> turns, int n, T direction, T scale);
};

struct VectorUnit {
    const char* name;
    Kernels<float> floats;
    Kernels<double> doubles;

    template <class T>
    const Kernels<T>& kernels() const {
        if constexpr (sizeof(T) == sizeof(float)) {
            return floats;
        } else {
            return doubles;
        }
    }
};

/// Plain C++, for any processor.
extern const VectorUnit portableUnit;

/// The units that this processor can run, narrowest first.
std::span<const VectorUnit* const> availableVectorUnits();

inline const VectorUnit& widestVectorUnit() {
    return *availableVectorUnits().back();
}

}  // namespace tavrin
