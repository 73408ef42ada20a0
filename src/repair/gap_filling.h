#pragma once

// What both interpolators do around a solve. The gap is x[start .. start + length - 1], and samples
// before index 0 are never read: they count as silence.

namespace tavrin {

inline float sampleOrSilence(const float* x, int index) {
    return index < 0 ? 0.0F : x[index];
}

/// Replaces the gap by equal steps between its two neighbours.
void drawStraightLine(float* x, int start, int length);

/// Copies the `order` samples before the gap and the `order` after it, as `LsarSolver` takes them.
void gatherKnownSamples(const float* x, int start, int length, int order, float* known);

/// Fills the gap with the solver's estimate, or with the straight line when the solve failed or
/// the estimate is not finite.
void fillGap(float* x, int start, int length, const float* estimate, int solverStatus);

}  // namespace tavrin
