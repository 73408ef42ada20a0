// Most utilities are reached through the multichannel operations, which are built on them.

#include "dsp/multi_channel_ops.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

using namespace MultiChannelOps;

// Carries only the sample type. The narrower fixtures below leave out types that an operation is
// not tested with.
template <class T>
class AllSamples : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double, std::int32_t, std::int16_t>;
TYPED_TEST_SUITE(AllSamples, SampleTypes);

TYPED_TEST(AllSamples, ChannelsAreCopiedMovedAndFilled) {
    using C = Channels<TypeParam>;
    C source{{1, 2, 3, 4}, {5, 6, 7, 8}};
    C x(2, 4);
    // The 9s mark samples that the offset copy must leave alone: two samples go from offset 2 to
    // offset 1, giving 9, 3, 4, 9.
    setChannels(2, 9, x.at(), 4);
    copyChannels(2, source.at(), 2, x.at(), 1, 2);
    EXPECT_EQ(x, (C{{9, 3, 4, 9}, {9, 7, 8, 9}}));
    // Source and destination overlap, first shifting right and then left. A plain forward copy
    // would smear the first shift into 9, 9, 9, 9, and a backward copy would smear the second into
    // 4, 4, 4, 4.
    moveChannels(2, x.at(), 0, x.at(), 1, 3);
    EXPECT_EQ(x, (C{{9, 9, 3, 4}, {9, 9, 7, 8}}));
    moveChannels(2, x.at(), 1, x.at(), 0, 3);
    EXPECT_EQ(x, (C{{9, 3, 4, 4}, {9, 7, 8, 8}}));
    // The counts shrink from 3 to 2 to 1, so each step leaves a trace: 1, 2, 3, 4, then 0, 0, 3,
    // 4, then 1, 0, 3, 4.
    copyChannels(2, source.at(), x.at(), 3);
    zeroChannels(2, x.at(), 2);
    moveChannels(2, source.at(), x.at(), 1);
    EXPECT_EQ(x, (C{{1, 0, 3, 4}, {5, 0, 7, 8}}));
}

TYPED_TEST(AllSamples, LargestDifferenceIsFoundAnywhereInAnyChannel) {
    Channels<TypeParam> a(3, {2, 2, 2});
    TypeParam largest = 9;
    // The place walks over three channels of three samples. Everywhere else the difference is 1,
    // so only the 6 gives |2 - 6| = 4, and a skipped sample or channel would show.
    for (int place = 0; place < 9; ++place) {
        Channels<TypeParam> b(3, {1, 3, 1});
        b[place / 3][place % 3] = 6;
        EXPECT_EQ(maxAbsDiffChannels(3, a.at(), b.at(), 3, &largest), 0);
        EXPECT_EQ(largest, 4) << place;
    }
    // The second channel differs, but only one channel is compared, so the answer is 1 for equal.
    Channels<TypeParam> same{a[0], {0, 0, 0}};
    EXPECT_EQ(maxAbsDiffChannels(1, a.at(), same.at(), 3, &largest), 1);
    EXPECT_EQ(largest, 0);
    // No samples count as equal even though the data differ, and the result pointer may be null.
    EXPECT_EQ(VectorUtils::maxAbsDiff(a[1].data(), same[1].data(), 0, nullptr), 1);
}

TYPED_TEST(AllSamples, ReverseAndAddScalar) {
    using V = std::vector<TypeParam>;
    V x{1, 2, 3, 4, 5};
    V y(5);
    // In place this gives 5, 4, 3, 2, 1. Reversing its first four into y gives 2, 3, 4, 5, and
    // only three of those get the 10.
    VectorUtils::reverse(x.data(), x.data(), 5);
    VectorUtils::reverse(x.data(), y.data(), 4);
    VectorUtils::addScalar(10, y.data(), y.data(), 3);
    EXPECT_EQ(y, (V{12, 13, 14, 5, 0}));
}

template <class T>
class OrderedSamples : public ::testing::Test {};
using OrderedTypes = ::testing::Types<float, double, std::int32_t>;
TYPED_TEST_SUITE(OrderedSamples, OrderedTypes);

TYPED_TEST(OrderedSamples, ExtremesAreTheFirstOfTheirKind) {
    // Both extremes occur twice, and the index must be that of the first. The shorter counts put
    // the extreme on the last sample searched.
    const TypeParam x[] = {3, 7, 1, 7, 1};
    int index = 9;
    EXPECT_TRUE(VectorUtils::max(x, 5, &index) == 7 && index == 1);
    EXPECT_TRUE(VectorUtils::min(x, 5, &index) == 1 && index == 2);
    EXPECT_TRUE(VectorUtils::max(x, 2, &index) == 7 && index == 1);
    EXPECT_TRUE(VectorUtils::min(x, 3, &index) == 1 && index == 2);
    // A count of zero still answers with the first sample and index 0, so x must hold at least one
    // value even then.
    EXPECT_TRUE(VectorUtils::max(x, 0, &index) == 3 && index == 0);
    EXPECT_EQ(VectorUtils::min(x, 0, nullptr), 3);

    // Every place holds each extreme in turn, among values that are all of one sign.
    for (const TypeParam level : {-5, 5}) {
        // The low and high samples sit at mirrored places, such as channel 0 sample 0 and channel
        // 2 sample 1, and never coincide. A search that started from zero would fail: at level -5
        // the largest value is -3, and at level 5 the smallest is 4.
        for (int place = 0; place < 6; ++place) {
            Channels<TypeParam> audio(3, {level, level});
            audio[place / 2][place % 2] -= 1;
            audio[2 - place / 2][1 - place % 2] += 2;
            EXPECT_EQ(minOfChannels(3, audio.at(), 2), level - 1) << place;
            EXPECT_EQ(maxOfChannels(3, audio.at(), 2), level + 2) << place;
        }
    }

    Channels<TypeParam> signs{{9, 2, -1}, {9, -3, 0}};
    Channels<TypeParam> magnitudes(2, 4);
    // Reads from offset 1 and writes from offset 2, so the first two magnitudes stay 0.
    absChannels(2, signs.at(), 1, magnitudes.at(), 2, 2);
    EXPECT_EQ(magnitudes, (Channels<TypeParam>{{0, 0, 2, 1}, {0, 0, 3, 0}}));
}

template <class T>
class RealSamples : public ::testing::Test {};
TYPED_TEST_SUITE(RealSamples, RealTypes);

TYPED_TEST(RealSamples, ArithmeticReachesEveryChannel) {
    using T = TypeParam;
    Channels<T> a{{1, 5}, {5, 2}};
    Channels<T> b{{8, 7}, {7, 4}};
    // Returns the first sample of the first channel and the last sample of the last, which
    // together show that both channels and the full count were reached. dst starts afresh for each
    // operation; 2 * 1 + 3 * 10 = 32 is the first result of the in-place linear combination.
    const auto result = [](auto operation) {
        Channels<T> dst{{10, 6}, {6, 20}};
        operation(dst.at());
        return std::pair<double, double>(dst[0][0], dst[1][1]);
    };
    using P = std::pair<double, double>;
    EXPECT_EQ(result([&](T** d) { addScalarChannels(2, 0.5, a.at(), d, 2); }), P(1.5, 2.5));
    EXPECT_EQ(result([&](T** d) { addChannels(2, a.at(), d, 2); }), P(11, 22));
    EXPECT_EQ(result([&](T** d) { addChannels(2, a.at(), b.at(), d, 2); }), P(9, 6));
    EXPECT_EQ(result([&](T** d) { subChannels(2, a.at(), d, 2); }), P(9, 18));
    EXPECT_EQ(result([&](T** d) { subChannels(2, a.at(), b.at(), d, 2); }), P(-7, -2));
    EXPECT_EQ(result([&](T** d) { scaleChannels(2, 3, a.at(), d, 2); }), P(3, 6));
    EXPECT_EQ(result([&](T** d) { mulChannels(2, b.at(), d, 2); }), P(80, 80));
    EXPECT_EQ(result([&](T** d) { mulChannels(2, a.at(), b.at(), d, 2); }), P(8, 8));
    EXPECT_EQ(result([&](T** d) { linearCombinationChannels(2, 2, a.at(), 3, d, 2); }), P(32, 64));
    EXPECT_EQ(result([&](T** d) { linearCombinationChannels(2, 2, a.at(), 3, b.at(), d, 2); }),
              P(26, 16));
}

TYPED_TEST(RealSamples, ZeroCoefficientsAndDivisors) {
    using T = TypeParam;
    using V = std::vector<T>;
    const V x{2, -6};
    V y(2);
    // An input whose coefficient is zero may be null, so it must not be read.
    VectorUtils::linearCombination(0, nullptr, 2, x.data(), y.data(), 2);
    EXPECT_EQ(y, (V{4, -12}));
    VectorUtils::linearCombination(3, x.data(), 0, nullptr, y.data(), 2);
    // Dividing by a zero scalar leaves the destination alone, so y still holds 6, -18 from the
    // line above.
    VectorUtils::divScalar(0, x.data(), y.data(), 2);
    EXPECT_EQ(y, (V{6, -18}));
    VectorUtils::divScalar(4, x.data(), y.data(), 2);
    EXPECT_EQ(y, (V{0.5, -1.5}));
    VectorUtils::linearCombination(1, x.data(), 4, y.data(), 2);
    EXPECT_EQ(y, (V{4, -12}));
    // y becomes 0.5, -6, and its second value is then set to 0. The in-place form computes x / y,
    // so 2 / 0.5 = 4 and -6 / 0 is minus infinity, unlike the zero scalar above.
    VectorUtils::div(x.data(), V{4, 1}.data(), y.data(), 2);
    y[1] = 0;
    VectorUtils::div(x.data(), y.data(), 2);
    EXPECT_EQ(y, (V{4, -infinity}));

    const std::vector<Complex<T>> dividends{{1, 2}, {1, 2}};
    std::vector<Complex<T>> z{0, {3, 4}, 0};
    // The overlapping move leaves 3+4i, 0, 0. Then (1+2i) / (3+4i) = (11+2i) / 25, and a complex
    // division by zero gives 0 rather than infinity.
    VectorUtils::move(z.data() + 1, z.data(), 2);
    VectorUtils::div(dividends.data(), z.data(), 2);
    EXPECT_LT(errorDb(z, Spectrum{{0.44, 0.08}, 0, 0}), roundingDb<T>);
}

TYPED_TEST(RealSamples, SignsAndNegativeZero) {
    using T = TypeParam;
    EXPECT_EQ(VectorUtils::sign<T>(-2.5), -1);
    EXPECT_EQ(VectorUtils::sign<T>(1e-30F), 1);
    // abs leaves a negative zero as it is, unlike std::abs, but sign must not pass the sign bit
    // on.
    T zero = -0.0;
    VectorUtils::abs(&zero, &zero, 1);
    EXPECT_TRUE(std::signbit(zero));
    EXPECT_FALSE(std::signbit(VectorUtils::sign(zero)));
}

TEST(MixedSamples, DifferenceIsTakenInDoublePrecision) {
    // 16777216 is 2^24, from where a float no longer holds halves. Taken in float, the first
    // difference would vanish and the second would be 2 instead of 1.5.
    const double a = 16777216.5;
    const float asFloat = 16777216;
    const std::int32_t asInteger = 16777218;
    double largest = 0;
    EXPECT_TRUE(VectorUtils::maxAbsDiff(&a, &asFloat, 1, &largest) == 0 && largest == 0.5);
    EXPECT_TRUE(VectorUtils::maxAbsDiff(&a, &asInteger, 1, &largest) == 0 && largest == 1.5);
}

template <class T>
class IntegerSamples : public ::testing::Test {};
using IntegerTypes = ::testing::Types<std::int32_t, std::int16_t>;
TYPED_TEST_SUITE(IntegerSamples, IntegerTypes);

TYPED_TEST(IntegerSamples, WrapButNeverLookEqualWhenTheyAreNot) {
    using T = TypeParam;
    constexpr T lowest = std::numeric_limits<T>::min();
    constexpr T highest = std::numeric_limits<T>::max();
    const struct {
        // Differences wrap in T. For 16 bits, 0 - (-32768) wraps to -32768, which has no positive
        // counterpart and is reported as 32767; 32767 - (-32768) wraps to -1 and is reported as 1.
        // None of them may come out as 0.
        T a, b, distance;
    } cases[] = {{0, lowest, highest}, {lowest, 0, highest}, {highest, lowest, 1}};
    for (const auto& [a, b, distance] : cases) {
        T largest = 0;
        EXPECT_EQ(VectorUtils::maxAbsDiff(&a, &b, 1, &largest), 0);
        EXPECT_EQ(largest, distance);
    }

    T value = highest;
    VectorUtils::addScalar(1, &value, &value, 1);
    // The lowest value is its own absolute value once wrapped. Types that are not Ordered have no
    // abs to call, so the branch must be decided at compile time.
    if constexpr (VectorUtils::Ordered<T>) VectorUtils::abs(&value, &value, 1);
    EXPECT_EQ(value, lowest);
}

}  // namespace
}  // namespace tavrin::test
