#include "declicker/difference_measure.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrin {

float DifferenceMeasure::measure(int channel, const float* residual, float* statistic) {
    statistic[0] = std::abs(residual[0] - lastResidual[channel]);
    for (int k = 1; k < hop; ++k) statistic[k] = std::abs(residual[k] - residual[k - 1]);
    lastResidual[channel] = residual[hop - 1];
    return static_cast<float>(std::accumulate(statistic, statistic + hop, 0.0) / hop);
}

void DifferenceMeasure::reset() {
    std::ranges::fill(lastResidual, 0.0F);
}

}  // namespace tavrin
