#pragma once

#include <cstdint>
#include <vector>

#include "declicker/plain_matrix.h"
#include "platform/fft.h"

namespace tavrin {

/// Analysis windows. With the first three, an unchanged spectrum gives the signal back; Blackman
/// windows overlap to between 0.68 and 1.
namespace WindowType {
inline constexpr std::int32_t rectangular = 0;
inline constexpr std::int32_t hann = 1;
inline constexpr std::int32_t hamming = 2;
inline constexpr std::int32_t blackman = 3;
}  // namespace WindowType

/// Turns a multichannel stream into short-time spectra and back, one hop at a time.
///
/// A frame of N samples is the last two hops under a window, between two margins of zeros, which
/// leave room for a changed spectrum to spread in time. Spectra are scaled by 1/N. With the default
/// margins the hop is N/4, and an unchanged spectrum comes out two hops later.
///
/// Analysis and synthesis keep separate state, so spectra may come from another object of the same
/// geometry. Allocates only when it is built.
class StftOverlapAdd {
public:
    /// Stands for a margin of N/4.
    static constexpr int defaultMargin = -1;

    /// N = `frameSize` is a power of two, and the margins make up at least half of it. Anything
    /// else, or an unknown window, ends the process with status 1.
    StftOverlapAdd(int numIn, int numOut, int frameSize, int windowType, int preZeros,
                   int postZeros);

    /// Takes `hop` samples of each input channel, and gives bins 0 .. N/2. Each re[c] must hold N
    /// floats, the rest of which are work space. Returns 0.
    int analyse(const float* const* in, float* const* re, float* const* im);

    /// Takes bins 0 .. N/2 of each output channel, and gives `hop` samples. Returns 0.
    int synthesise(float* const* out, const float* const* re, const float* const* im);

    /// Returns to the state after construction.
    void reset();

    const int frameSize;
    const int numIn;
    const int numOut;
    const int preZeros;
    const int postZeros;
    const int windowLength;
    const int hop;

private:
    static constexpr int framesOverlapping = 4;

    float* synthesisedFrame(int channel, int age);

    std::vector<float> window;
    PlainMatrix<float> history;  ///< per input channel, the previous hop
    PlainMatrix<float> ring;     ///< per output channel, the last four frames
    int newestSlot = 0;
    RealFft<float> fft;
};

}  // namespace tavrin
