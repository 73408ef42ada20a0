/*
 * Holds the correlation, Fourier transform and maximum search kernels to slow, simple references.
 * The typed tests run for each type in RealTypes and loop over the vector units available at run
 * time. Correlation must equal the plain loop exactly, while transforms may differ from the direct
 * DFT by a rounding error in decibels. Real transforms must also give identical bins on every
 * unit, with the portable one as the yardstick.
 */
#include "platform/correlation.h"
#include "platform/fft.h"
#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

// Empty, because the tests need only its type parameter; the units are known only at run time, so
// each test loops over them itself.
template <class T>
class EveryVectorUnit : public ::testing::Test {};
TYPED_TEST_SUITE(EveryVectorUnit, RealTypes);

// Under an emulated processor the build says which unit must have been chosen, so that such a run
// cannot pass without having exercised it.
TEST(VectorUnits, WidestIsTheOneExpected) {
    // The portable unit has to lead the list, which also means that the list is not empty. Without
    // the environment variable this is all that is checked.
    EXPECT_EQ(availableVectorUnits().front(), &portableUnit);
    if (const char* expected = std::getenv("EXPECTED_VECTOR_UNIT")) {
        EXPECT_STREQ(widestVectorUnit().name, expected);
    }
}

TYPED_TEST(EveryVectorUnit, CorrelatesBitForBitLikeThePlainLoop) {
    using T = TypeParam;
    // Some cases reach past the overlap: 5 and 3 samples share nothing beyond lag 4 either way,
    // yet lags -9 to 10 are asked for. With 90 samples each, lags 200 to 209 have no products at
    // all, and the last case has an empty input.
    const struct {
        int lengthA, lengthB, firstLag, lags;
    } cases[] = {{1, 1, 0, 1},        {200, 500, 0, 301}, {300, 300, 0, 89}, {5, 3, -9, 20},
                 {150, 7, -160, 175}, {7, 150, -70, 250}, {90, 90, 200, 10}, {0, 4, 0, 3}};

    for (const VectorUnit* unit : availableVectorUnits()) {
        for (const auto& [lengthA, lengthB, firstLag, lags] : cases) {
            const auto a = noise<T>(lengthA, 1);
            const auto b = noise<T>(lengthB, 2);
            // Filled with 9 so that a kernel which adds to the old contents, or skips a lag
            // without overlap, is found out.
            std::vector<T> sums(lags, 9);
            sumLagProducts<T>(a, b, firstLag, sums, *unit);
            EXPECT_EQ(sums, directCorrelation(a, b, firstLag, lags))
                << unit->name << ", " << lengthA << " by " << lengthB;
        }
    }
}

TEST(SumLagProducts, InfinityStaysOutOfTheLagsThatItHasNoPartIn) {
    const Floats x{1, 2, infinity, 4, 5};
    Floats sums(7);
    sumLagProducts<float>(x, x, -3, sums);
    // The first and last entries are lags -3 and 3, where only 1 * 4 + 2 * 5 = 14 takes part. A
    // kernel that padded with zeros would multiply 0 by infinity there and return NaN.
    EXPECT_EQ(sums, (Floats{14, infinity, infinity, infinity, infinity, infinity, 14}));
}

TYPED_TEST(EveryVectorUnit, ComplexTransformsMatchTheDirectDft) {
    using T = TypeParam;
    for (int order = 0; order <= 9; ++order) {
        const auto signalRe = noise<T>(1 << order, 1);
        const auto signalIm = noise<T>(1 << order, 2);
        const Spectrum expected = directDft(joined(signalRe, signalIm));
        for (const VectorUnit* unit : availableVectorUnits()) {
            SCOPED_TRACE(::testing::Message() << unit->name << ", order " << order);
            ComplexFft<T> fft(order, *unit);
            // The transforms work in place, so every unit needs fresh copies of the signal.
            auto re = signalRe;
            auto im = signalIm;
            fft.forward(re.data(), im.data());
            EXPECT_LT(errorDb(joined(re, im), expected), roundingDb<T>);
            fft.inverse(re.data(), im.data());
            // The inverse must undo the forward transform including its scale, since nothing is
            // divided by the length here.
            EXPECT_LT(errorDb(joined(re, im), joined(signalRe, signalIm)), roundingDb<T>);
        }
    }
}

TYPED_TEST(EveryVectorUnit, RealTransformsMatchTheDirectDftAndEachOther) {
    using T = TypeParam;
    for (int order = 1; order <= 10; ++order) {
        const auto signal = noise<T>(1 << order);
        const Spectrum expected = halfSpectrum(signal);
        std::vector<Complex<T>> portable(expected.size());
        RealFft<T>(order, portableUnit).forward(signal.data(), portable.data());
        EXPECT_LT(errorDb(portable, expected), roundingDb<T>) << "order " << order;

        for (const VectorUnit* unit : availableVectorUnits()) {
            SCOPED_TRACE(::testing::Message() << unit->name << ", order " << order);
            RealFft<T> fft(order, *unit);
            std::vector<Complex<T>> spectrum(expected.size());
            std::vector<T> back(signal.size());
            // Both directions must run without allocating, so any working memory has to be
            // obtained when the transform is constructed.
            EXPECT_EQ(0, allocationsOf([&] {
                          fft.forward(signal.data(), spectrum.data());
                          fft.inverse(spectrum.data(), back.data());
                      }));
            // Compared after the inverse has run, so this also requires the inverse to leave its
            // input spectrum intact.
            EXPECT_EQ(spectrum, portable);
            EXPECT_LT(errorDb(back, signal), roundingDb<T>);
        }
    }
}

/// The textbook recursion, for lengths at which the direct sum would take minutes.
Spectrum recursiveDft(const Spectrum& x, const Spectrum& roots) {
    // The length must be a power of two; a single point is its own transform and ends the
    // recursion.
    const std::size_t half = x.size() / 2;
    if (half == 0) return x;
    Spectrum parts[2];
    for (std::size_t j = 0; j < x.size(); ++j) parts[j % 2].push_back(x[j]);
    const Spectrum even = recursiveDft(parts[0], roots);
    const Spectrum odd = recursiveDft(parts[1], roots);
    Spectrum bins(x.size());
    for (std::size_t k = 0; k < half; ++k) {
        // One table of roots serves all levels by striding. With 131072 roots and a part of 8
        // points, half is 4 and the stride 32768, so k = 1 picks the root for an eighth of a turn.
        const auto turned = odd[k] * roots[k * (roots.size() / half)];
        bins[k] = even[k] + turned;
        // Half a turn further on the root changes sign, so the same product serves both bins.
        bins[k + half] = even[k] - turned;
    }
    return bins;
}

TEST(Fft, FloatsStayWithin120DbAtTwoToTheEighteenPoints) {
    constexpr int order = 18;
    constexpr int n = 1 << order;
    const Floats signal = noise(n);
    Spectrum roots(n / 2);
    for (int j = 0; j < n / 2; ++j) roots[j] = std::polar(1.0, -2 * pi * j / n);
    const Spectrum expected = recursiveDft({signal.begin(), signal.end()}, roots);

    std::vector<Complex<float>> full(signal.begin(), signal.end());
    // Input and output are the same array, so this covers the in-place use as well.
    ComplexFft<float>(order).forward(full.data(), full.data());
    EXPECT_LT(errorDb(full, expected), -120);

    RealFft<float> fft(order);
    // A real signal of n samples is described by the bins from 0 to n / 2 inclusive.
    std::vector<Complex<float>> half(n / 2 + 1);
    fft.forward(signal.data(), half.data());
    EXPECT_LT(errorDb(half, slice(expected, 0, n / 2 + 1)), -120);
    Floats back(n);
    fft.inverse(half.data(), back.data());
    EXPECT_LT(errorDb(back, signal), -120);
}

TEST(FftDeathTest, BadOrderOrNoMemoryEndsTheProcess) {
    EXPECT_ARGUMENT_ERROR(RealFft<float>(-1));
    EXPECT_EXIT(
        {
            const AllocationProbe probe(0);
            ComplexFft<float> fft(4);
        },
        ::testing::ExitedWithCode(1), "No working Twd memory");
}

TEST(IndexOfMaximum, TakesTheFirstAndPassesOverNan) {
    EXPECT_EQ(indexOfMaximum(Floats{1, 3, 3, 2}), 1);
    // Starting from the first element would go wrong here, as no comparison with NaN is true;
    // starting from 0 would miss the negative maximum.
    EXPECT_EQ(indexOfMaximum(Floats{notANumber, -2, notANumber, -1, notANumber}), 3);
    EXPECT_EQ(indexOfMaximum(Floats{notANumber}), -1);
}

}  // namespace
}  // namespace tavrin::test
