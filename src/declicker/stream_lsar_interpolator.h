#pragma once

#include <array>
#include <vector>

#include "declicker/plain_matrix.h"
#include "repair/lsar_solver.h"

namespace tavrin {

/// Repairs the flagged samples of a multichannel stream, in blocks of one length, 360 samples late.
///
/// Each run of fewer than 120 flagged samples is rebuilt by least squares, with a model of twice
/// its length that is estimated from the block. Where that gives no finite estimate, as for a
/// single sample, the run becomes a straight line. A longer run passes unchanged, except for a
/// remainder of it that is short enough and falls into the next block.
///
/// Allocates only when it is built. Draws one value of the thread's dither per sample and pass.
class StreamLsarInterpolator {
public:
    static constexpr int shortestBlock = 240;

    /// The second argument is not read. A block shorter than `shortestBlock` ends the process
    /// with status 1.
    StreamLsarInterpolator(int numChannels, int, int blockLength, int iterations);

    /// Returns to silence.
    void reset();

    /// Takes one block of every channel and its flags (1 damaged, 0 good), and returns 0. The flags
    /// are replaced by those of the samples in `out`, which may be `in`.
    int process(const float* const* in, float* const* out, int* const* flags);

    /// The passes over each block; a later one models the audio as the one before repaired it.
    void setIterations(int n) { iterations = n; }

    int getDelay() const { return historyLength - windowStart; }

private:
    // A channel's buffer is its history followed by the new block. The window, one block long, is
    // what gets modelled, repaired and handed out. It leaves room for the context of a run before
    // it, and after it for a run that crosses its end and for that run's context.
    static constexpr int maxGap = 120;
    static constexpr int maxOrder = 2 * maxGap;
    static constexpr int windowStart = 2 * maxGap;
    static constexpr int historyLength = 5 * maxGap;

    struct Run {
        int start;
        int length;
    };

    void findRuns(const int* flags);
    int modelOrder() const;
    void estimateModels(const float* samples, int order);
    void repair(float* samples, Run run);

    int numChannels;
    int blockLength;
    int iterations;
    PlainMatrix<float> sampleBuffer;
    PlainMatrix<int> flagBuffer;
    std::vector<Run> runs;

    std::vector<double> window;
    std::vector<double> frame;
    std::array<double, maxOrder> autocorrelation{};
    PlainMatrix<double> coefficients;  ///< the models of all orders, shared by the channels
    std::array<float, 2 * maxOrder> knownSamples{};
    LsarSolver solver;
};

}  // namespace tavrin
