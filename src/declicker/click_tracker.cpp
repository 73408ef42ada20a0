#include "declicker/click_tracker.h"

namespace tavrin {
namespace {

constexpr double onsetShare = 0.7F;
constexpr double tailShare = 0.5;
constexpr int weakSamplesEndingOnset = 3;

}  // namespace

void ClickTracker::track(const float* statistic, int n, float factor, float level, int* flags) {
    const double threshold = double{factor} * level;
    const double onset = onsetShare * factor * level;
    for (int i = 0; i < n; ++i) {
        ++now;
        flagHistory <<= 1U;
        statisticAgo(0) = statistic[i];

        if (clickState == ClickState::inClick) {
            continueClick(statistic[i], threshold);
        } else if (statistic[i] > threshold) {
            startClick(onset);
        }
        flags[i] = static_cast<int>(flagHistory >> (historyLength - 1) & 1U);
    }
}

void ClickTracker::startClick(double onset) {
    int farthest = 0;
    for (int age = 1; age < historyLength && age - farthest <= weakSamplesEndingOnset; ++age) {
        if (statisticAgo(age) > onset) farthest = age;
    }
    flagBackTo(farthest);
    clickState = ClickState::inClick;
}

void ClickTracker::continueClick(double value, double threshold) {
    const bool strong = value > threshold;
    if (strong || value > tailShare * threshold) flagBackTo(holdCount);
    holdCount = strong ? 0 : holdCount + 1;
    if (holdCount == holdLimit) {
        holdCount = 0;
        clickState = ClickState::idle;
    }
}

}  // namespace tavrin
