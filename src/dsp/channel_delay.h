#pragma once

#include "dsp/arrays.h"

namespace tavrin {

/// Delays every channel by a fixed number of samples, in place or between buffers.
/// Allocates only when it is built or its delay changes.
class ChannelDelay {
public:
    /// Starts silent. Blocks may have any length; `maxBlock` ≥ 1 is how much is moved at a time.
    ChannelDelay(int numChannels, int delay, int maxBlock);

    /// 0 when memory ran out; then it must not process.
    virtual int isValid();

    /// Sets a delay d ≥ 0, and starts silent again.
    virtual void setDelay(int d);

    /// Delays n samples of every channel, starting that many samples into each.
    virtual void process(float** in, int inOffset, float** out, int outOffset, int n);

    virtual ~ChannelDelay() = default;

    /// Replaces the samples that it holds by silence.
    virtual void clear();

private:
    void passDirectly(const float* src, float* dst, float* held, int n) const;
    void passInChunks(const float* src, float* dst, float* held, int n) const;

    int numChannels;
    int delay;
    int maxBlock;
    Array2D<float> history;  ///< per channel: the last `delay` samples, then room for a chunk
};

}  // namespace tavrin
