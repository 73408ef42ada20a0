/*
 * Each row of history opens with the last delay samples, oldest first. Both paths through process
 * leave it that way, so either may follow the other as block lengths change.
 */
#include "dsp/channel_delay.h"

#include <algorithm>

namespace tavrin {

ChannelDelay::ChannelDelay(int numChannels, int delay, int maxBlock)
    : numChannels(std::max(numChannels, 0)),
      delay(delay),
      maxBlock(maxBlock),
      history(this->numChannels, delay + maxBlock) {}

int ChannelDelay::isValid() {
    return history.data() ? 1 : 0;
}

void ChannelDelay::setDelay(int d) {
    delay = d;
    history.resize(numChannels, delay + maxBlock);
}

void ChannelDelay::clear() {
    history.fill(0);
}

void ChannelDelay::process(float** in, int inOffset, float** out, int outOffset, int n) {
    for (int c = 0; c < numChannels; ++c) {
        const float* src = in[c] + inOffset;
        float* dst = out[c] + outOffset;
        // The direct path writes dst before it has read all of src, and replaces the whole held
        // part at once, so it needs distinct buffers and at least delay samples.
        if (src != dst && n >= delay) {
            passDirectly(src, dst, history.row(c), n);
        } else {
            passInChunks(src, dst, history.row(c), n);
        }
    }
}

void ChannelDelay::passDirectly(const float* src, float* dst, float* held, int n) const {
    std::copy_n(held, delay, dst);
    std::copy_n(src, n - delay, dst + delay);
    std::copy_n(src + n - delay, delay, held);
}

// Each chunk is safe in the history before its place in the buffer is overwritten.
void ChannelDelay::passInChunks(const float* src, float* dst, float* held, int n) const {
    // With delay 3 and maxBlock 2, a row holding a b c takes in d e, gives out a b, and slides
    // down to c d e.
    for (int done = 0; done < n;) {
        const int chunk = std::min(maxBlock, n - done);
        std::copy_n(src + done, chunk, held + delay);
        std::copy_n(held, chunk, dst + done);
        std::copy(held + chunk, held + chunk + delay, held);
        done += chunk;
    }
}

}  // namespace tavrin
