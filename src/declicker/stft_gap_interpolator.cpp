/*
 * Replaces a gap in a signal by sound resynthesised from the frames around it. The constructor
 * fixes the frame length and the geometry. From these, interpolate transforms the whole region,
 * has rebuildGapFrames overwrite the spectra of the gap's frames, overlap-adds all frames and
 * blends the result into x. Phases and magnitudes are estimated separately and joined into complex
 * bins only at the end. x is written only by the final blend, so the estimates before it all read
 * unchanged samples.
 */
#include "declicker/stft_gap_interpolator.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "declicker/plain_matrix.h"
#include "declicker/split_radix.h"
#include "dsp/arrays.h"
#include "dsp/vector_utils.h"
#include "platform/fft.h"
#include "repair/hann.h"

namespace tavrin {
namespace {

using Bin = StftGapInterpolator::Bin;

// A limit itself belongs to the longer frames: a gap of 2500 samples gets 2048. Each result is a
// power of two, which log2PowerOfTwo needs, as it answers 0 for other lengths.
int fftSizeFor(int gapLength) {
    if (gapLength < 250) return 512;
    if (gapLength < 2500) return 1024;
    return gapLength < 7500 ? 2048 : 4096;
}

FrameGeometry geometryFor(int start, int length, int fftSize) {
    FrameGeometry geometry{};
    geometry.gapStart = start;
    geometry.gapLength = length;
    geometry.frameSize = fftSize;
    // Makes hop() a quarter of the frame, the step that the window in WindowedFft relies on.
    geometry.overlap = fftSize / 4 * 3;
    computeFrameGeometry(&geometry);
    return geometry;
}

/// Transforms under a sine window, both ways. At a hop of a quarter its squares add up to 1.
class WindowedFft {
public:
    explicit WindowedFft(int n) : n(n), fft(log2PowerOfTwo(n)), window(n), frame(n) {
        // Hann windows a quarter apart add up to 2, hence the half. The root is there because the
        // window is applied twice, in analyse and in overlapAdd.
        for (int i = 0; i < n; ++i) window[i] = static_cast<float>(std::sqrt(hann(i, n) / 2));
    }

    void analyse(const float* x, Bin* spectrum) {
        VectorOps::mul(x, window.data(), frame.data(), n);
        fft.forward(frame.data(), spectrum);
    }

    // Adds to what sum already holds, so the caller starts from zeros and provides n values.
    void overlapAdd(const Bin* spectrum, float* sum) {
        fft.inverse(spectrum, frame.data());
        for (int i = 0; i < n; ++i) {
            sum[i] = static_cast<float>(sum[i] + double{frame[i]} * window[i]);
        }
    }

private:
    int n;
    RealFft<float> fft;
    std::vector<float> window;
    std::vector<float> frame;
};

/// Half a raised cosine, from 0 at position 0 to 1 at the fade's length.
double fadeCurve(int position) {
    return static_cast<float>(hann(position, 2 * StftGapInterpolator::fadeLength, singleTwoPi));
}

}  // namespace

StftGapInterpolator::StftGapInterpolator(int, int start, int length, int)
    : fftSize(fftSizeFor(length)),
      numBins(fftSize / 2 + 1),
      geometry(geometryFor(start, length, fftSize)) {}

int StftGapInterpolator::interpolate(float* x, int* fadeIn, int* fadeOut) const {
    WindowedFft transform(fftSize);
    Array2D<Bin> spectra(geometry.frameCount, numBins);
    require(spectra.data() != nullptr);
    for (int f = 0; f < geometry.frameCount; ++f) {
        transform.analyse(x + geometry.origin + f * hop(), spectra.row(f));
    }

    // The frames resume only after the padded gap; this one begins where the real gap ends.
    std::vector<Bin> after(numBins);
    // Reads fftSize samples after the gap, so it has to run before blendIn changes the first
    // fadeLength of them.
    transform.analyse(x + geometry.gapLast + 1, after.data());
    rebuildGapFrames(spectra.data(), after.data(), x);

    std::vector<float> resynthesis(geometry.span);
    for (int f = 0; f < geometry.frameCount; ++f) {
        transform.overlapAdd(spectra.row(f), &resynthesis[f * hop()]);
    }
    // resynthesis begins at geometry.origin, so both pointers name the same sample. Each needs
    // fadeLength valid samples before it.
    blendIn(x + geometry.gapStart, &resynthesis[geometry.gapStart - geometry.origin]);

    *fadeIn = *fadeOut = fadeLength;
    return 0;
}

// Phases come from two rows on each side of the gap, magnitudes from the nearest row before it and
// from `after`. Only rows from firstGapFrame on are overwritten.
void StftGapInterpolator::rebuildGapFrames(Bin* const* spectra, const Bin* after,
                                           const float* x) const {
    const int first = geometry.firstGapFrame;
    PlainMatrix<float> phases(geometry.gapFrameCount, numBins);
    PlainMatrix<float> magnitudes(geometry.gapFrameCount, numBins);
    interpolatePhases(phases.data(), spectra);
    interpolateMagnitudes(magnitudes.data(), spectra[first - 1], after, x);
    for (int j = 0; j < geometry.gapFrameCount; ++j) {
        VectorOps::polarToCart(magnitudes[j], phases[j], spectra[first + j], numBins);
    }
}

/// Both arrays are indexed from the gap's start.
void StftGapInterpolator::blendIn(float* x, const float* resynthesis) const {
    std::copy_n(resynthesis, geometry.gapLength, x);
    // The two weights add up to 1. At p = 0 the sample 200 before the gap keeps its value, while
    // the first one after the gap is all resynthesis, so the signal joins the filled gap without a
    // step.
    for (int p = 0; p < fadeLength; ++p) {
        const double rise = fadeCurve(p);
        const double fall = fadeCurve(fadeLength - p);
        const int before = p - fadeLength;
        const int after = geometry.gapLength + p;
        x[before] = static_cast<float>(fall * x[before] + rise * resynthesis[before]);
        x[after] = static_cast<float>(rise * x[after] + fall * resynthesis[after]);
    }
}

void StftGapInterpolator::interpolatePhases(float* const* phases, const Bin* const* spectra) const {
    const int frames = geometry.gapFrameCount;
    // A frequency takes two frames, so firstGapFrame must be at least 2 and two rows must follow
    // lastGapFrame.
    const Bin* const* before = spectra + geometry.firstGapFrame - 2;
    const Bin* const* after = spectra + geometry.lastGapFrame + 1;

    for (int k = 0; k < numBins; ++k) {
        const double from = frequencyBetween(before[0][k], before[1][k], k);
        const double to = frequencyBetween(after[0][k], after[1][k], k);
        // With 3 gap frames the frequencies lie 1/4, 1/2 and 3/4 of the way, so neither end value
        // is repeated.
        const auto glide = static_cast<float>((to - from) / (frames + 1));

        // The phase accumulates from the last frame before the gap. The frames after the gap steer
        // only its frequency, not the phase it arrives at.
        auto phase = static_cast<float>(phaseOf(before[1][k]));
        for (int j = 0; j < frames; ++j) {
            const auto frequency = static_cast<float>(from + (j + 1.0) * glide);
            phase = static_cast<float>(phase + double{frequency} * hop());
            phases[j][k] = phase;
        }
    }
}

/// The frequency in bin k of two consecutive frames, in radians per sample. Their phases give the
/// advance only up to whole turns; it is taken to be the one nearest that of the bin's centre.
float StftGapInterpolator::frequencyBetween(Bin earlier, Bin later, int k) const {
    constexpr double turnsPerRadian = 0.15915494F;
    const auto single = [](double value) -> double { return static_cast<float>(value); };

    // For k = 1, 512 points and a hop of 128, 1.571 radians are expected. Phases 3.0 and then -1.5
    // deviate from that by -6.071, which rounds to -1 turn and leaves 0.212. The advance is thus
    // 1.783, or 0.0139 radians per sample.
    const double expected = single(singleTwoPi * hop() * k / fftSize);
    const double deviation = single(single(phaseOf(later)) - single(phaseOf(earlier)) - expected);
    const double turns = roundHalfAway(static_cast<float>(deviation * turnsPerRadian));
    return static_cast<float>((single(deviation - singleTwoPi * turns) + expected) / hop());
}

void StftGapInterpolator::interpolateMagnitudes(float* const* magnitudes, const Bin* before,
                                                const Bin* after, const float* x) const {
    std::vector<float> from(numBins);
    std::vector<float> change(numBins);
    VectorOps::mag(before, from.data(), numBins);
    VectorOps::mag(after, change.data(), numBins);
    VectorOps::sub(from.data(), change.data(), numBins);

    // The ramps give most weight to the samples next to the gap, and their weights average about
    // 1. These levels only choose the shape of the curve; they do not scale the magnitudes.
    const float levelBefore = weightedLevel(x + geometry.gapStart - fftSize, 0, 2);
    const float levelAfter = weightedLevel(x + geometry.gapLast + 1, 2, 0);

    // A logarithm that is steep at the quiet end; falling levels take its mirror image.
    const int frames = geometry.gapFrameCount;
    const auto scale = static_cast<float>(1 / std::log(frames + 2));
    for (int j = 0; j < frames; ++j) {
        // For 3 frames, rising levels give 0.43, 0.68 and 0.86, falling ones 0.14, 0.32 and 0.57.
        // Positions -1 and 3 would give 0 and 1, the two neighbouring spectra themselves.
        const double curve = levelBefore <= levelAfter ? std::log(j + 2) * scale
                                                       : 1 - std::log(frames - j + 1) * scale;
        VectorUtils::linearCombination(1, from.data(), static_cast<float>(curve), change.data(),
                                       magnitudes[j], numBins);
    }
}

/// The mean magnitude of one frame of x under a ramp.
float StftGapInterpolator::weightedLevel(const float* x, float firstWeight,
                                         float lastWeight) const {
    std::vector<float> weighted(fftSize);
    linearRamp(weighted.data(), fftSize, firstWeight, lastWeight);
    for (int i = 0; i < fftSize; ++i) weighted[i] *= std::abs(x[i]);
    return mean(weighted.data(), fftSize);
}

float StftGapInterpolator::roundHalfAway(float v) {
    return std::round(v);
}

float StftGapInterpolator::mean(const float* v, int n) {
    // The start value 0.0 makes the sum run in double precision.
    return static_cast<float>(std::accumulate(v, v + n, 0.0) / n);
}

void StftGapInterpolator::linearRamp(float* dst, int n, float a, float b) {
    if (n < 1) return;
    const auto reciprocal = static_cast<float>(1.0 / n);
    // For n = 4 from 0 to 2 this gives 0, 0.5, 1 and 1.5.
    for (int i = 0; i < n; ++i) dst[i] = static_cast<float>(a + i * (double{b} - a) * reciprocal);
}

}  // namespace tavrin
