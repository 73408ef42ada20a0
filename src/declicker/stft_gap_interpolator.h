#pragma once

#include "declicker/frame_operations.h"
#include "platform/element_types.h"

namespace tavrin {

/// Fills one gap, which may be far longer than a click, in the short-time Fourier domain.
///
/// Every frame that touches the gap is rebuilt: its magnitudes lie between those on the two sides,
/// and its phases run on from before the gap at frequencies that glide to those after it. The
/// frames are 512 to 4096 samples long, growing with the gap, and overlap by three quarters.
///
/// The object holds only the geometry; the operations allocate their work space for one call.
class StftGapInterpolator {
public:
    using Bin = Complex<float>;

    /// Samples that are crossfaded on each side of the gap.
    static constexpr int fadeLength = 200;

    /// For the gap of `length` ≥ 1 samples from index `start` on. The first and the last argument
    /// are not read.
    StftGapInterpolator(int, int start, int length, int);

    /// Fills the gap in x, stores `fadeLength` through both pointers, and returns 0.
    /// x must hold the samples from `geometry.origin` up to `geometry.regionEnd`.
    int interpolate(float* x, int* fadeIn, int* fadeOut) const;

    /// From the spectra of all frames, fills `geometry.gapFrameCount` rows of `numBins` phases.
    void interpolatePhases(float* const* phases, const Bin* const* spectra) const;

    /// Fills as many rows of magnitudes, leading from the spectrum before the gap to the one after
    /// it. The curve between them stays closer to the side on which x is louder.
    void interpolateMagnitudes(float* const* magnitudes, const Bin* before, const Bin* after,
                               const float* x) const;

    /// To the nearest whole number, halves away from zero.
    static float roundHalfAway(float v);

    static float mean(const float* v, int n);

    /// n equal steps from a, ending one step short of b.
    static void linearRamp(float* dst, int n, float a, float b);

    const int fftSize;
    const int numBins;
    const FrameGeometry geometry;

private:
    int hop() const { return fftSize - geometry.overlap; }
    float frequencyBetween(Bin earlier, Bin later, int k) const;
    float weightedLevel(const float* x, float firstWeight, float lastWeight) const;
    void rebuildGapFrames(Bin* const* spectra, const Bin* after, const float* x) const;
    void blendIn(float* x, const float* resynthesis) const;
};

}  // namespace tavrin
