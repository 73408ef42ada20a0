#pragma once

// The steps of short-time analysis for one channel, on plain records of fixed capacity, with the
// transforms of "declicker/split_radix.h". Nothing allocates, and no capacity is checked.

#include <cstdint>

namespace tavrin {

/// The frames that cover a gap. The gap is padded to N·2^k samples, and the analysed region reaches
/// two frames beyond it on either side. Frame f starts at origin + f·(frameSize - overlap).
struct FrameGeometry {
    // Set by the caller:
    std::int32_t gapStart;
    std::int32_t gapLength;
    std::int32_t frameSize;  ///< N
    std::int32_t overlap;    ///< samples that consecutive frames share, from 0 to N - 1

    // Set by `computeFrameGeometry`:
    std::int32_t gapLast;
    std::int32_t origin;     ///< the region's first sample
    std::int32_t regionEnd;  ///< one past its last
    std::int32_t span;
    std::int32_t frameCount;
    std::int32_t firstGapFrame;  ///< the first frame that reaches into the gap
    std::int32_t lastGapFrame;   ///< the last that starts inside the padded gap
    std::int32_t gapFrameCount;
};

void computeFrameGeometry(FrameGeometry* g);

struct PowerSpectrumFrame {
    float samples[8192];
    std::int32_t size;
};

/// Replaces the samples by |X[k]|² for k = 0 .. size - 1, unscaled. They stay as they are unless
/// the size is a power of two of at least 2.
void powerSpectrumInPlace(PowerSpectrumFrame* f);

/// Builds an analysis frame: `preZeros` zeros, the previous and the newest hop under a window of
/// 2·hop values, and `postZeros` zeros. The newest hop then becomes the previous one.
void assembleFrame(float* frame, int preZeros, int hop, int postZeros, const float* window,
                   float* previous, const float* newest);

struct AnalysisFrame {
    float input[512];        ///< in: the newest `hop` samples
    float window[1024];      ///< in: 2·hop values
    float frame[2048];       ///< work space
    std::int32_t frameSize;  ///< N = preZeros + 2·hop + postZeros, a power of two
    std::int32_t hop;
    std::int32_t preZeros;
    std::int32_t postZeros;
    float history[512];  ///< the previous input; the caller zeroes it before the first call
    float re[1025];      ///< out: bins 0 .. N/2
    float im[1025];
};

/// Assembles the next frame and transforms it. A bad frame size ends the process with status 1.
void analyseFrame(AnalysisFrame* f);

struct SynthesisFrame {
    float re[1025];  ///< in: bins 0 .. N/2
    float im[1025];  ///< the first and the last are not read
    std::int32_t frameSize;
    float frame[2048];  ///< out: N times the frame
};

/// Transforms a spectrum back. A bad frame size ends the process with status 1.
void synthesiseFrame(SynthesisFrame* f);

/// Leaves `gain` of the value in place, and puts the rest into `residual`.
inline void shareOut(double gain, float& value, float& residual) {
    const double whole = value;
    residual = static_cast<float>((1 - gain) * whole);
    value = static_cast<float>(gain * whole);
}

struct SpectrumSplit {
    float floor;  ///< a power
    std::int32_t frameSize;
    float re[1025];  ///< in: bins 0 .. N/2; out: their part above the floor
    float im[1025];
    float residualRe[1025];  ///< out: the rest
    float residualIm[1025];
};

/// Shares out every bin of power P: (P - floor)/P of it, limited to 0 .. 1, stays.
void splitSpectrum(SpectrumSplit* s);

}  // namespace tavrin
