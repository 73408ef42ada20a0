#include "declicker/click_detector.h"

#include <algorithm>
#include <cmath>

#include "declicker/frame_operations.h"
#include "platform/vector_math.h"

namespace tavrin {
namespace {

constexpr int historyLength = ClickTracker::historyLength;
constexpr float lowestLevel = 1e-9F;
constexpr float smallestPower = 1e-11F;

StftOverlapAdd hannStft(int numChannels, int frameSize) {
    constexpr int margin = StftOverlapAdd::defaultMargin;
    return {numChannels, numChannels, frameSize, WindowType::hann, margin, margin};
}

/// The share of a bin that goes to the loud part.
double loudShare(double power, float floor) {
    const auto rounded = static_cast<float>(power);
    const double share = std::min(std::max(power - floor, 0.0) / rounded, 1.0);
    return rounded > smallestPower ? share : 0.0;
}

}  // namespace

template <class Measure>
ClickDetector<Measure>::ClickDetector(int numChannels, int frameSize)
    : latency(3 * (frameSize / 4) + historyLength),
      numChannels(numChannels),
      frameSize(frameSize),
      hop(frameSize / 4),
      loudStft(hannStft(numChannels, frameSize)),
      residualStft(hannStft(numChannels, frameSize)),
      loudDelay(numChannels, historyLength, historyLength + 1),
      residualDelay(numChannels, historyLength, historyLength + 1),
      loudHop(numChannels, hop),
      residualHop(numChannels, hop),
      maskHop(numChannels, hop),
      loudRe(numChannels, frameSize),
      loudIm(numChannels, frameSize / 2 + 1),
      residualRe(numChannels, frameSize / 2 + 1),
      residualIm(numChannels, frameSize / 2 + 1),
      measure(numChannels, hop),
      statistic(hop),
      trackers(numChannels, ClickTracker(Measure::holdLimit)),
      silent(numChannels) {
    require(loudDelay.isValid() && residualDelay.isValid());
}

template <class Measure>
int ClickDetector<Measure>::process(int** maskOut, float** io, float** residualOut, int n) {
    for (int done = 0; done < n;) {
        const int count = std::min(n - done, hop - hopPos);
        exchange(maskOut, io, residualOut, done, count);
        measure.observeLoud(io, done, hopPos, count);
        done += count;
        hopPos = (hopPos + count) % hop;
        if (hopPos == 0) processHop();
    }

    // The audio waits for its flags, which the trackers hold back.
    loudDelay.process(io, 0, io, 0, n);
    residualDelay.process(residualOut, 0, residualOut, 0, n);
    return 0;
}

template <class Measure>
void ClickDetector<Measure>::reset() {
    hopPos = 0;
    loudStft.reset();
    residualStft.reset();
    loudDelay.clear();
    residualDelay.clear();
    loudHop.clear();
    residualHop.clear();
    maskHop.clear();
    measure.reset();
    for (ClickTracker& tracker : trackers) tracker.reset();
}

template <class Measure>
void ClickDetector<Measure>::exchange(int** maskOut, float** io, float** residualOut, int offset,
                                      int n) {
    for (int c = 0; c < numChannels; ++c) {
        std::swap_ranges(io[c] + offset, io[c] + offset + n, loudHop[c] + hopPos);
        std::copy_n(residualHop[c] + hopPos, n, residualOut[c] + offset);
        std::copy_n(maskHop[c] + hopPos, n, maskOut[c] + offset);
    }
}

template <class Measure>
void ClickDetector<Measure>::processHop() {
    noteSilence();
    loudStft.analyse(loudHop.data(), loudRe.data(), loudIm.data());
    for (int c = 0; c < numChannels; ++c) splitAtFloor(c);
    loudStft.synthesise(loudHop.data(), loudRe.data(), loudIm.data());
    residualStft.synthesise(residualHop.data(), residualRe.data(), residualIm.data());
    for (int c = 0; c < numChannels; ++c) detectChannel(c);
}

// A hop that holds NaN counts as silent too.
template <class Measure>
void ClickDetector<Measure>::noteSilence() {
    for (int c = 0; c < numChannels; ++c) {
        double sum = 0;
        for (int i = 0; i < hop; ++i) sum += std::abs(loudHop[c][i]);
        silent[c] = !(sum > 0);
    }
}

template <class Measure>
void ClickDetector<Measure>::splitAtFloor(int c) {
    float* re = loudRe[c];
    float* im = loudIm[c];
    for (int k = 0; k <= frameSize / 2; ++k) {
        const double gain = loudShare(powerOf({re[k], im[k]}), floor);
        shareOut(gain, re[k], residualRe[c][k]);
        shareOut(gain, im[k], residualIm[c][k]);
    }
}

template <class Measure>
void ClickDetector<Measure>::detectChannel(int c) {
    const float level = measure.measure(c, residualHop[c], statistic.data());
    trackers[c].track(statistic.data(), hop, threshold, std::max(level, lowestLevel), maskHop[c]);
    if (silent[c]) std::fill_n(maskHop[c], hop, 0);
}

template class ClickDetector<DifferenceMeasure>;
template class ClickDetector<PredictionErrorMeasure>;

}  // namespace tavrin
