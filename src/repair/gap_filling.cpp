/*
 * Packs the samples on both sides of a gap for the solver, then writes the gap from its estimate
 * or from a fallback line.
 */
#include "repair/gap_filling.h"

#include <algorithm>
#include <cmath>

#include "repair/lsar_solver.h"

namespace tavrin {

void drawStraightLine(float* x, int start, int length) {
    if (length <= 0) return;
    const double before = sampleOrSilence(x, start - 1);
    const double after = x[start + length];
    // Dividing by length + 1 counts the steps between the neighbours: from 0 to 4 over a gap of 3,
    // the slope is 1 and the samples become 1, 2, 3.
    const auto slope = static_cast<float>((after - before) / (length + 1.0));
    for (int i = 0; i < length; ++i) x[start + i] = static_cast<float>((i + 1.0) * slope + before);
}

void gatherKnownSamples(const float* x, int start, int length, int order, float* known) {
    for (int i = 0; i < order; ++i) known[i] = sampleOrSilence(x, start - order + i);
    std::copy_n(x + start + length, order, known + order);
}

void fillGap(float* x, int start, int length, const float* estimate, int solverStatus) {
    const auto isFinite = [](float sample) { return std::isfinite(sample); };
    if (solverStatus == LsarSolver::solved && std::all_of(estimate, estimate + length, isFinite)) {
        std::copy_n(estimate, length, x + start);
    } else {
        drawStraightLine(x, start, length);
    }
}

}  // namespace tavrin
