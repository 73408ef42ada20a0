#include "dsp/delay_line.h"

#include <algorithm>

#include "dsp/multi_channel_ops.h"

namespace tavrin {
namespace {

/// Advances a position by n, calling `visit(done, count)` for each run that does not wrap.
template <class Visit>
void walkRing(int& position, int ringLength, int n, Visit visit) {
    for (int done = 0; done < n;) {
        const int count = std::min(n - done, ringLength - position);
        visit(done, count);
        position = (position + count) % ringLength;
        done += count;
    }
}

}  // namespace

// At twice the largest delay, what one block writes never overlaps what it has yet to read.
template <class T>
DelayLine<T>::DelayLine(int channels, int maxDelay)
    : SignalProcessor<T>(channels, channels, maxDelay, -1.0F),
      ringLength(2 * maxDelay),
      writePos(maxDelay),
      delay(maxDelay),
      ring(channels, ringLength) {}

template <class T>
void DelayLine<T>::processFrame(const T* in, T* out) {
    for (int c = 0; c < this->numIn; ++c) {
        ring.row(c)[writePos] = in[c];
        out[c] = ring.row(c)[readPos];
    }
    writePos = (writePos + 1) % ringLength;
    readPos = (readPos + 1) % ringLength;
}

// Only the block's tail passes through the ring. In this order, `in` and `out` may be the same.
template <class T>
void DelayLine<T>::process(T** in, T** out, int n) {
    const int held = std::min(n, delay);
    write(in, n - held, held);
    if (n > held) MultiChannelOps::moveChannels(this->numIn, in, 0, out, held, n - held);
    read(out, 0, held);
}

template <class T>
void DelayLine<T>::setDelay(int d) {
    delay = d;
    readPos = (writePos - d + ringLength) % ringLength;
    reset();
}

template <class T>
void DelayLine<T>::write(T** src, int offset, int n) {
    walkRing(writePos, ringLength, n, [&](int done, int count) {
        MultiChannelOps::copyChannels(this->numIn, src, offset + done, ring.data(), writePos,
                                      count);
    });
}

template <class T>
void DelayLine<T>::read(T** dst, int offset, int n) {
    walkRing(readPos, ringLength, n, [&](int done, int count) {
        MultiChannelOps::copyChannels(this->numIn, ring.data(), readPos, dst, offset + done, count);
    });
}

template class DelayLine<float>;
template class DelayLine<double>;
template class DelayLine<int>;

}  // namespace tavrin
