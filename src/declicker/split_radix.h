#pragma once

// Split-radix Fourier transforms of floats, in place, without tables, allocation or scaling. The
// forward ones have the negative exponent. A length n that is not a power of two of at least 2 ends
// the process with status 1.
//
// Their twiddle factors come from recurrences in single precision, so the error grows with n.
// Where that matters, use "dsp/fft_context.h".

namespace tavrin {

/// Replaces n real samples by Re X[0], Re X[1], .., Re X[n/2], Im X[n/2 - 1], .., Im X[1].
void realFft(float* x, int n);

/// Replaces such a spectrum by n times the signal.
void realInverseFft(float* x, int n);

/// The forward transform of n complex samples, in natural order before and after.
void complexFft(float* re, float* im, int n);

/// Exchanges the first n/2 values with the next n/2.
void swapHalves(float* x, int n);

/// m where n = 2^m, or 0 when there is none.
int log2PowerOfTwo(int n);

}  // namespace tavrin
