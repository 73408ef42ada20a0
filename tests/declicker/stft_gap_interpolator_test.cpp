/*
 * Checks gap filling in two ways. fill() cuts a gap out of a known signal, has it interpolated and
 * returns the result beside the original, so that tests can bound the error or look at its course.
 * The other tests call single stages, such as the magnitude and phase interpolation, with
 * hand-made spectra whose results can be worked out on paper.
 */
#include "declicker/stft_gap_interpolator.h"

#include "support/expectations.h"

namespace tavrin::test {
namespace {

struct Filled {
    Floats gap;
    Floats clean;
};

/// Cuts a gap out of `signal(t)`, with t counted from the gap's start, and fills it in a buffer of
/// exactly the region that the interpolator asks for.
template <class Signal>
Filled fill(int length, Signal signal) {
    // A first interpolator with its gap at 0 tells how far the region reaches back. Placing the
    // gap at that distance makes the region begin at index 0 of the buffer.
    const int start = -StftGapInterpolator(0, 0, length, 0).geometry.origin;
    const StftGapInterpolator interpolator(0, start, length, 0);
    Floats clean(interpolator.geometry.regionEnd);
    for (int i = 0; i < std::ssize(clean); ++i) clean[i] = static_cast<float>(signal(i - start));

    Floats x = clean;
    // If a gap sample were used as input, NaN would spread into the result and fail the
    // comparison.
    std::fill_n(&x[start], length, notANumber);
    int fadeIn = 0;
    int fadeOut = 0;
    EXPECT_EQ(interpolator.interpolate(x.data(), &fadeIn, &fadeOut), 0);
    EXPECT_TRUE(fadeIn == 200 && fadeOut == 200);

    Filled filled{slice(x, start - 200, length + 400), slice(clean, start - 200, length + 400)};
    // With the gap and its 200 crossfaded samples on either side put back, exact equality proves
    // that nothing else was written.
    std::ranges::copy(filled.clean, &x[start - 200]);
    EXPECT_EQ(x, clean);
    return filled;
}

TEST(StftGapInterpolator, FrameGrowsWithTheGap) {
    for (const auto& [length, size] : {std::pair{249, 512},
                                       {250, 1024},
                                       {2499, 1024},
                                       {2500, 2048},
                                       {7499, 2048},
                                       {7500, 4096}}) {
        EXPECT_EQ(StftGapInterpolator(0, 0, length, 0).fftSize, size);
    }
}

TEST(StftGapInterpolator, SteadySineContinuesAcrossTheGap) {
    for (const int length : {1, 100, 1500, 8000}) {
        // 20/512 of a turn per sample is the centre of a bin at this frame size and at the larger
        // ones, for example bin 160 of 4096. The other sine, at 0.2 radians, falls near bin 16.3
        // of 512, and so gets a looser bound.
        const auto centred =
            fill(length, [](int t) { return std::sin(2 * pi * t * 20 / 512 + 1); });
        const auto between = fill(length, [](int t) { return std::sin(0.2 * t); });
        EXPECT_LT(errorDb(centred.gap, centred.clean), -55) << length;
        EXPECT_LT(errorDb(between.gap, between.clean), -40) << length;
    }
}

TEST(StftGapInterpolator, LevelMovesTheSameWayAsAcrossTheGap) {
    constexpr int length = 4000;
    for (const auto& [from, to] : {std::pair{0.1, 0.8}, {0.8, 0.1}}) {
        const auto [gap, clean] = fill(length, [from = from, to = to](int t) {
            return std::lerp(from, to, std::clamp(1.0 * t / length, 0.0, 1.0)) * std::sin(0.2 * t);
        });
        Floats peaks;
        // The slices carry 200 samples of context, so index 200 is the first gap sample. Eight
        // stretches of 500 then cover the 4000 samples exactly.
        for (int i = 200; i < length; i += 500) {
            peaks.push_back(std::ranges::max(slice(gap, i, 500)));
        }
        if (from > to) std::ranges::reverse(peaks);
        EXPECT_TRUE(std::ranges::is_sorted(peaks)) << ::testing::PrintToString(peaks);
        EXPECT_LT(errorDb(gap, clean), -7);
    }
}

TEST(StftGapInterpolator, MagnitudesStayCloserToTheLouderSide) {
    const StftGapInterpolator interpolator(0, 1024, 100, 0);  // with 7 gap frames
    const std::vector<StftGapInterpolator::Bin> before(257, {0, 1});
    const std::vector<StftGapInterpolator::Bin> after(257, {-3, 0});
    // Nothing follows the gap but zeros, so a level of 1 makes the earlier side louder, and a
    // level of 0 is a tie, which is treated like a louder later side. Between magnitudes 1 and 3,
    // the first gap frame gets about 1.11 in the one case and 1.63 in the other.
    for (const float levelBefore : {0.0F, 1.0F}) {
        Floats x(2560);
        x[1000] = levelBefore;
        Channels<> magnitudes(7, 257);
        interpolator.interpolateMagnitudes(magnitudes.at(), before.data(), after.data(), x.data());
        for (int j = 0; j < 7; ++j) {
            const double curve =
                levelBefore > 0 ? 1 - std::log(8 - j) / std::log(9) : std::log(j + 2) / std::log(9);
            EXPECT_NEAR(magnitudes[j][9], 1 + 2 * curve, 1e-6);
        }
    }
}

TEST(StftGapInterpolator, CrossfadesGrowTowardsTheGap) {
    // Noise cannot be predicted from its surroundings, so the error shows how much new material
    // was mixed in: little at the outer ends, much right beside the gap at 200 to 299.
    const Floats hiss = noise(4096);
    const auto [gap, clean] = fill(100, [&](int t) { return hiss[t + 2048]; });
    const auto changeAt = [&, &gap = gap, &clean = clean](int i) {
        return errorDb(slice(gap, i, 20), slice(clean, i, 20));
    };
    EXPECT_LT(std::max(changeAt(0), changeAt(480)), -30);
    EXPECT_GT(std::min(changeAt(180), changeAt(300)), -6);
}

TEST(StftGapInterpolator, PhasesGlideFromOneFrequencyToTheOther) {
    const StftGapInterpolator interpolator(0, 0, 100, 0);  // hops of 128, and frames 5 to 11
    Channels<StftGapInterpolator::Bin> spectra(17, 257);
    constexpr int bin = 4;  // whose centre advances by one whole turn per hop
    // Beyond the whole turn, the phase advances by 0.1 per hop before the gap and by 0.9 after it.
    // The seven gap frames take the steps between, 0.2 to 0.8, summed from the phase of frame 4.
    // Frames 12 and 13 count through their difference alone.
    for (const auto& [frame, phase] : {std::pair{3, 0.0F}, {4, 0.1F}, {12, 3.0F}, {13, 3.9F}}) {
        spectra[frame][bin] = std::polar(1.0F, phase);
    }
    Channels<> phases(7, 257);
    interpolator.interpolatePhases(phases.at(), spectra.at());
    double expected = 0.1;
    for (int j = 0; j < 7; ++j) {
        expected += 2 * pi + 0.1 + 0.1 * (j + 1);
        EXPECT_NEAR(phases[j][bin], expected, 1e-4);
    }
}

TEST(StftGapInterpolator, Helpers) {
    // Rounding halves to even, or adding 0.5 and taking the floor, would give -2 here.
    EXPECT_EQ(StftGapInterpolator::roundHalfAway(-2.5F), -3);
    EXPECT_EQ(StftGapInterpolator::roundHalfAway(2.49F), 2);
    Floats ramp(4);
    // The end value is left out: four steps of (5 - 1) / 4 start at 1 and stop at 4.
    StftGapInterpolator::linearRamp(ramp.data(), 4, 1, 5);
    EXPECT_EQ(ramp, (Floats{1, 2, 3, 4}));
    EXPECT_EQ(StftGapInterpolator::mean(ramp.data(), 4), 2.5);
}

}  // namespace
}  // namespace tavrin::test
