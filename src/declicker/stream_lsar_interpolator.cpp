#include "declicker/stream_lsar_interpolator.h"

#include <algorithm>
#include <cmath>

#include "dsp/fft_scratch.h"
#include "platform/dither.h"
#include "repair/gap_filling.h"
#include "repair/hann.h"
#include "repair/linear_prediction.h"

namespace tavrin {
namespace {

constexpr float ditherPeakToPeak = 3e-6F;
constexpr double leastFrameEnergy = 1e-9;

}  // namespace

StreamLsarInterpolator::StreamLsarInterpolator(int numChannels, int, int blockLength,
                                               int iterations)
    : numChannels(numChannels),
      blockLength(blockLength),
      iterations(iterations),
      sampleBuffer(numChannels, historyLength + blockLength),
      flagBuffer(numChannels, historyLength + blockLength),
      coefficients(maxOrder, maxOrder),
      solver(maxOrder, maxGap) {
    require(blockLength >= shortestBlock && solver.isValid());
    runs.reserve(blockLength / 2 + 1);  // with every other sample flagged
    frame.resize(blockLength);
    for (int j = 0; j < blockLength; ++j) window.push_back(hann(j, blockLength) / blockLength);
}

void StreamLsarInterpolator::reset() {
    sampleBuffer.clear();
    flagBuffer.clear();
    coefficients.clear();
    solver.reset();
}

int StreamLsarInterpolator::process(const float* const* in, float* const* out, int* const* flags) {
    const auto handOn = [this](auto* buffer, auto* to) {
        std::copy_n(buffer + windowStart, blockLength, to);
        std::copy(buffer + blockLength, buffer + blockLength + historyLength, buffer);
    };

    for (int c = 0; c < numChannels; ++c) {
        std::copy_n(in[c], blockLength, sampleBuffer[c] + historyLength);
        std::copy_n(flags[c], blockLength, flagBuffer[c] + historyLength);
        findRuns(flagBuffer[c]);

        const int order = modelOrder();
        for (int pass = 0; pass < iterations; ++pass) {
            estimateModels(sampleBuffer[c], order);
            for (const Run& run : runs) {
                if (run.length < maxGap) repair(sampleBuffer[c], run);
            }
        }

        handOn(sampleBuffer[c], out[c]);
        handOn(flagBuffer[c], flags[c]);
    }
    return 0;
}

// A run that crosses the window's end is followed until it is too long to repair. Its remainder
// opens the next window, and is repaired once more there.
void StreamLsarInterpolator::findRuns(const int* flags) {
    const int* windowEnd = flags + windowStart + blockLength;
    const auto isNotDamaged = [](int flag) { return flag != 1; };

    runs.clear();
    for (const int* start = std::find(flags + windowStart, windowEnd, 1); start < windowEnd;) {
        const int* end = std::find(start, windowEnd, 0);
        if (end == windowEnd) end = std::find_if(end, end + maxGap, isNotDamaged);
        runs.push_back({static_cast<int>(start - flags), static_cast<int>(end - start)});
        start = std::find(std::min(end, windowEnd), windowEnd, 1);
    }
}

int StreamLsarInterpolator::modelOrder() const {
    int longest = 1;
    for (const Run& run : runs) longest = std::max(longest, run.length);
    return std::min(2 * longest, maxOrder - 1);
}

/// A window that is silent, or not finite, leaves the models as they were.
void StreamLsarInterpolator::estimateModels(const float* samples, int order) {
    Dither dither;
    for (int j = 0; j < blockLength; ++j) {
        frame[j] = samples[windowStart + j] * window[j] + dither.noise(ditherPeakToPeak);
    }
    FftScratchDouble::autoCorr(frame.data(), blockLength, autocorrelation.data(), order + 1);
    if (autocorrelation[0] > leastFrameEnergy && std::isfinite(autocorrelation[0])) {
        levinsonDurbinAllOrdersCoefs(autocorrelation.data(), coefficients.data(), order);
    }
}

// `fillGap` never writes an estimate that is not finite. One run's repair is the next one's
// context, so NaN could otherwise be passed down the stream for ever.
void StreamLsarInterpolator::repair(float* samples, Run run) {
    const int order = 2 * run.length;
    gatherKnownSamples(samples, run.start, run.length, order, knownSamples.data());
    const int status = solver.solve(knownSamples.data(), coefficients[order], order, run.length);
    fillGap(samples, run.start, run.length, knownSamples.data(), status);
}

}  // namespace tavrin
