/*
 * Runs real and complex transforms of one fixed length and rearranges real half spectra between
 * three layouts. Every transform is reached through real() or complex(), which check the length
 * first. The in-place real transforms work in Packed, so conversion comes after the forward one
 * and before the inverse. Conversions to or from HalfComplex and the complex SplitTo transforms
 * overwrite one shared work buffer, so a single object must not run two of them at once.
 */
#include "dsp/fft_context.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/vector_ops.h"
#include "platform/preconditions.h"

namespace tavrin {
namespace {

using namespace RealSpectrumLayout;

int nearestOrder(int n) {
    // Rounding absorbs small errors in the logarithm. A length of 6 gives order 3, and since 1 <<
    // 3 is 8, the later length checks reject it.
    return n < 1 ? 0 : static_cast<int>(std::lround(std::log2(n)));
}

bool isLayout(int layout) {
    return layout == Packed || layout == Permuted || layout == HalfComplex;
}

/// Where the value at position i ≥ 1 of the Packed layout lies in the HalfComplex one.
int halfComplexPosition(int i, int n) {
    // For n = 8, R1 stays at 1, I1 moves from 2 to 7, and R4 from 7 to 4.
    return i % 2 == 1 ? (i + 1) / 2 : n - i / 2;
}

}  // namespace

// Both transforms are built from order, so order must stay declared before them in the class. A
// failed work allocation shows only when workBuffer() is called.
template <Real T>
BasicFftContext<T>::BasicFftContext(int n)
    : order(nearestOrder(n)),
      length(n),
      realFft(order),
      complexFft(order),
      work(tryAllocate<Complex<T>>(n)) {}

template <Real T>
RealFft<T>& BasicFftContext<T>::real() {
    require(length == 1 << order);
    return realFft;
}

template <Real T>
ComplexFft<T>& BasicFftContext<T>::complex() {
    require(length == 1 << order);
    return complexFft;
}

template <Real T>
Complex<T>* BasicFftContext<T>::workBuffer() {
    require(work != nullptr);
    return work.get();
}

template <Real T>
void BasicFftContext<T>::realForward(T* data, int layout) {
    real().forwardPacked(data);
    convertFromPacked(data, layout);
}

template <Real T>
void BasicFftContext<T>::realInverse(T* data, int layout) {
    convertLayout(data, layout, Packed);
    // Going through realForward and back in HalfComplex therefore multiplies the samples by n.
    real().inversePacked(
        data, layout == HalfComplex ? InverseScaling::none : InverseScaling::dividedByLength);
}

template <Real T>
void BasicFftContext<T>::realForwardTo(const T* in, Complex<T>* out) {
    real().forward(in, out);
}

template <Real T>
void BasicFftContext<T>::realForwardSplit(const T* in, T* re, T* im) {
    real().forward(in, re, im);
}

template <Real T>
void BasicFftContext<T>::realInverseFrom(const Complex<T>* in, T* out) {
    real().inverse(in, out);
}

template <Real T>
void BasicFftContext<T>::realInverseSplit(const T* re, const T* im, T* out) {
    real().inverse(re, im, out);
}

template <Real T>
void BasicFftContext<T>::complexForward(Complex<T>* data) {
    complex().forward(data, data);
}

template <Real T>
void BasicFftContext<T>::complexInverse(Complex<T>* data) {
    complex().inverse(data, data);
}

template <Real T>
void BasicFftContext<T>::complexForwardTo(const Complex<T>* in, Complex<T>* out) {
    complex().forward(in, out);
}

template <Real T>
void BasicFftContext<T>::complexInverseTo(const Complex<T>* in, Complex<T>* out) {
    complex().inverse(in, out);
}

template <Real T>
void BasicFftContext<T>::complexForwardSplit(T* re, T* im) {
    complex().forward(re, im);
}

template <Real T>
void BasicFftContext<T>::complexInverseSplit(T* re, T* im) {
    complex().inverse(re, im);
}

template <Real T>
void BasicFftContext<T>::complexForwardSplitTo(const T* reIn, const T* imIn, T* reOut, T* imOut) {
    // Both inputs are gathered in the work buffer before either output is written, so the outputs
    // may overwrite them.
    VectorOps::realToCplx(reIn, imIn, workBuffer(), length);
    complexForward(workBuffer());
    VectorOps::cplxToReal(workBuffer(), reOut, imOut, length);
}

template <Real T>
void BasicFftContext<T>::complexInverseSplitTo(const T* reIn, const T* imIn, T* reOut, T* imOut) {
    VectorOps::realToCplx(reIn, imIn, workBuffer(), length);
    complexInverse(workBuffer());
    VectorOps::cplxToReal(workBuffer(), reOut, imOut, length);
}

// Every conversion goes by way of Packed. R0 comes first in all three layouts and never moves.
template <Real T>
void BasicFftContext<T>::convertLayout(T* data, int from, int to) {
    if (from == to || !isLayout(from) || !isLayout(to)) return;
    const int n = length;
    require(data && n >= 2 && n == 1 << order);

    if (from == Permuted) {
        // For n = 8 this lifts R4 out of position 1, closes the gap and puts R4 last. The
        // overlapping shift goes left, so copying forwards reads each value before it is
        // overwritten.
        const T nyquist = data[1];
        std::copy(data + 2, data + n, data + 1);
        data[n - 1] = nyquist;
    } else if (from == HalfComplex) {
        // The reordering would overwrite values still to be read, so it works from a copy.
        T* copy = partsOf(workBuffer());
        std::copy_n(data, n, copy);
        for (int i = 1; i < n; ++i) data[i] = copy[halfComplexPosition(i, n)];
    }

    if (to == Permuted) {
        const T nyquist = data[n - 1];
        // This shift goes right, so it has to start from the end.
        std::copy_backward(data + 1, data + n - 1, data + n);
        data[1] = nyquist;
    } else if (to == HalfComplex) {
        T* copy = partsOf(workBuffer());
        std::copy_n(data, n, copy);
        for (int i = 1; i < n; ++i) data[halfComplexPosition(i, n)] = copy[i];
    }
}

template <Real T>
void BasicFftContext<T>::convertFromPacked(T* data, int to) {
    convertLayout(data, Packed, to);
}

template <Real T>
void BasicFftContext<T>::convertFromPermuted(T* data, int to) {
    convertLayout(data, Permuted, to);
}

template <Real T>
void BasicFftContext<T>::convertFromHalfComplex(T* data, int to) {
    convertLayout(data, HalfComplex, to);
}

template class BasicFftContext<float>;
template class BasicFftContext<double>;

int nextPow2(int n) {
    constexpr int largestPower = 1 << 30;
    if (n > largestPower) return 0;
    // Without the lower bound, a negative n would turn into a huge unsigned value. 0 and 1 both
    // give 1, and 5 gives 8.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(n, 1))));
}

}  // namespace tavrin
