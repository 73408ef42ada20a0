#pragma once

// Fourier transforms of n = 2^order points:
//
//     forward   X[k] = Σ x[j]·e^(-2πi·jk/n)
//     inverse   x[j] = (1/n)·Σ X[k]·e^(+2πi·jk/n)
//
// An object builds its tables and its work space when it is constructed and shares nothing. So no
// transform allocates, and separate objects may run on separate threads. An output may be the
// same memory as an input.
//
// An order outside 0 .. 30, a null pointer, or no memory for the tables ends the process with
// status 1.

#include "platform/allocation.h"
#include "platform/element_types.h"
#include "platform/vector_unit.h"

namespace tavrin {

/// Owns the two arrays of a `SplitComplex`, each starting on a cache line.
template <Real T>
class SplitBuffer {
public:
    explicit SplitBuffer(int length);

    SplitComplex<T> values() { return parts; }
    SplitComplex<const T> table(int first = 0) const {
        return {parts.re + first, parts.im + first};
    }

private:
    HeapArray<T> storage;
    SplitComplex<T> parts;
};

template <Real T>
class ComplexFft {
public:
    explicit ComplexFft(int order, const VectorUnit& unit = widestVectorUnit());

    /// In place, on n real and n imaginary parts.
    void forward(T* re, T* im);
    void inverse(T* re, T* im);

    /// From n complex values to n.
    void forward(const Complex<T>* in, Complex<T>* out);
    void inverse(const Complex<T>* in, Complex<T>* out);

private:
    template <Real>
    friend class RealFft;

    /// Transforms `input` forwards; the result lies in `input` or in `spare`.
    SplitComplex<T> run();
    void transformSplit(T* re, T* im, T scale);

    int n;
    const Kernels<T>& kernels;
    SplitBuffer<T> roots;
    SplitBuffer<T> input;
    SplitBuffer<T> spare;
};

/// Whether an inverse transform divides by n.
enum class InverseScaling { dividedByLength, none };

/// Between n real samples and the bins X[0] .. X[n/2]. The first and the last bin are real: their
/// imaginary parts are written as 0 and are not read. Transforming needs an order of at least 1.
template <Real T>
class RealFft {
public:
    explicit RealFft(int order, const VectorUnit& unit = widestVectorUnit());

    /// With the bins as n/2 + 1 real and n/2 + 1 imaginary parts.
    void forward(const T* signal, T* re, T* im);
    void inverse(const T* re, const T* im, T* signal,
                 InverseScaling scaling = InverseScaling::dividedByLength);

    /// With the bins as n/2 + 1 complex values.
    void forward(const T* signal, Complex<T>* spectrum);
    void inverse(const Complex<T>* spectrum, T* signal);

    /// In place, with the bins packed into n reals: R0, R1, I1, R2, I2, .., R(n/2).
    void forwardPacked(T* data);
    void inversePacked(T* data, InverseScaling scaling);

private:
    int half;
    ComplexFft<T> pairs;
    SplitBuffer<T> roots;
    SplitBuffer<T> bins;
};

}  // namespace tavrin
