/*
 * Checks the FFT context and its scratch wrapper against slow direct references. Real transforms
 * run in place for the layouts, then out of place in interleaved and split form; complex ones
 * chain forward and inverse calls so that one result feeds the next. Transforms are compared with
 * the references within roundingDb, while layout conversions, equivalent forms and correlations
 * must match exactly.
 */
#include "dsp/fft_scratch.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

using namespace RealSpectrumLayout;

// For n = 8, half holds bins 0 to 4 and the result is r0, r1, i1, r2, i2, r3, i3, with r4 at index
// 1 for Permuted and at the end otherwise. The outer bins of a real signal have no imaginary part,
// so n values are enough.
Doubles inLayout(const Spectrum& half, int layout) {
    if (layout == HalfComplex) return halfComplexOrder(half);
    Doubles values{half.front().real()};
    for (std::size_t k = 1; k + 1 < half.size(); ++k) {
        values.insert(values.end(), {half[k].real(), half[k].imag()});
    }
    values.insert(layout == Permuted ? values.begin() + 1 : values.end(), half.back().real());
    return values;
}

template <class T>
class Context : public ::testing::Test {};
TYPED_TEST_SUITE(Context, RealTypes);

TYPED_TEST(Context, InPlaceRealTransformsFollowTheirLayout) {
    using T = TypeParam;
    for (const int n : {2, 4, 8, 128}) {
        BasicFftContext<T> context(n);
        // 7 is not a layout. inLayout then gives the Packed order, so the context must do the
        // same.
        for (const int layout : {Packed, Permuted, HalfComplex, 7}) {
            SCOPED_TRACE(::testing::Message() << "n " << n << ", layout " << layout);
            auto signal = noise<T>(n);
            auto data = signal;
            EXPECT_EQ(0, allocationsOf([&] { context.realForward(data.data(), layout); }));
            EXPECT_LT(errorDb(data, inLayout(halfSpectrum(signal), layout)), roundingDb<T>);
            EXPECT_EQ(0, allocationsOf([&] { context.realInverse(data.data(), layout); }));
            // The HalfComplex inverse is unscaled: at n = 8 a sample of 0.5 comes back as 4.
            for (T& sample : signal) sample *= layout == HalfComplex ? n : 1;
            EXPECT_LT(errorDb(data, signal), roundingDb<T>);
        }
    }
}

TYPED_TEST(Context, ConvertsBetweenEveryPairOfLayouts) {
    using T = TypeParam;
    using Fft = BasicFftContext<T>;
    // Indexed by layout number, Packed being 1, so slot 0 stays empty. All three orders hold the
    // bins 0, 1-1i, 2-2i, 3-3i and 4.
    const std::vector<T> spectra[] = {
        {}, {0, 1, -1, 2, -2, 3, -3, 4}, {0, 4, 1, -1, 2, -2, 3, -3}, {0, 1, 2, 3, 4, -3, -2, -1}};
    const auto convertFrom = std::array{&Fft::convertFromPacked, &Fft::convertFromPermuted,
                                        &Fft::convertFromHalfComplex};
    Fft context(8);
    for (int from = Packed; from <= HalfComplex; ++from) {
        // Targets 0 and 4 lie outside the layouts and must leave the data alone, also when they
        // are named as the source on the way back.
        for (int to = 0; to <= 4; ++to) {
            auto data = spectra[from];
            (context.*convertFrom[from - 1])(data.data(), to);
            EXPECT_EQ(data, spectra[to == 0 || to == 4 ? from : to]) << from << " to " << to;
            context.convertLayout(data.data(), to, from);
            EXPECT_EQ(data, spectra[from]);
        }
    }
}

TYPED_TEST(Context, OutOfPlaceRealTransformsOutliveAnotherContext) {
    using T = TypeParam;
    constexpr int n = 64;
    BasicFftContext<T> context(n);
    // The temporary context has the same length and is gone after this line, so anything the two
    // share must stay valid for the transforms below.
    EXPECT_EQ(BasicFftContext<T>(n).order, 6);
    const auto signal = noise<T>(n);
    std::vector<Complex<T>> bins(n / 2 + 1, {9, 9});
    Channels<T> parts(2, std::vector<T>(n / 2 + 1, 9));
    Channels<T> back(2, n);

    context.realForwardTo(signal.data(), bins.data());
    context.realForwardSplit(signal.data(), parts[0].data(), parts[1].data());
    EXPECT_LT(errorDb(bins, halfSpectrum(signal)), roundingDb<T>);
    EXPECT_EQ(joined(parts[0], parts[1]), Spectrum(bins.begin(), bins.end()));
    context.realInverseFrom(bins.data(), back[0].data());
    context.realInverseSplit(parts[0].data(), parts[1].data(), back[1].data());
    EXPECT_LT(errorDb(back[0], signal), roundingDb<T>);
    EXPECT_EQ(back[1], back[0]);
}

TYPED_TEST(Context, EveryComplexFormMatchesTheDirectDft) {
    using T = TypeParam;
    for (const int n : {1, 2, 32}) {
        BasicFftContext<T> context(n);
        auto re = noise<T>(n, 1);
        auto im = noise<T>(n, 2);
        const Spectrum signal = joined(re, im);
        const Spectrum spectrum = directDft(signal);
        const auto expectNear = [](const auto& actual, const Spectrum& expected) {
            EXPECT_LT(errorDb(actual, expected), roundingDb<T>);
        };

        std::vector<Complex<T>> data(n);
        std::vector<Complex<T>> other(n);
        interleaveComplex(re.data(), im.data(), data.data(), n);
        context.complexForward(data.data());
        expectNear(data, spectrum);
        context.complexInverseTo(data.data(), other.data());
        expectNear(other, signal);
        context.complexForwardTo(other.data(), data.data());
        context.complexInverse(data.data());
        deinterleaveComplex(data.data(), re.data(), im.data(), n);
        expectNear(joined(re, im), signal);

        context.complexForwardSplit(re.data(), im.data());
        expectNear(joined(re, im), spectrum);
        // The outputs are the input arrays swapped, so no value may be overwritten while it is
        // still needed. Afterwards im holds the real part, until the next forward call swaps them
        // back.
        context.complexInverseSplitTo(re.data(), im.data(), im.data(), re.data());
        expectNear(joined(im, re), signal);
        context.complexForwardSplitTo(im.data(), re.data(), re.data(), im.data());
        context.complexInverseSplit(re.data(), im.data());
        expectNear(joined(re, im), signal);
    }
}

TYPED_TEST(Context, ScratchCorrelationsMatchDirectSums) {
    using T = TypeParam;
    const BasicFftScratch<T> scratch(1024);
    EXPECT_TRUE(scratch.context.order == 10 && scratch.buffer);
    const auto a = noise<T>(70, 1);
    const auto b = noise<T>(100, 2);
    // Room for all 70 + 100 - 1 = 169 lags, from -69 to 99.
    std::vector<T> out(169);

    scratch.correlate(a.data(), 70, b.data(), 100, out.data());
    EXPECT_EQ(out, directCorrelation(a, b, -69, 169));
    // The same pointer twice means an autocorrelation over the second count: 2 * 70 - 1 = 139
    // lags, and the 20 has no effect.
    scratch.correlate(a.data(), 20, a.data(), 70, out.data());
    EXPECT_EQ(slice(out, 0, 139), directCorrelation(a, a, -69, 139));
    scratch.crossCorr(b.data(), 100, a.data(), 70, out.data(), 60, 80);
    EXPECT_EQ(slice(out, 0, 21), directCorrelation(b, a, 60, 21));
    scratch.autoCorr(b.data(), 100, out.data(), 9);
    EXPECT_EQ(slice(out, 0, 9), directCorrelation(b, b, 0, 9));
}

TEST(ContextDeathTest, BrokenPreconditionsEndTheProcess) {
    float x[16] = {};
    // In turn: a length that is no power of two, a real transform shorter than 2, null data, more
    // lags than samples, and a last lag below the first.
    EXPECT_ARGUMENT_ERROR(FftContext(12).realForward(x, Packed));
    EXPECT_ARGUMENT_ERROR(FftContext(1).realForward(x, Packed));
    EXPECT_ARGUMENT_ERROR(FftContext(8).complexForward(nullptr));
    EXPECT_ARGUMENT_ERROR(FftScratch::autoCorr(x, 3, x + 8, 4));
    EXPECT_ARGUMENT_ERROR(FftScratch::crossCorr(x, 3, x, 3, x + 8, 1, 0));
}

TEST(NextPow2, RoundsUp) {
    // Counts below 1 give 1. Above 2^30 the next power does not fit in an int, so the answer is 0.
    for (const auto& [n, power] :
         {std::pair{-3, 1}, {1, 1}, {5, 8}, {8, 8}, {1 << 30, 1 << 30}, {(1 << 30) + 1, 0}}) {
        EXPECT_EQ(nextPow2(n), power);
    }
}

}  // namespace
}  // namespace tavrin::test
