#include "repair/lsar_interpolator.h"

#include "support/expectations.h"

namespace tavrin::test {
namespace {

constexpr LsarMode allModes[] = {LsarMode::smallClicks, LsarMode::normalClicks,
                                 LsarMode::leftWeighted, LsarMode::rightWeighted};

TEST(LsarInterpolator, SizesFollowTheGapAndTheBuffer) {
    for (const auto& [maxGap, maxOrder] : {std::pair{44, 88}, {149, 298}, {150, 165}}) {
        EXPECT_EQ(LsarInterpolator(500, maxGap).maxOrder, maxOrder);
    }
    EXPECT_EQ(LsarInterpolator(500, 44).windowLength, 500);
    EXPECT_EQ(LsarInterpolator(5000, 44).windowLength, 1024);
}

// The weighted modes get a buffer that ends, on their weak side, with the last sample they need.
TEST(LsarInterpolator, EveryModeRebuildsAGapInTones) {
    constexpr int length = 12;
    for (const LsarMode mode : allModes) {
        const int start = mode == LsarMode::rightWeighted ? 2 * length : 1024;
        const int after = mode == LsarMode::leftWeighted ? 2 * length : 1024 - length;
        const Floats clean = tones(start + length + after, 8000);
        Floats x = clean;
        std::fill_n(&x[start], length, 0.0F);

        LsarInterpolator interpolator(2048, length);
        EXPECT_EQ(interpolator.interpolate(x.data(), start, length + 1, mode, 0), 1);
        for (int pass = 0; pass < 5; ++pass) {
            EXPECT_EQ(interpolator.interpolate(x.data(), start, length, mode, 0), 0);
        }
        EXPECT_LT(errorDb(slice(x, start, length), slice(clean, start, length)), -50)
            << "mode " << static_cast<int>(mode);
        std::copy_n(&clean[start], length, &x[start]);
        EXPECT_EQ(x, clean);
    }
}

TEST(LsarInterpolator, WeightedModesTrustExactly32SamplesOnTheirWeakSide) {
    constexpr int start = 1024;
    constexpr int length = 20;
    const auto repaired = [](LsarMode mode, int distance, float change) {
        Floats x = tones(2048, 8000);
        x[mode == LsarMode::leftWeighted ? start + length - 1 + distance : start - distance] +=
            change;
        onFreshThread(
            [&] { LsarInterpolator(2048, 44).interpolate(x.data(), start, length, mode); });
        return slice(x, start, length);
    };
    for (const LsarMode mode : {LsarMode::leftWeighted, LsarMode::rightWeighted}) {
        EXPECT_NE(repaired(mode, 32, 1), repaired(mode, 32, 0));
        EXPECT_EQ(repaired(mode, 33, 1), repaired(mode, 33, 0));
    }
}

TEST(LsarInterpolator, OneSampleClickBecomesMeanOfNeighbours) {
    for (const LsarMode mode : allModes) {
        Floats x = tones(2048, 44100);
        x[1023] = 0.25F;
        x[1024] = 9;
        x[1025] = 0.75F;
        EXPECT_EQ(LsarInterpolator(2048, 44).interpolate(x.data(), 1024, 1, mode), 0);
        EXPECT_EQ(x[1024], 0.5F);
    }
}

// With both noise fields 0 the generator yields its index, which is next to nothing over 2^32.
TEST(WindowLsarFrame, CutsEachModesSegmentUnderItsWindow) {
    const Doubles hann{0,   0.00955, 0.03455, 0.06545, 0.09045,
                       0.1, 0.09045, 0.06545, 0.03455, 0.00955};
    const Doubles rising{0, 0.0302, 0.117, 0.25, 0.4132, 0.5868, 0.75, 0.883, 0.9698, 1};
    const struct {
        LsarMode mode;
        int first;
        Doubles window;
    } cases[] = {{LsarMode::smallClicks, 5, hann},
                 {LsarMode::normalClicks, 5, hann},
                 {LsarMode::leftWeighted, 3, rising},
                 {LsarMode::rightWeighted, 10, {rising.rbegin(), rising.rend()}}};

    for (const auto& [mode, first, window] : cases) {
        LsarFrame frame{0, 0, 0, 10, {}, 5, 3, mode};
        for (int i = 0; i < 20; ++i) frame.samples[i] = i + 1.0F;
        windowLsarFrame(&frame);
        EXPECT_EQ(frame.order, 5);
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(frame.samples[i] / (first + i + 1), window[i], 5e-5);
        }
    }
}

TEST(WindowLsarFrame, AddsTheOffsetsOfItsGenerator) {
    LsarFrame frame{3, 1, 0, 5, {}, 88, 2, LsarMode::smallClicks};
    windowLsarFrame(&frame);
    EXPECT_EQ(frame.order, 4);
    EXPECT_EQ(frame.samples[0], 30000000 * 0x1p-32F);
    EXPECT_EQ(frame.samples[1], 3647256576 * 0x1p-32F);  // 3·10^11 modulo 2^32
    EXPECT_EQ(frame.samples[7], 7 * 0x1p-32F);           // 3·10^35 is a multiple of 2^32
    EXPECT_EQ(frame.samples[8], 70000 * 0x1p-32F);
    EXPECT_EQ(frame.samples[10], 0);
}

}  // namespace
}  // namespace tavrin::test
