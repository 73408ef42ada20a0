#include "declicker/prediction_error_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/dither.h"
#include "repair/correlation.h"
#include "repair/hann.h"
#include "repair/linear_prediction.h"

namespace tavrin {
namespace {

constexpr float ditherPeakToPeak = 1e-6F;
constexpr double leastFrameEnergy = 1e-10;
constexpr int levelRank = 11;

}  // namespace

int compareFloatAscending(const float* a, const float* b) {
    if (*a > *b) return 1;
    return *a == *b ? 0 : -1;
}

PredictionErrorMeasure::PredictionErrorMeasure(int numChannels, int hop)
    : hop(hop),
      channels(numChannels),
      frameWindow(hop),
      arFrame(numChannels, hop),
      lpcTable(filterOrder + 1, filterOrder + 1),
      scratch(filterOrder + 2 * hop),
      errors(2 * hop) {
    require(hop > filterOrder);
    for (int k = 0; k < hop; ++k) frameWindow[k] = static_cast<float>(hann(k, hop) / hop);
}

// Sample by sample across the channels, so that the dither does not depend on the block size.
void PredictionErrorMeasure::observeLoud(const float* const* loud, int offset, int hopPos, int n) {
    const int numChannels = static_cast<int>(channels.size());
    Dither dither;
    for (int i = 0; i < n; ++i) {
        const double weight = frameWindow[hopPos + i];
        for (int c = 0; c < numChannels; ++c) {
            arFrame[c][hopPos + i] = weight * loud[c][offset + i] + dither.noise(ditherPeakToPeak);
        }
    }
}

float PredictionErrorMeasure::measure(int channel, const float* residual, float* statistic) {
    Channel& state = channels[channel];
    estimateModel(arFrame[channel], state.coefficientRing[state.ringPos]);

    // The next slot holds the oldest model, made three hops ago.
    state.ringPos = (state.ringPos + 1) % modelsKept;
    filterBothWays(state, state.coefficientRing[state.ringPos], residual, statistic);
    return updateLevel(state, statistic);
}

void PredictionErrorMeasure::reset() {
    std::ranges::fill(channels, Channel{});
    arFrame.clear();
    lpcTable.clear();
}

/// A frame that is silent, or not finite, leaves the model as it was.
void PredictionErrorMeasure::estimateModel(const double* frame, Polynomial& model) {
    Polynomial autocorrelation;
    autoCorrelation(frame, hop, autocorrelation.data(), filterOrder);
    if (autocorrelation[0] <= leastFrameEnergy || !std::isfinite(autocorrelation[0])) return;

    Polynomial lpcErrors;
    levinsonDurbinAllOrders(autocorrelation.data(), lpcTable.data(), filterOrder, lpcErrors.data());
    std::copy_n(lpcTable[filterOrder], model.size(), model.begin());
}

// The filter keeps its memory from pass to pass and from hop to hop, so both passes are one run
// over the old memory, the hop, and the hop reversed.
void PredictionErrorMeasure::filterBothWays(Channel& channel, const Polynomial& model,
                                            const float* residual, float* statistic) {
    float* fed = std::copy(channel.filterState.begin(), channel.filterState.end(), scratch.data());
    std::copy_n(residual, hop, fed);
    std::reverse_copy(residual, residual + hop, fed + hop);
    std::copy(scratch.end() - filterOrder, scratch.end(), channel.filterState.begin());

    for (int i = 0; i < 2 * hop; ++i) {
        double error = fed[i];
        for (int j = filterOrder; j >= 1; --j) error += model[j] * fed[i - j];
        errors[i] = std::abs(error);
    }
    for (int k = 0; k < hop; ++k) {
        const auto forward = static_cast<float>(errors[k]);
        statistic[k] = static_cast<float>(forward + errors[2 * hop - 1 - k]);
    }
}

float PredictionErrorMeasure::updateLevel(Channel& channel, const float* statistic) {
    const int half = hop / 2;
    for (const float* values : {statistic, statistic + half}) {
        channel.levelRing[channel.levelRingPos] = valueOfRank(values, half, 2 * half / 3);
        channel.levelRingPos = (channel.levelRingPos + 1) % levelRingLength;
    }
    return valueOfRank(channel.levelRing.data(), levelRingLength, levelRank);
}

/// The value that sorting would put at index `rank`. NaN has no place in an order, so it counts
/// as infinity.
float PredictionErrorMeasure::valueOfRank(const float* values, int n, int rank) {
    float* copy = scratch.data();
    std::replace_copy_if(
        values, values + n, copy, [](float value) { return std::isnan(value); },
        std::numeric_limits<float>::infinity());
    std::nth_element(copy, copy + rank, copy + n,
                     [](float a, float b) { return compareFloatAscending(&a, &b) < 0; });
    return copy[rank];
}

}  // namespace tavrin
