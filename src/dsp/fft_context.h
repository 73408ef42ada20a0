#pragma once

#include <cstdint>

#include "platform/allocation.h"
#include "platform/fft.h"
#include "platform/vector_math.h"

namespace tavrin {

/// How the half spectrum of n real samples is held in n reals. For n = 8, with Rk and Ik the real
/// and imaginary part of bin k:
namespace RealSpectrumLayout {
inline constexpr std::int32_t Packed = 1;       ///< R0 R1 I1 R2 I2 R3 I3 R4
inline constexpr std::int32_t Permuted = 2;     ///< R0 R4 R1 I1 R2 I2 R3 I3
inline constexpr std::int32_t HalfComplex = 3;  ///< R0 R1 R2 R3 R4 I3 I2 I1
}  // namespace RealSpectrumLayout

/// Fourier transforms of one length n, as "platform/fft.h" defines them: the forward ones are not
/// scaled, and the inverse ones are divided by n, except from the HalfComplex layout.
///
/// Allocates only when it is built. Contexts share nothing, so each may run on its own thread.
///
/// Transforming needs n to be a power of two, and at least 2 for real samples. Otherwise, or with a
/// null pointer, the process ends with status 1. So it does when there is no memory for the tables,
/// and when an operation needs the work buffer that there was no memory for.
template <Real T>
class BasicFftContext {
public:
    explicit BasicFftContext(int n);

    /// In place. An unknown layout counts as Packed.
    void realForward(T* data, int layout);

    /// In place, likewise. From HalfComplex the result is NOT divided by n.
    void realInverse(T* data, int layout);

    /// Between n samples and n/2 + 1 bins.
    void realForwardTo(const T* in, Complex<T>* out);
    void realForwardSplit(const T* in, T* re, T* im);
    void realInverseFrom(const Complex<T>* in, T* out);
    void realInverseSplit(const T* re, const T* im, T* out);

    /// Between n complex values and n. The outputs may be the inputs.
    void complexForward(Complex<T>* data);
    void complexInverse(Complex<T>* data);
    void complexForwardTo(const Complex<T>* in, Complex<T>* out);
    void complexInverseTo(const Complex<T>* in, Complex<T>* out);
    void complexForwardSplit(T* re, T* im);
    void complexInverseSplit(T* re, T* im);
    void complexForwardSplitTo(const T* reIn, const T* imIn, T* reOut, T* imOut);
    void complexInverseSplitTo(const T* reIn, const T* imIn, T* reOut, T* imOut);

    /// Rearranges a half spectrum in place. With an unknown layout on either side it does nothing.
    void convertLayout(T* data, int from, int to);
    void convertFromPacked(T* data, int to);
    void convertFromPermuted(T* data, int to);
    void convertFromHalfComplex(T* data, int to);

    const int order;  ///< log2 of the length, to the nearest integer
    const int length;

private:
    RealFft<T>& real();
    ComplexFft<T>& complex();
    Complex<T>* workBuffer();

    RealFft<T> realFft;
    ComplexFft<T> complexFft;
    HeapArray<Complex<T>> work;
};

using FftContext = BasicFftContext<float>;
using FftContextDouble = BasicFftContext<double>;

/// The smallest power of two not below n, or 0 when no int holds it.
int nextPow2(int n);

/// dst[i] = (re[i], im[i]); nothing for n < 1.
template <Real T>
void interleaveComplex(const T* re, const T* im, Complex<T>* dst, int n) {
    interleave(re, im, partsOf(dst), n);
}

/// (re[i], im[i]) = src[i]; nothing for n < 1.
template <Real T>
void deinterleaveComplex(const Complex<T>* src, T* re, T* im, int n) {
    deinterleave(partsOf(src), re, im, n);
}

}  // namespace tavrin
