#pragma once

#include "dsp/arrays.h"
#include "dsp/signal_processor.h"

namespace tavrin {

/// Delays every channel by up to `maxDelay` samples through a ring, for float, double or int.
/// Takes blocks of any length, in place or between buffers, and allocates only when it is built.
template <class T>
class DelayLine : public SignalProcessor<T> {
public:
    /// Starts silent, with a delay and a block length of `maxDelay`, which is at least 1.
    DelayLine(int channels, int maxDelay);

    using SignalProcessor<T>::process;
    using SignalProcessor<T>::processFrame;
    void processFrame(const T* in, T* out) override;
    void process(T** in, T** out, int n) override;
    int getDelay() override { return delay; }
    void reset() override { ring.fill(0); }

    /// Sets a delay from 0 to `maxDelay`, and resets.
    virtual void setDelay(int d);

    /// Appends n samples of every channel to the ring, moving only the write position.
    virtual void write(T** src, int offset, int n);

    /// Takes n samples of every channel out of the ring, moving only the read position.
    virtual void read(T** dst, int offset, int n);

private:
    int ringLength;
    int readPos = 0;
    int writePos;
    int delay;
    Array2D<T> ring;
};

}  // namespace tavrin
