/*
 * Checks the transforms, frame steps and scalar helpers against results worked out independently:
 * a direct DFT, closed window formulas or small numbers done by hand. Most comparisons of computed
 * signals use an error limit in decibels, while integer results and simple fractions must match
 * exactly. The overlap-add tests pass spectra from an analysing object to a synthesising one, hop
 * by hop, and both keep history that has to be reset between runs.
 */
#include <bit>

#include "declicker/frame_operations.h"
#include "declicker/scalar_functions.h"
#include "declicker/split_radix.h"
#include "declicker/stft_overlap_add.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

TEST(SplitRadix, TransformsMatchTheDirectDft) {
    for (int n = 2; n <= 2048; n *= 2) {
        SCOPED_TRACE(n);
        // The limit runs from about -129 dB at n = 2 to about -69 dB at n = 2048.
        const double limitDb = -135 + 20 * std::log10(n);  // the recurrences' error grows with n
        const Floats signal = noise(n, 1);
        Floats x = signal;
        realFft(x.data(), n);
        EXPECT_LT(errorDb(x, halfComplexOrder(halfSpectrum(signal))), limitDb);
        realInverseFft(x.data(), n);
        // The inverse doesn't scale, so a round trip returns n times the signal.
        for (float& sample : x) sample /= n;
        EXPECT_LT(errorDb(x, signal), limitDb);

        Floats re = signal;
        Floats im = noise(n, 2);
        const Spectrum expected = directDft(joined(re, im));
        complexFft(re.data(), im.data(), n);
        EXPECT_LT(errorDb(joined(re, im), expected), limitDb);
    }
}

TEST(SplitRadixDeathTest, BadLengthEndsTheProcess) {
    float x[8] = {};
    EXPECT_ARGUMENT_ERROR(realFft(x, 6));
    EXPECT_ARGUMENT_ERROR(realInverseFft(x, 1));
    EXPECT_ARGUMENT_ERROR(complexFft(x, x, -4));
    // Zero, negative numbers and other values that aren't powers of two all give 0 here, without
    // ending the process.
    for (const int n : {0, 1000, INT32_MAX, INT32_MIN}) EXPECT_EQ(log2PowerOfTwo(n), 0);
}

TEST(SplitRadix, SwapHalvesLeavesAnOddLastValue) {
    Floats x{1, 2, 3, 4, 5};
    // With 5 values each half has 2, so 1, 2 and 3, 4 change places and the fifth stays.
    swapHalves(x.data(), 5);
    EXPECT_EQ(x, (Floats{3, 4, 1, 2, 5}));
}

/// Passes channel 1 of two through analysis and, on another object, synthesis.
Floats resynthesised(StftOverlapAdd& analyser, StftOverlapAdd& synthesiser, const Floats& signal) {
    // Channel 0 is silent, so a mix-up of channels would show as missing signal.
    Channels<> in{Floats(signal.size()), signal};
    Channels<> out(1, static_cast<int>(signal.size()));
    // The bins take only the first frameSize / 2 + 1 values of a row, yet the rows of re hold a
    // whole frame.
    Channels<> re(2, analyser.frameSize);
    Channels<> im(2, analyser.frameSize / 2 + 1);
    for (int i = 0; i < std::ssize(signal); i += analyser.hop) {
        EXPECT_EQ(analyser.analyse(in.at(i), re.at(), im.at()), 0);
        // Adding 1 skips the row pointer of channel 0, so the synthesiser's only channel receives
        // channel 1.
        EXPECT_EQ(synthesiser.synthesise(out.at(i), re.at() + 1, im.at() + 1), 0);
    }
    return out[0];
}

TEST(StftOverlapAdd, UnchangedSpectraComeBackTwoHopsLaterAlsoAfterReset) {
    constexpr int hop = 16;
    const Floats signal = noise(7 * hop);
    for (int type = WindowType::rectangular; type <= WindowType::blackman; ++type) {
        Floats expected = delayed(signal, 2 * hop);
        for (int i = 0; i < std::ssize(expected) && type == WindowType::blackman; ++i) {
            // Two overlapping Blackman windows don't add up to a constant. The gain swings from 1
            // at the start of a hop to 0.68 in its middle, and as it repeats every hop, the delay
            // of two hops doesn't shift it.
            expected[i] *= static_cast<float>(0.84 + 0.16 * std::cos(2 * pi * i / hop));
        }
        StftOverlapAdd analyser(2, 0, 4 * hop, type, -1, -1);
        StftOverlapAdd synthesiser(0, 1, 4 * hop, type, -1, -1);
        // The second run must match the first, so history left over by either object would show.
        for (int run = 0; run < 2; ++run) {
            EXPECT_LT(errorDb(resynthesised(analyser, synthesiser, signal), expected), -120)
                << type;
            analyser.reset();
            synthesiser.reset();
        }
    }
}

TEST(StftOverlapAdd, SpectrumIsThatOfTheWindowedFrameBetweenItsMargins) {
    StftOverlapAdd stft(1, 1, 16, WindowType::hamming, 3, 6);  // a window of 7, and a hop of 3
    Channels<> in{noise(6)};
    // One channel of sixteen nines, which must not leak into the result. The next line looks alike
    // but makes one channel of 9 values.
    Channels<> re{Floats(16, 9)};
    Channels<> im(1, 9);
    for (const int offset : {0, 3}) stft.analyse(in.at(offset), re.at(), im.at());

    Doubles frame(16);
    for (int i = 0; i < 6; ++i) {
        // The six newest samples sit after the margin of 3, and the window's seventh place stays
        // zero. 1.08 is twice the window's mean of 0.54, for two overlapping windows, and 16 is
        // the frame size.
        frame[3 + i] = in[0][i] * (0.54 - 0.46 * std::cos(2 * pi * i / 7)) / 1.08 / 16;
    }
    EXPECT_LT(errorDb(joined(slice(re[0], 0, 9), im[0]), halfSpectrum(frame)), -120);
}

template <class T>
class PlainMatrices : public ::testing::Test {};
using MatrixTypes = ::testing::Types<double, float, int>;
TYPED_TEST_SUITE(PlainMatrices, MatrixTypes);

TYPED_TEST(PlainMatrices, AreClearedAsFarAsAskedAndReleasedWhole) {
    // Fails the third request, which falls within the first newMatrix. That call must return null
    // and release what it already had, and the second call then succeeds.
    const AllocationProbe probe(2);
    TypeParam** m = nullptr;
    EXPECT_EQ(newMatrix(m, 2, 3), nullptr);
    m = newMatrix(m, 2, 3);
    m[1][1] = m[1][2] = 5;
    // Clears two of the three columns, so m[1][1] becomes 0 while m[1][2] keeps its 5.
    clearMatrix(m, 2, 2);
    EXPECT_TRUE(m[1][1] == 0 && m[1][2] == 5);
    deleteMatrix(m, 2);
    EXPECT_EQ(probe.outstanding, 0);
}

TEST(FrameOperations, GeometryPadsTheGapToAPowerOfTwoFrames) {
    using Fields = std::array<int, 12>;
    // In the second case a gap of 1500 from 10000 ends at 11499 and is padded to 2048. With 2048
    // samples on either side this spans 7952 to 14096, or 6144 samples. Frames of 1024 overlapping
    // by 768 start every 256, which makes 21, and those numbered 5 to 15 from zero touch the
    // padded gap, 11 in all.
    for (const Fields& expected :
         {Fields{10000, 1024, 1024, 768, 11023, 7952, 13072, 5120, 17, 5, 11, 7},
          Fields{10000, 1500, 1024, 768, 11499, 7952, 14096, 6144, 21, 5, 15, 11}}) {
        // Only the first four fields are input. The cast needs a structure of exactly twelve ints,
        // in this order.
        auto geometry = std::bit_cast<FrameGeometry>(Fields{10000, expected[1], 1024, 768});
        computeFrameGeometry(&geometry);
        EXPECT_EQ(std::bit_cast<Fields>(geometry), expected);
    }
}

TEST(FrameOperations, PowerSpectrumLeavesABadSizeAlone) {
    // Size 6 must leave the samples alone, or the size 4 call would start from other values. The
    // DFT of 1, 2, 3, 4 is 10, -2+2i, -2, -2-2i, whose powers are 100, 8, 4, 8.
    PowerSpectrumFrame frame{{1, 2, 3, 4}, 6};
    powerSpectrumInPlace(&frame);
    frame.size = 4;
    powerSpectrumInPlace(&frame);
    EXPECT_EQ(Floats(frame.samples, frame.samples + 5), (Floats{100, 8, 4, 8, 0}));
}

TEST(FrameOperations, AnalysisAndSynthesisGiveNTimesTheWindowedFrame) {
    AnalysisFrame analysis{{3, 4}, {1, 2, 3, 4}, {9, 9, 9, 9, 9, 9}, 8, 2, 1, 3, {1, 2}, {}, {9}};
    // History 1, 2 followed by input 3, 4, times the window 1, 2, 3, 4, gives 1, 4, 9, 16, with
    // one zero ahead and three behind.
    const Floats frame{0, 1, 4, 9, 16, 0, 0, 0};
    analyseFrame(&analysis);
    const Floats re(analysis.re, analysis.re + 5);
    const Floats im(analysis.im, analysis.im + 5);
    EXPECT_LT(errorDb(joined(re, im), halfSpectrum(frame)), -120);
    EXPECT_EQ(Floats(analysis.history, analysis.history + 2), (Floats{3, 4}));

    SynthesisFrame synthesis{{}, {}, 8, {}};
    std::ranges::copy(re, synthesis.re);
    std::ranges::copy(im, synthesis.im);
    synthesiseFrame(&synthesis);
    EXPECT_LT(
        errorDb(Floats(synthesis.frame, synthesis.frame + 8), Floats{0, 8, 32, 72, 128, 0, 0, 0}),
        -120);
}

TEST(FrameOperations, SplitKeepsThePowerAboveTheFloor) {
    // The gain is 1 - floor / power, held between 0 and 1: power 4 over floor 1 gives 0.75, and
    // power 0.5 under floor 1 gives 0. Zero power gives 0 instead of 0 / 0, and a negative floor
    // gives 1, not 1.25.
    const struct {
        float floor, re, im, gain;
    } cases[] = {{1, 2, 0, 0.75}, {2, -2, 2, 0.75}, {1, 0.5, 0.5, 0}, {0, 0, 0, 0}, {-1, 2, 0, 1}};
    for (const auto& [floor, re, im, gain] : cases) {
        SpectrumSplit split{floor, 2, {0, re}, {0, im}, {}, {}};
        splitSpectrum(&split);
        EXPECT_EQ((Floats{split.re[1], split.im[1], split.residualRe[1], split.residualIm[1]}),
                  (Floats{gain * re, gain * im, (1 - gain) * re, (1 - gain) * im}));
    }
}

TEST(ScalarFunctions, AgreeWithComparisons) {
    for (const float x : {-7.0F, -0.5F, 0.0F, 2.5F, 7.0F}) {
        EXPECT_EQ(minOf(x, 2), std::min(x, 2.0F));
        EXPECT_EQ(maxOf(x, 2), std::max(x, 2.0F));
        EXPECT_EQ(positivePart(x), std::max(x, 0.0F));
        EXPECT_EQ(negativePart(x), std::min(x, 0.0F));
        EXPECT_EQ(clampTo(x, -1, 5), std::clamp(x, -1.0F, 5.0F));
    }
    EXPECT_EQ(truncatedAbs(3.7F), 3);
    EXPECT_EQ(truncatedAbs(-3.7F), 3);

    std::array counter{10, 20, 100, 44100};
    advanceCounter(counter.data());
    // The 1320 added fits 30 * 44, with 44100 / 1000 cut to 44 first. Multiplying first would give
    // 1323.
    EXPECT_EQ(counter, (std::array{10, 20, 1420, 44100}));
}

}  // namespace
}  // namespace tavrin::test
