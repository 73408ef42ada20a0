#pragma once

#include <vector>

namespace tavrin {

/// A measure for `ClickDetector`. The statistic is the size of the residual's step from one sample
/// to the next, and the level is its mean over the hop.
class DifferenceMeasure {
public:
    static constexpr int holdLimit = 5;

    DifferenceMeasure(int numChannels, int hop) : hop(hop), lastResidual(numChannels) {}

    void observeLoud(const float* const* /*loud*/, int /*offset*/, int /*hopPos*/, int /*n*/) {}
    float measure(int channel, const float* residual, float* statistic);
    void reset();

private:
    int hop;
    std::vector<float> lastResidual;
};

}  // namespace tavrin
