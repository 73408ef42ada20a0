#pragma once

#include <array>
#include <cstdint>

namespace tavrin {

enum class ClickState : std::int32_t { idle = 0, inClick = 1 };

/// Decides which samples of one channel belong to a click, from a statistic and its usual level.
///
/// A sample above the threshold starts a click. The click reaches back over samples above 0.7 of
/// the threshold, bridging up to two weaker ones, and forward over samples above half of it. It
/// ends `holdLimit` samples after the last one above the full threshold. NaN exceeds nothing.
class ClickTracker {
public:
    /// A flag can be revised for this many samples, less one, and is handed out that much later.
    static constexpr int historyLength = 30;

    explicit ClickTracker(int holdLimit) : holdLimit(holdLimit) {}

    /// Takes the statistic of n samples, and gives n flags of 0 or 1. The threshold is
    /// `factor`·`level`.
    void track(const float* statistic, int n, float factor, float level, int* flags);

    void reset() { *this = ClickTracker(holdLimit); }

private:
    float& statisticAgo(int age) { return statHistory[(now - age) % statHistory.size()]; }
    void flagBackTo(int age) { flagHistory |= (2U << age) - 1; }
    void startClick(double onset);
    void continueClick(double value, double threshold);

    int holdLimit;
    ClickState clickState = ClickState::idle;
    int holdCount = 0;  ///< samples since the last one above the full threshold

    unsigned now = 0;                     ///< counts samples, and may wrap
    std::array<float, 32> statHistory{};  ///< a ring, of a length that divides the count's range
    std::uint32_t flagHistory = 0;        ///< bit j is the flag of j samples ago
};

}  // namespace tavrin
