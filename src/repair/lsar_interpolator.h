#pragma once

#include <cstdint>
#include <optional>

#include "platform/allocation.h"
#include "repair/lsar_solver.h"

namespace tavrin {

/// Where the model of a gap comes from. Any other value acts as `normalClicks`.
enum class LsarMode : std::int32_t {
    smallClicks = 1,    ///< a Hann window centred on the gap's start
    normalClicks = 2,   ///< the same
    leftWeighted = 3,   ///< a window that ends with the gap; trusts only 32 samples after it
    rightWeighted = 4,  ///< a window that begins with the gap; trusts only 32 samples before it
};

/// Repairs clicks: fits an autoregressive model to the audio around a gap, the gap included, and
/// replaces the gap by the model's least-squares estimate. Repairing the same gap again refines
/// the result, since the model then sees the estimate in place of the damage.
///
/// Allocates only when it is built. Draws `windowLength` values of the thread's dither per gap.
class LsarInterpolator {
public:
    /// For buffers of `bufferLength` samples, and gaps of up to `maxGap`.
    LsarInterpolator(int bufferLength, int maxGap);

    /// False when memory ran out; then nothing else may be called.
    bool isValid() const;

    /// Forgets the last model, which would otherwise stand in when a window cannot be modelled.
    void reset();

    /// Repairs x[start .. start + length - 1]. Returns 0, or 1 with x untouched for a length above
    /// `maxGap`. Where the model yields no finite estimate, as for a gap of one sample, the gap
    /// becomes the straight line between its neighbours.
    ///
    /// Reads the mode's window and 2·length samples on each side of the gap. Samples before index 0
    /// count as silence; those after the gap must exist. The last argument is not read.
    int interpolate(float* x, int start, int length, LsarMode mode, int = 0);

    const int maxGap;
    const int maxOrder;
    const int windowLength;

private:
    void prepareWindow(LsarMode mode);
    void cutFrame(const float* x, int first);
    void estimateModel(int order);
    void solve(LsarMode mode, int order, int length);

    LsarSolver solver;
    HeapArray<double> autocorrelation;
    HeapArray<double> arCoefficients;
    HeapArray<double> frame;
    HeapArray<float> knownSamples;
    HeapArray<float> window;
    std::optional<LsarMode> windowMode;
};

/// The record of `windowLsarFrame`.
struct LsarFrame {
    std::int32_t noiseSeed;
    std::int32_t noiseMultiplier;
    std::int32_t order;         ///< out: the model order for this gap
    std::int32_t windowLength;  ///< N, at most 1024
    float samples[2048];        ///< the N samples before the gap's start, then the N from it on
    std::int32_t maxOrder;
    std::int32_t length;  ///< of the gap, at most N
    LsarMode mode;
};

/// The interpolator's window step on a record of its own: puts the mode's windowed segment into the
/// first N samples and sets `order`. Then adds to each of the 2N samples a pseudo-random offset in
/// [0, 1), from a generator that the record's two noise fields define.
void windowLsarFrame(LsarFrame* frame);

}  // namespace tavrin
