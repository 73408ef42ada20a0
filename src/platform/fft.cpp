/*
 * Copies callers' data into aligned work buffers, runs the vector unit's forward kernel over them
 * and writes the result back out. An inverse is that same forward transform between two swaps of
 * real and imaginary parts, done by swapping pointers. A real transform of n points goes through a
 * complex one of n/2, whose bins are then mixed in mirrored pairs; its inverse mixes first and
 * transforms afterwards. The work buffers belong to the object and are overwritten, so one object
 * must not run two transforms at once.
 */
#include "platform/fft.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "platform/preconditions.h"
#include "platform/vector_math.h"

namespace tavrin {
namespace {

constexpr int largestOrder = 30;
constexpr std::size_t cacheLine = 64;

int lengthOfOrder(int order) {
    require(order >= 0 && order <= largestOrder);
    return 1 << order;
}

/// roots[j] = e^(-2πi·j/n) for j below `count`. Past the first quadrant each is an earlier one
/// turned by -i, which keeps the table exactly symmetric.
template <class T>
void fillRoots(SplitComplex<T> roots, int count, int n) {
    // This is 0 for n = 1 or 2, where every root is computed directly. For n = 8 it is 2, and root
    // 3 comes from root 1: (0.707, -0.707) gives (-0.707, -0.707).
    const int quarter = n / 4;
    for (int j = 0; j < count; ++j) {
        if (j < quarter || quarter == 0) {
            const Complex<T> root = fromPolar<T>(1, -2 * std::numbers::pi * j / n);
            roots.re[j] = root.real();
            roots.im[j] = root.imag();
        } else {
            roots.re[j] = roots.im[j - quarter];
            roots.im[j] = -roots.re[j - quarter];
        }
    }
}

// Exchanging real and imaginary parts before and after a forward transform makes it an inverse one.
template <class T>
SplitComplex<T> exchanged(SplitComplex<T> z) {
    return {z.im, z.re};
}

}  // namespace

template <Real T>
SplitBuffer<T>::SplitBuffer(int length) {
    constexpr std::int64_t perLine = cacheLine / sizeof(T);
    // Whole cache lines, so that the second array is aligned whenever the first is: 20 floats take
    // 32.
    const std::int64_t stride = (length / perLine + 1) * perLine;
    storage = tryAllocate<T>(2 * stride + perLine);
    if (!storage) std::fputs("No working Twd memory\n", stderr);
    require(storage != nullptr);

    // An aligned block still moves by a full line, 16 floats, which is what the extra `perLine`
    // elements are for.
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(storage.get()) % cacheLine;
    T* first = storage.get() + (cacheLine - misalignment) / sizeof(T);
    parts = {first, first + stride};
}

// `n` is declared first, so the order is checked before any buffer is sized from it.
template <Real T>
ComplexFft<T>::ComplexFft(int order, const VectorUnit& unit)
    : n(lengthOfOrder(order)), kernels(unit.kernels<T>()), roots(n), input(n), spare(n) {
    fillRoots(roots.values(), n, n);
}

// The passes alternate between the two buffers, so the contents of `input` are lost: n = 2 ends in
// `spare`, n = 4 back in `input`.
template <Real T>
SplitComplex<T> ComplexFft<T>::run() {
    return kernels.transform(input.values(), spare.values(), roots.table(), n);
}

template <Real T>
void ComplexFft<T>::transformSplit(T* re, T* im, T scale) {
    require(re && im);
    std::copy_n(re, n, input.values().re);
    std::copy_n(im, n, input.values().im);
    const SplitComplex<T> result = run();
    const auto scaled = [scale](T x) { return x * scale; };
    mapElements(re, n, scaled, result.re);
    mapElements(im, n, scaled, result.im);
}

template <Real T>
void ComplexFft<T>::forward(T* re, T* im) {
    transformSplit(re, im, 1);
}

template <Real T>
void ComplexFft<T>::inverse(T* re, T* im) {
    // One swap of the pointers serves both exchanges, since the results go back to where the data
    // came from.
    const SplitComplex<T> data = exchanged<T>({re, im});
    transformSplit(data.re, data.im, T{1} / n);
}

template <Real T>
void ComplexFft<T>::forward(const Complex<T>* in, Complex<T>* out) {
    require(in && out);
    deinterleave(partsOf(in), input.values().re, input.values().im, n);
    const SplitComplex<T> result = run();
    interleave(result.re, result.im, partsOf(out), n);
}

template <Real T>
void ComplexFft<T>::inverse(const Complex<T>* in, Complex<T>* out) {
    require(in && out);
    const SplitComplex<T> start = exchanged(input.values());
    deinterleave(partsOf(in), start.re, start.im, n);
    const SplitComplex<T> result = exchanged(run());
    const auto scaled = [scale = T{1} / n](T re, T im) { return Complex<T>(re, im) * scale; };
    mapElements(out, n, scaled, result.re, result.im);
}

// The even and odd samples are transformed together, as the real and imaginary parts of n/2 complex
// ones. Bins k and n/2 - k of that transform yield the same two bins of the real one, by way of
// the factor -i·e^(-2πi·k/n), which is the root a quarter turn further on.
template <Real T>
RealFft<T>::RealFft(int order, const VectorUnit& unit)
    : half(lengthOfOrder(order) / 2),
      pairs(std::max(order - 1, 0), unit),
      roots(half + 1),
      bins(half + 1) {
    fillRoots(roots.values(), half + 1, lengthOfOrder(order));
}

template <Real T>
void RealFft<T>::forward(const T* signal, T* re, T* im) {
    require(half >= 1 && signal && re && im);
    deinterleave(signal, pairs.input.values().re, pairs.input.values().im, half);
    const SplitComplex<T> z = pairs.run();
    // Starting the table at half/2, a quarter turn of n, supplies the factor -i. Bin 0 has no
    // mirror below `half`, so it is split by hand: the signal 1, 2 gives bins 3 and -1.
    pairs.kernels.mixMirrorBins({z.re, z.im}, {re, im}, roots.table(half / 2), half, 1, 0.5);
    re[0] = z.re[0] + z.im[0];
    re[half] = z.re[0] - z.im[0];
    im[0] = im[half] = 0;
}

template <Real T>
void RealFft<T>::inverse(const T* re, const T* im, T* signal, InverseScaling scaling) {
    require(half >= 1 && re && im && signal);
    // Mixing without the forward's 0.5 doubles the bins, and the unscaled transform multiplies by
    // `half`, so the signal returns n times too large unless 0.5 / half cancels that.
    const T scale = scaling == InverseScaling::none ? 1 : T{0.5} / half;
    const SplitComplex<T> z = exchanged(pairs.input.values());
    pairs.kernels.mixMirrorBins({re, im}, z, roots.table(half / 2), half, -1, scale);
    z.re[0] = (re[0] + re[half]) * scale;
    z.im[0] = (re[0] - re[half]) * scale;
    const SplitComplex<T> samples = exchanged(pairs.run());
    interleave(samples.re, samples.im, signal, half);
}

template <Real T>
void RealFft<T>::forward(const T* signal, Complex<T>* spectrum) {
    require(spectrum != nullptr);
    const auto [re, im] = bins.values();
    forward(signal, re, im);
    interleave(re, im, partsOf(spectrum), half + 1);
}

template <Real T>
void RealFft<T>::inverse(const Complex<T>* spectrum, T* signal) {
    require(spectrum != nullptr);
    const auto [re, im] = bins.values();
    deinterleave(partsOf(spectrum), re, im, half + 1);
    inverse(re, im, signal);
}

template <Real T>
void RealFft<T>::forwardPacked(T* data) {
    const auto [re, im] = bins.values();
    forward(data, re, im);
    data[0] = re[0];
    interleave(re + 1, im + 1, data + 1, half - 1);
    data[2 * half - 1] = re[half];
}

template <Real T>
void RealFft<T>::inversePacked(T* data, InverseScaling scaling) {
    // Checked here already, because `data` is indexed before the inner call: with half = 0 the
    // last index would be -1.
    require(half >= 1 && data);
    const auto [re, im] = bins.values();
    re[0] = data[0];
    deinterleave(data + 1, re + 1, im + 1, half - 1);
    re[half] = data[2 * half - 1];
    inverse(re, im, data, scaling);
}

template class SplitBuffer<float>;
template class SplitBuffer<double>;
template class ComplexFft<float>;
template class ComplexFft<double>;
template class RealFft<float>;
template class RealFft<double>;

}  // namespace tavrin
