/*
 * The detector splits io: it writes a residual and a click mask, and leaves the remainder in io.
 * The residual is repaired under the mask while outputDelay holds the remainder back by the
 * interpolator's delay, so the two are in step when added. A dry copy waits for the whole latency,
 * which aligns it with that sum for the difference and bypass modes.
 */
#include "declicker/streaming_declicker.h"

#include "dsp/multi_channel_ops.h"
#include "platform/denormals.h"

namespace tavrin {
namespace {

constexpr int frameSize = 2048;
constexpr int repairPasses = 2;

/// Calls whose mask is dropped, since the detector starts without a level to compare with.
constexpr int settlingCalls = 2;

}  // namespace

// Members are initialised in the order of their declaration, so the detector and interpolator must
// stay declared before latency, which reads both, and latency before dryDelay.
template <class Detector>
Declicker<Detector>::Declicker(int numChannels, int maxBlock, int, int)
    : numChannels(numChannels),
      maxBlock(maxBlock),
      detector(numChannels, frameSize),
      interpolator(numChannels, 1, maxBlock, repairPasses),
      latency(interpolator.getDelay() + detector.latency),
      outputDelay(numChannels, interpolator.getDelay()),
      dryDelay(numChannels, latency),
      residualBlock(numChannels, maxBlock),
      dryBlock(numChannels, maxBlock),
      maskBlock(numChannels, maxBlock) {
    require(residualBlock.data() && dryBlock.data() && maskBlock.data());
}

template <class Detector>
int Declicker<Detector>::process(float** io, int n) {
    using namespace MultiChannelOps;
    if (n < 0 || n > maxBlock) return -1;
    if (n == 0) return 0;  // the interpolator takes no count, and would advance by a whole block

    // Taken before declick overwrites io, and in every mode, so that switching a mode on finds the
    // delay already filled.
    copyChannels(numChannels, io, dryBlock.data(), n);
    dryDelay.process(dryBlock.data(), n);
    declick(io, n);
    if (differenceMode) subChannels(numChannels, dryBlock.data(), io, n);
    if (bypassMode) copyChannels(numChannels, dryBlock.data(), io, n);
    return 0;
}

template <class Detector>
void Declicker<Detector>::declick(float** io, int n) {
    const FlushDenormals flush;
    float** residual = residualBlock.data();
    detector.process(maskBlock.data(), io, residual, n);
    // The detector still runs during these calls, so its state builds up; the cleared mask lets
    // the residual through unrepaired.
    if (callCount < settlingCalls) {
        ++callCount;
        maskBlock.fill(0);
    }
    interpolator.process(residual, residual, maskBlock.data());
    outputDelay.process(io, n);
    MultiChannelOps::addChannels(numChannels, residual, io, n);
}

template <class Detector>
void Declicker<Detector>::reset() {
    callCount = 0;
    detector.reset();
    interpolator.reset();
    outputDelay.reset();
    dryDelay.reset();
    residualBlock.fill(0);
    dryBlock.fill(0);
    maskBlock.fill(0);
}

template class Declicker<DiffClickDetector>;
template class Declicker<ArClickDetector>;

}  // namespace tavrin
