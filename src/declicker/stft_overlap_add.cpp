/*
 * Turns blocks of one hop into spectra and spectra back into blocks. Each analysed frame is a
 * window over two hops between zero margins, which leave room for the result to spread when the
 * spectrum is changed. analyse keeps past input in history, and synthesise keeps the latest frames
 * of each output in ring, so each needs one call per hop, in order.
 */
#include "declicker/stft_overlap_add.h"

#include "declicker/frame_operations.h"
#include "declicker/split_radix.h"
#include "platform/preconditions.h"
#include "repair/hann.h"

namespace tavrin {
namespace {

int marginOrDefault(int margin, int frameSize) {
    return margin == StftOverlapAdd::defaultMargin ? frameSize / 4 : margin;
}

/// Scaled so that two windows, half their length apart, add up to 1 where the shape allows it.
double windowShape(int windowType, int i, int length) {
    // Hamming windows half a length apart add up to 1.08, hence the divisor. Blackman ones vary
    // between 0.68 and 1.
    const double angle = twoPi * i / length;
    switch (windowType) {
        case WindowType::hann:
            return hann(i, length);
        case WindowType::hamming:
            return (0.54 - 0.46 * std::cos(angle)) * (1 / 1.08);
        case WindowType::blackman:
            return 0.42 - 0.5 * std::cos(angle) + 0.08 * std::cos(2 * angle);
        default:
            require(windowType == WindowType::rectangular);
            return 0.5;
    }
}

}  // namespace

// The parameters hide the members of the same name, so this-> is needed to get the margins with
// the default resolved.
StftOverlapAdd::StftOverlapAdd(int numIn, int numOut, int frameSize, int windowType, int preZeros,
                               int postZeros)
    : frameSize(frameSize),
      numIn(numIn),
      numOut(numOut),
      preZeros(marginOrDefault(preZeros, frameSize)),
      postZeros(marginOrDefault(postZeros, frameSize)),
      windowLength(frameSize - this->preZeros - this->postZeros),
      hop(windowLength / 2),
      history(numIn, hop),
      ring(numOut * framesOverlapping, frameSize),
      fft(log2PowerOfTwo(frameSize)) {
    require(log2PowerOfTwo(frameSize) >= 1 && this->preZeros >= 0 && this->postZeros >= 0);
    // Keeps every read in synthesise inside its frame. A frame of 1024 with default margins has a
    // window of 512 and a hop of 256, which just fits.
    require(hop >= 1 && framesOverlapping * hop <= frameSize);
    for (int i = 0; i < windowLength; ++i) {
        // synthesise multiplies by frameSize again, so this division cancels out over a round
        // trip.
        window.push_back(static_cast<float>(windowShape(windowType, i, windowLength) / frameSize));
    }
}

int StftOverlapAdd::analyse(const float* const* in, float* const* re, float* const* im) {
    const int trailingZeros = frameSize - preZeros - 2 * hop;  // one more for an odd window
    for (int c = 0; c < numIn; ++c) {
        // The frame is built in re[c] itself, which therefore needs room for frameSize values.
        assembleFrame(re[c], preZeros, hop, trailingZeros, window.data(), history[c], in[c]);
        fft.forward(re[c], re[c], im[c]);
    }
    return 0;
}

int StftOverlapAdd::synthesise(float* const* out, const float* const* re, const float* const* im) {
    // Stepping backwards overwrites the oldest frame and makes each other one a hop older. It
    // happens once per call because all outputs share the slot.
    newestSlot = (newestSlot + framesOverlapping - 1) % framesOverlapping;
    for (int c = 0; c < numOut; ++c) {
        fft.inverse(re[c], im[c], synthesisedFrame(c, 0));

        // A frame that began `age` hops ago has got that far.
        const float* parts[framesOverlapping];
        for (int age = 0; age < framesOverlapping; ++age) {
            parts[age] = synthesisedFrame(c, age) + age * hop;
        }
        for (int i = 0; i < hop; ++i) {
            // Spells out four parts, so it has to change along with framesOverlapping.
            const double sum = double{parts[0][i]} + parts[1][i] + parts[2][i] + parts[3][i];
            out[c][i] = static_cast<float>(frameSize * sum);
        }
    }
    return 0;
}

// newestSlot can stay, since all slots are equally silent.
void StftOverlapAdd::reset() {
    history.clear();
    ring.clear();
}

float* StftOverlapAdd::synthesisedFrame(int channel, int age) {
    return ring[channel * framesOverlapping + (newestSlot + age) % framesOverlapping];
}

}  // namespace tavrin
