#pragma once

#include <array>
#include <vector>

#include "declicker/plain_matrix.h"

namespace tavrin {

/// 1 when *a > *b, 0 when they are equal, and otherwise -1, also for NaN.
int compareFloatAscending(const float* a, const float* b);

/// A measure for `ClickDetector`. The statistic is the residual's prediction error, forwards plus
/// backwards, under an autoregressive model of the loud part. The level is robust against clicks:
/// a high quantile of each half hop, and then about the median of those over the last ten hops.
///
/// Draws one value of the thread's dither per sample and channel.
class PredictionErrorMeasure {
public:
    static constexpr int holdLimit = 6;

    /// A hop no longer than the model's order ends the process with status 1.
    PredictionErrorMeasure(int numChannels, int hop);

    void observeLoud(const float* const* loud, int offset, int hopPos, int n);
    float measure(int channel, const float* residual, float* statistic);
    void reset();

private:
    static constexpr int filterOrder = 6;
    static constexpr int modelsKept = 4;
    static constexpr int levelRingLength = 20;

    using Polynomial = std::array<double, filterOrder + 1>;

    struct Channel {
        std::array<Polynomial, modelsKept> coefficientRing{};
        int ringPos = 0;
        std::array<float, filterOrder> filterState{};  ///< the last inputs, oldest first
        std::array<float, levelRingLength> levelRing{};
        int levelRingPos = 0;
    };

    void estimateModel(const double* frame, Polynomial& model);
    void filterBothWays(Channel& channel, const Polynomial& model, const float* residual,
                        float* statistic);
    float updateLevel(Channel& channel, const float* statistic);
    float valueOfRank(const float* values, int n, int rank);

    int hop;
    std::vector<Channel> channels;
    std::vector<float> frameWindow;
    PlainMatrix<double> arFrame;  ///< per channel, the windowed and dithered loud hop
    PlainMatrix<double> lpcTable;
    std::vector<float> scratch;
    std::vector<double> errors;
};

}  // namespace tavrin
