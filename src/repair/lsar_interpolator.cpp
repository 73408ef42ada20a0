/*
 * Repairs a gap by cutting a windowed frame near it, fitting an autoregressive model to that
 * frame, and solving for the gap from the known samples on both sides. The mode decides where the
 * window lies and how far each side is trusted. The buffers are sized at construction, and the
 * window table and the last model carry over between calls. `windowLsarFrame` applies the same
 * window placement and order rule to a caller's record, without solving.
 */
#include "repair/lsar_interpolator.h"

#include <algorithm>

#include "platform/dither.h"
#include "repair/correlation.h"
#include "repair/gap_filling.h"
#include "repair/hann.h"
#include "repair/linear_prediction.h"
#include "repair/status.h"

namespace tavrin {
namespace {

constexpr int longestWindow = 1024;
constexpr int trustedOnWeakSide = 32;

// A noise floor keeps the model of a pure tone, or of silence, well conditioned.
constexpr double ditherPeakToPeak = 3e-6;
constexpr double leastFrameEnergy = 1e-10;

// For a positive `maxGap` the result is at least `maxGap`, so the solver's length limit of
// maxOrder + 1 covers the longest gap. A `maxGap` of 149 gives 298, and 150 gives 165.
int maxOrderFor(int maxGap) {
    constexpr int longGap = 150;
    return maxGap < longGap ? 2 * maxGap : static_cast<int>(maxGap * 1.1);
}

int orderFor(int length, int maxOrder) {
    return std::min(2 * length, maxOrder);
}

/// Where the window of n samples begins, counted from the gap's start.
int windowOffset(LsarMode mode, int n, int length) {
    // With n = 1024 and a gap of 20, the window begins at -1004, 0 or -512 for the left-weighted,
    // right-weighted and centred cases.
    switch (mode) {
        case LsarMode::leftWeighted:
            return length - n;
        case LsarMode::rightWeighted:
            return 0;
        default:
            return -(n / 2);
    }
}

/// Rises over nine tenths of its length and falls over the last, each as half a Hann window.
double lopsidedWindow(int i, int n, double fullTurn) {
    // For n = 1000 the rise takes 900 samples: the value is 0.5 at 450, 1 at 900 and 0.5 again at
    // 950.
    const int rise = static_cast<int>(0.9 * n);
    return i < rise ? hann(i, 1.8 * n, fullTurn) : hann(0.1 * n - (i - rise), 0.2 * n, fullTurn);
}

float windowValue(LsarMode mode, int i, int n, double fullTurn) {
    switch (mode) {
        case LsarMode::leftWeighted:
            return static_cast<float>(lopsidedWindow(i, n, fullTurn));
        case LsarMode::rightWeighted:
            return static_cast<float>(lopsidedWindow(n - 1 - i, n, fullTurn));
        default:
            return static_cast<float>(hann(i, n, fullTurn) / n);
    }
}

}  // namespace

LsarInterpolator::LsarInterpolator(int bufferLength, int maxGap)
    : maxGap(maxGap),
      maxOrder(maxOrderFor(maxGap)),
      windowLength(std::min(bufferLength, longestWindow)),
      solver(maxOrder + 1, maxOrder + 1),
      autocorrelation(tryAllocate<double>(maxOrder + 1)),
      arCoefficients(tryAllocate<double>(maxOrder + 1)),
      frame(tryAllocate<double>(windowLength)),
      knownSamples(tryAllocate<float>(2LL * (maxOrder + 1))),
      window(tryAllocate<float>(windowLength)) {}

bool LsarInterpolator::isValid() const {
    return solver.isValid() && autocorrelation && arCoefficients && frame && knownSamples && window;
}

void LsarInterpolator::reset() {
    std::fill_n(arCoefficients.get(), maxOrder + 1, 0.0);
}

int LsarInterpolator::interpolate(float* x, int start, int length, LsarMode mode, int) {
    if (length > maxGap) return RepairStatus::tooLong;
    if (length <= 0) return RepairStatus::ok;

    const int order = orderFor(length, maxOrder);
    prepareWindow(mode);
    cutFrame(x, start + windowOffset(mode, windowLength, length));
    estimateModel(order);
    gatherKnownSamples(x, start, length, order, knownSamples.get());
    // The solver writes its estimate over the front of the known samples, so they must be gathered
    // anew for each gap, and `fillGap` then reads the estimate from the same array.
    solve(mode, order, length);
    fillGap(x, start, length, knownSamples.get(), solver.lastStatus());
    return RepairStatus::ok;
}

void LsarInterpolator::prepareWindow(LsarMode mode) {
    if (windowMode == mode) return;
    windowMode = mode;
    for (int i = 0; i < windowLength; ++i) {
        window[i] = windowValue(mode, i, windowLength, singleTwoPi);
    }
}

void LsarInterpolator::cutFrame(const float* x, int first) {
    Dither dither;
    for (int i = 0; i < windowLength; ++i) {
        const float windowed = sampleOrSilence(x, first + i) * window[i];
        // The noise is added after the window, so that it keeps its full size at the ends, where
        // the window nears 0. A draw of 0 gives -1.5e-6, and the largest draw +1.5e-6.
        const double uniform = dither.draw() / double{Dither::largestDraw};
        frame[i] = windowed + (uniform - 0.5) * ditherPeakToPeak;
    }
}

void LsarInterpolator::estimateModel(int order) {
    autoCorrelation(frame.get(), windowLength, autocorrelation.get(), order);
    // A NaN energy fails this test too. The earlier coefficients then stay in use; after `reset`
    // they are zeros, which the solver reports as singular, so the gap becomes a straight line.
    if (autocorrelation[0] > leastFrameEnergy) {
        double error = 0;
        levinsonDurbin(autocorrelation.get(), arCoefficients.get(), order, &error);
    }
}

void LsarInterpolator::solve(LsarMode mode, int order, int length) {
    float* known = knownSamples.get();
    const double* a = arCoefficients.get();
    if (mode == LsarMode::leftWeighted) {
        solver.solveLimited(known, a, order, length, trustedOnWeakSide);
    } else if (mode == LsarMode::rightWeighted) {
        solver.solveLimitedReversed(known, a, order, length, trustedOnWeakSide);
    } else {
        solver.solve(known, a, order, length);
    }
}

void windowLsarFrame(LsarFrame* frame) {
    const int n = frame->windowLength;
    float* samples = frame->samples;
    const float* segment = samples + n + windowOffset(frame->mode, n, frame->length);
    // The segment starts at samples[0] or later, for instance at samples[20] for a left-weighted
    // gap of 20, so a forward pass reads each sample before overwriting it.
    for (int i = 0; i < n; ++i) samples[i] = segment[i] * windowValue(frame->mode, i, n, twoPi);
    frame->order = orderFor(frame->length, frame->maxOrder);

    // A multiplicative generator modulo 2^32, restarted from the index whenever it dies out.
    const std::uint32_t multiplier = static_cast<std::uint32_t>(frame->noiseMultiplier) * 10000U;
    std::uint32_t state = static_cast<std::uint32_t>(frame->noiseSeed) * 1000U;
    for (int i = 0; i < 2 * n; ++i) {
        // The multiplier is divisible by 16, so at most eight steps bring any state to 0 modulo
        // 2^32, and restarts recur throughout the record.
        state *= multiplier;
        if (state == 0) state = i;
        samples[i] = static_cast<float>(samples[i] + state * 0x1p-32);
    }
}

}  // namespace tavrin
