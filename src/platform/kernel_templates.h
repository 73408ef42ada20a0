#pragma once

// The kernels of "platform/vector_unit.h", written once for every vector width.
//
// Each kernels_*.cpp compiles them for its own instruction set. The linker must never take one
// file's copy of a function for another's, so everything here has internal linkage and calls no
// function of the standard library.

#include <type_traits>
#include <utility>

#include "platform/vector_unit.h"

namespace tavrin {
namespace {

/// `Lanes` values side by side, with the arithmetic operators of one.
template <class T, int Lanes>
struct PackOf {
    using Type [[gnu::vector_size(Lanes * sizeof(T))]] = T;
};

template <class T>
struct PackOf<T, 1> {
    using Type = T;
};

template <class T, int Lanes>
struct Simd {
    using Pack = typename PackOf<T, Lanes>::Type;

    static Pack load(const T* from) {
        Pack pack;
        __builtin_memcpy(&pack, from, sizeof pack);
        return pack;
    }

    static void store(Pack pack, T* to) { __builtin_memcpy(to, &pack, sizeof pack); }

    static Pack broadcast(T value) { return value - Pack{}; }

    /// Lane l of the result is lane `Pick{}(l)` of a and b laid end to end.
    template <class Pick>
    static Pack shuffle(Pack a, Pack b) {
        if constexpr (Lanes == 1) {
            return Pick{}(0) == 0 ? a : b;
        } else {
            return shuffle<Pick>(a, b, std::make_integer_sequence<int, Lanes>{});
        }
    }

    template <class Pick, int... Lane>
    static Pack shuffle(Pack a, Pack b, std::integer_sequence<int, Lane...>) {
        return __builtin_shufflevector(a, b, Pick{}(Lane)...);
    }
};

/// `Unit` gives the number of lanes, and the way to add a product of floats without rounding it.
template <class Unit, class T>
struct CorrelationKernel {
    static constexpr int lanes = Unit::template lanes<T>;
    using Packs = Simd<T, lanes>;
    using Pack = typename Packs::Pack;

    static Pack addProduct(Pack sum, Pack a, Pack b) {
        if constexpr (std::is_same_v<T, float>) {
            return Unit::addExactProduct(sum, a, b);
        } else {
            return sum + a * b;
        }
    }

    // Each lane sums one lag in template order, so the result does not depend on the vector width.
    template <int Count>
    static void accumulatePacks(const T* a, int n, const T* b, T* sums) {
        Pack running[Count];
        for (int p = 0; p < Count; ++p) running[p] = Packs::load(sums + p * lanes);
        for (int i = 0; i < n; ++i) {
            const Pack weight = Packs::broadcast(a[i]);
#pragma GCC unroll 8
            for (int p = 0; p < Count; ++p) {
                running[p] = addProduct(running[p], weight, Packs::load(b + i + p * lanes));
            }
        }
        for (int p = 0; p < Count; ++p) Packs::store(running[p], sums + p * lanes);
    }

    // Eight independent sums hide the latency of the additions.
    template <int Count = 8>
    static void accumulateLags(const T* a, int n, const T* b, T* sums, int lags) {
        int done = 0;
        for (; lags - done >= Count * lanes; done += Count * lanes) {
            accumulatePacks<Count>(a, n, b + done, sums + done);
        }
        if constexpr (Count > 1) {
            if (done < lags) accumulateLags<Count / 2>(a, n, b + done, sums + done, lags - done);
        }
    }
};

/// Stockham's self-sorting transform, by decimation in frequency. Before a pass of stride s, the
/// data are s interleaved sequences, each still to be transformed.
template <class T, int Lanes>
struct FourierKernel {
    using Packs = Simd<T, Lanes>;
    using Pack = typename Packs::Pack;
    using Narrow = FourierKernel<T, 1>;
    using Data = SplitComplex<T>;
    using Table = SplitComplex<const T>;

    struct Value {
        Pack re, im;

        Value operator+(const Value& z) const { return {re + z.re, im + z.im}; }
        Value operator-(const Value& z) const { return {re - z.re, im - z.im}; }
        Value operator*(const Value& z) const {
            return {re * z.re - im * z.im, re * z.im + im * z.re};
        }
        Value scaled(T factor) const { return {re * factor, im * factor}; }
        Value conjugate() const { return {re, -im}; }
        Value timesI() const { return {-im, re}; }
    };

    template <class Source>
    static Value load(Source from, int i) {
        return {Packs::load(from.re + i), Packs::load(from.im + i)};
    }

    static Value broadcast(Table from, int i) {
        return {Packs::broadcast(from.re[i]), Packs::broadcast(from.im[i])};
    }

    static void store(const Value& z, Data to, int i) {
        Packs::store(z.re, to.re + i);
        Packs::store(z.im, to.im + i);
    }

    template <class Pick>
    static Value shuffle(const Value& a, const Value& b, Pick) {
        return {Packs::template shuffle<Pick>(a.re, b.re),
                Packs::template shuffle<Pick>(a.im, b.im)};
    }

    static Value reversed(const Value& z) {
        return shuffle(z, z, [](int lane) { return Lanes - 1 - lane; });
    }

    static void radix2Pass(Data x, Data y, Table roots, int n, int stride) {
        for (int group = 0; group < n / 2; group += stride) {
            const Value root = broadcast(roots, group);
            for (int i = group; i < group + stride; i += Lanes) {
                const Value a = load(x, i);
                const Value b = load(x, i + n / 2);
                store(a + b, y, i + group);
                store((a - b) * root, y, i + group + stride);
            }
        }
    }

    // The same pass where a pack spans several groups: its lanes need different roots, and sums
    // and differences leave it in alternating runs of `Stride`.
    template <int Stride>
    static void shufflingRadix2Pass(Data x, Data y, Table roots, int n) {
        constexpr auto groupStart = [](int lane) { return lane - lane % Stride; };
        constexpr auto lowRuns = [](int lane) {
            const int run = lane / Stride;
            const int source = run % 2 == 0 ? 0 : Lanes;
            return source + run / 2 * Stride + lane % Stride;
        };
        constexpr auto highRuns = [](int lane) { return decltype(lowRuns){}(lane + Lanes); };

        for (int i = 0; i < n / 2; i += Lanes) {
            const Value a = load(x, i);
            const Value b = load(x, i + n / 2);
            const Value root = load(roots, i);
            const Value sum = a + b;
            const Value difference = (a - b) * shuffle(root, root, groupStart);
            store(shuffle(sum, difference, lowRuns), y, 2 * i);
            store(shuffle(sum, difference, highRuns), y, 2 * i + Lanes);
        }
    }

    static void radix4Pass(Data x, Data y, Table roots, int n, int stride) {
        const int quarter = n / 4;
        for (int group = 0; group < quarter; group += stride) {
            const Value root1 = broadcast(roots, group);
            const Value root2 = broadcast(roots, 2 * group);
            const Value root3 = broadcast(roots, 3 * group);
            for (int i = group; i < group + stride; i += Lanes) {
                const Value a = load(x, i);
                const Value b = load(x, i + quarter);
                const Value c = load(x, i + 2 * quarter);
                const Value d = load(x, i + 3 * quarter);
                const Value turned = (b - d).timesI();
                const int out = i + 3 * group;
                store((a + c) + (b + d), y, out);
                store(((a - c) - turned) * root1, y, out + stride);
                store(((a + c) - (b + d)) * root2, y, out + 2 * stride);
                store(((a - c) + turned) * root3, y, out + 3 * stride);
            }
        }
    }

    // Below the widest unit's pack every unit takes radix 2, so that all of them round alike.
    template <int Stride>
    static Data transformFrom(Data x, Data y, Table roots, int n) {
        if constexpr (Stride < widestPack) {
            if (Stride == n) return x;
            if constexpr (Stride < Lanes) {
                shufflingRadix2Pass<Stride>(x, y, roots, n);
            } else {
                radix2Pass(x, y, roots, n, Stride);
            }
            return transformFrom<2 * Stride>(y, x, roots, n);
        } else {
            return finishTransform(x, y, roots, n, Stride);
        }
    }

    static Data finishTransform(Data x, Data y, Table roots, int n, int stride) {
        if (stride == n) return x;
        if (stride == n / 2) {
            radix2Pass(x, y, roots, n, stride);
            return y;
        }
        radix4Pass(x, y, roots, n, stride);
        return finishTransform(y, x, roots, n, 4 * stride);
    }

    static Data transform(Data data, Data spare, Table roots, int n) {
        if (n < 2 * Lanes) return Narrow::template transformFrom<1>(data, spare, roots, n);
        return transformFrom<1>(data, spare, roots, n);
    }

    static void mixMirrorBins(Table in, Data out, Table turns, int n, T direction, T scale) {
        if constexpr (Lanes > 1) {
            if (n < 2 * Lanes) return Narrow::mixMirrorBins(in, out, turns, n, direction, scale);
        }
        for (int k = 1; k <= n / 2; k += Lanes) {
            const int mirror = n - k - (Lanes - 1);
            const Value low = load(in, k);
            const Value high = reversed(load(in, mirror)).conjugate();
            const Value turn = load(turns, k);
            const Value turned = (low - high) * Value{turn.re, turn.im * direction};
            store((low + high + turned).scaled(scale), out, k);
            store(reversed((low + high - turned).conjugate().scaled(scale)), out, mirror);
        }
    }
};

template <class Unit, class T>
constexpr Kernels<T> kernelsOf() {
    using Fourier = FourierKernel<T, Unit::template lanes<T>>;
    return {CorrelationKernel<Unit, T>::template accumulateLags<>, Fourier::transform,
            Fourier::mixMirrorBins};
}

template <class Unit>
constexpr VectorUnit describeUnit(const char* name) {
    return {name, kernelsOf<Unit, float>(), kernelsOf<Unit, double>()};
}

}  // namespace
}  // namespace tavrin
