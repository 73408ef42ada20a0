#pragma once

#include <cstdint>

#include "declicker/click_detector.h"
#include "declicker/stream_lsar_interpolator.h"
#include "dsp/arrays.h"
#include "dsp/delay_line.h"

namespace tavrin {

/// Removes clicks from a continuous multichannel stream, block by block, with a fixed latency.
///
/// No operation allocates or takes a lock, so all of them may run on an audio thread. An object
/// serves one thread at a time, and separate objects may run on separate threads.
class StreamingDeclicker {
public:
    /// Declicks n samples of every channel in place, and returns 0. n is the block size that the
    /// declicker was built for: a shorter block may end a stream, but within one it spoils the next
    /// 360 samples. An empty block changes nothing. Neither does a negative or a larger n, for
    /// which it returns -1.
    ///
    /// The first two calls after construction or a reset flag nothing. NaN and infinity spoil the
    /// output for about 1500 samples on each side, and no longer. Denormals count as zero.
    virtual int process(float** io, int n) = 0;

    /// Forgets the stream, and keeps every setting.
    virtual void reset() = 0;

    /// The same as `reset`.
    virtual void restart() = 0;

    /// The power of a frequency bin above which it counts as music and is left alone; 1e-7 at
    /// first.
    virtual void setFloor(float t) = 0;

    /// Does nothing.
    virtual void setSpareA(std::int32_t value) = 0;

    /// How far a click must stand out; 3 at first. A higher value repairs less.
    virtual void setThreshold(float k) = 0;

    /// While on, the output is what the repair changed: the result less the delayed input.
    virtual void differenceOn() = 0;
    virtual void differenceOff() = 0;

    /// While on, the output is exactly the delayed input. This overrides the difference.
    virtual void bypassOn() = 0;
    virtual void bypassOff() = 0;

    /// Returns 0.
    virtual float getSpare() = 0;

    /// Does nothing.
    virtual void setSpareB(std::int32_t value) = 0;

    /// In samples: 1926.
    virtual int getLatency() = 0;

protected:
    /// Owners delete through the concrete type.
    ~StreamingDeclicker() = default;
};

/// The detector splits off a residual and flags its clicks, the interpolator repairs those, and the
/// loud part is added back.
template <class Detector>
class Declicker : public StreamingDeclicker {
public:
    /// For blocks of `maxBlock` ≥ 240 samples. A shorter block, or no memory, ends the process.
    /// The last two arguments are not read.
    Declicker(int numChannels, int maxBlock, int = 0, int = 0);

    int process(float** io, int n) override;
    void reset() override;
    void restart() override { reset(); }
    void setFloor(float t) override { detector.setFloor(t); }
    void setSpareA(std::int32_t /*value*/) override {}
    void setThreshold(float k) override { detector.setThreshold(k); }
    void differenceOn() override { differenceMode = true; }
    void differenceOff() override { differenceMode = false; }
    void bypassOn() override { bypassMode = true; }
    void bypassOff() override { bypassMode = false; }
    float getSpare() override { return 0; }
    void setSpareB(std::int32_t /*value*/) override {}
    int getLatency() override { return latency; }

    virtual ~Declicker() = default;

private:
    void declick(float** io, int n);

    int numChannels;
    int maxBlock;
    bool differenceMode = false;
    bool bypassMode = false;
    int callCount = 0;

    Detector detector;
    StreamLsarInterpolator interpolator;
    int latency;
    DelayLine<float> outputDelay;
    DelayLine<float> dryDelay;

    Array2D<float> residualBlock;
    Array2D<float> dryBlock;
    Array2D<int> maskBlock;
};

/// Finds clicks by the residual's first difference.
using DiffDeclicker = Declicker<DiffClickDetector>;

/// Finds clicks by the residual's prediction error.
using ArDeclicker = Declicker<ArClickDetector>;

}  // namespace tavrin
