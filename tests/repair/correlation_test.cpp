#include "repair/correlation.h"

#include "support/expectations.h"

namespace tavrin::test {
namespace {

template <class T>
class Correlation : public ::testing::Test {
protected:
    using Values = std::vector<T>;

    static Values scores(const Values& tmpl, const Values& signal, int startLag = 0) {
        const int length = static_cast<int>(signal.size()) - std::max(startLag, 0);
        Values out(length);
        EXPECT_EQ(0, normalizedCrossCorrelation(tmpl.data(), std::ssize(tmpl), signal.data(),
                                                length, out.data(), length, startLag));
        return out;
    }

    /// Each window's energy summed by itself.
    static Doubles directScores(const Values& tmpl, const Values& signal, int startLag = 0) {
        const Doubles t(tmpl.begin(), tmpl.end());
        Doubles s(signal.begin(), signal.end());
        const int count = static_cast<int>(s.size()) - std::max(startLag, 0);
        Doubles out = directCorrelation(t, s, startLag, count);
        for (double& value : s) value *= value;
        const Doubles energies = directCorrelation(Doubles(t.size(), 1), s, startLag, count);
        const double tmplEnergy = directCorrelation(t, t, 0, 1)[0];
        for (int k = 0; k < count; ++k) out[k] /= std::sqrt(energies[k] * tmplEnergy) + 1e-30;
        return out;
    }
};
TYPED_TEST_SUITE(Correlation, RealTypes);

TYPED_TEST(Correlation, AutoCorrelationIsZeroBeyondTheSignal) {
    const TypeParam x[] = {1, 2, 3};
    std::vector<TypeParam> r(6, 9);
    autoCorrelation(x, 3, r.data(), -1);
    EXPECT_EQ(r[0], 9);
    autoCorrelation(x, 3, r.data(), 4);
    EXPECT_EQ(r, (std::vector<TypeParam>{14, 8, 3, 0, 0, 9}));
}

TYPED_TEST(Correlation, CrossCorrelationScalesByMode) {
    const TypeParam tmpl[] = {1, 2};
    const TypeParam signal[] = {9, 3, -4, 5};
    const struct {
        int startLag, mode;
        Doubles expected;
    } cases[] = {{1, 0, {-5, 6, 5}},
                 {-2, 7, {0, 18, 15}},
                 {1, 1, {-1, 1.2, 1}},
                 {1, 2, {-1, 6 / 4.0, 5 / 3.0}},
                 {1, 3, {-5 / 6.0, 1, 5 / 6.0}},
                 {-9, 3, {0, 0, 0}},
                 {1, 2, {-1, 6 / 4.0, 5 / 3.0, 0, 0, 0, 0}}};
    for (const auto& [startLag, mode, expected] : cases) {
        std::vector<TypeParam> out(expected.size());
        EXPECT_EQ(
            0, crossCorrelation(tmpl, 2, signal, 3, out.data(), std::ssize(out), startLag, mode));
        EXPECT_LT(errorDb(out, expected), roundingDb<TypeParam>) << "mode " << mode;
    }
}

TYPED_TEST(Correlation, ScoresMatchDirectSumsAndReachOneAtAScaledCopy) {
    const auto tmpl = noise<TypeParam>(50, 1);
    auto signal = noise<TypeParam>(300, 2);
    for (int i = 0; i < 50; ++i) signal[120 + i] = tmpl[i] / 4;
    for (const int startLag : {0, 17, -60}) {
        const auto scores = this->scores(tmpl, signal, startLag);
        EXPECT_LT(errorDb(scores, this->directScores(tmpl, signal, startLag)), -120);
        EXPECT_NEAR(scores[120 - startLag], 1, 1e-6);
    }
}

TYPED_TEST(Correlation, ScoresStayTrueThroughAFadeIntoSilence) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const auto tmpl = noise<TypeParam>(64, seed);
        auto signal = noise<TypeParam>(900, seed + 100);
        for (int i = 0; i < 900; ++i) {
            signal[i] *= static_cast<TypeParam>(i < 700 ? std::exp(-i / 20.0) : 0);
        }
        const auto scores = this->scores(tmpl, signal);
        EXPECT_LT(errorDb(scores, this->directScores(tmpl, signal)), -110);
        EXPECT_EQ(slice(scores, 700, 200), std::vector<TypeParam>(200));
    }
}

TYPED_TEST(Correlation, RoundingNeverCarriesAScorePastOne) {
    for (const TypeParam level : noise<TypeParam>(10)) {
        const std::vector<TypeParam> constant(1000, level);
        EXPECT_LE(this->scores(constant, constant)[0], 1);
    }
}

TYPED_TEST(Correlation, ScoresSurviveSumsThatOverflow) {
    auto tmpl = noise<TypeParam>(40, 1);
    auto signal = noise<TypeParam>(100, 2);
    const Doubles expected = this->directScores(tmpl, signal);
    for (auto* values : {&tmpl, &signal}) {
        for (auto& value : *values) value *= std::numeric_limits<TypeParam>::max() / 2;
    }
    EXPECT_LT(errorDb(this->scores(tmpl, signal), expected), -120);
}

TYPED_TEST(Correlation, InfinitySpoilsOnlyTheWindowsThatHoldIt) {
    const auto tmpl = noise<TypeParam>(10, 1);
    auto signal = noise<TypeParam>(100, 2);
    const Doubles expected = this->directScores(tmpl, signal);
    signal[30] = infinity;
    const auto scores = this->scores(tmpl, signal);
    for (int k = 21; k <= 30; ++k) EXPECT_TRUE(std::isnan(scores[k]));
    EXPECT_LT(errorDb(slice(scores, 31, 69), slice(expected, 31, 69)), -120);
}

}  // namespace
}  // namespace tavrin::test
