#pragma once

// Correlations by direct sums, in float or double. A sum is rounded to its type after every term.
// The output may not overlap the inputs. Nothing here allocates or keeps state.

#include "platform/element_types.h"

namespace tavrin {

/// r[k] = Σ x[i]·x[i + k] for k = 0 .. maxLag. Lags of n and more give 0; a maxLag of -1 writes
/// nothing.
template <Real T>
void autoCorrelation(const Same<T>* x, int n, T* r, int maxLag);

/// The `mode` of `crossCorrelation`. Any other value leaves the sums as they are.
namespace CorrelationScaling {
inline constexpr int none = 0;
inline constexpr int byTotalLength = 1;      ///< divided by tmplLength + sigLength
inline constexpr int byRemainingLength = 2;  ///< out[k] divided by tmplLength + sigLength - k
inline constexpr int byPeak = 3;             ///< divided by the largest magnitude, unless that is 0
}  // namespace CorrelationScaling

/// Slides a template along a signal: out[k] = Σ tmpl[i]·sig[startLag + k + i] for k below
/// `lagCount`, scaled according to `mode`. Returns 0.
///
/// The signal is the `sigLength` samples from sig[max(startLag, 0)] on, with silence around them.
/// `byRemainingLength` leaves the sums from k = tmplLength + sigLength on unscaled.
template <Real T>
int crossCorrelation(const Same<T>* tmpl, int tmplLength, const Same<T>* sig, int sigLength, T* out,
                     int lagCount, int startLag, int mode);

/// As `crossCorrelation`, with each sum divided by the root of the template's energy times that of
/// the window under it: 1 where the window is a scaled copy of the template, and 0 where either is
/// silent. Returns 0. The template holds at least one sample.
///
/// For finite input every score lies within [-1, 1]. A window that holds NaN or infinity scores
/// NaN, and does not affect the others.
template <Real T>
int normalizedCrossCorrelation(const Same<T>* tmpl, int tmplLength, const Same<T>* sig,
                               int sigLength, T* out, int lagCount, int startLag);

}  // namespace tavrin
