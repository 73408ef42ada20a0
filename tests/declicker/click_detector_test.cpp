/*
 * Checks click detection from its parts up to the whole: first the tracker that turns a statistic
 * into flags, then the measure that supplies statistic and level, then both complete detectors.
 * The detector tests go through detect(), which streams a signal in calls of chosen sizes and
 * gathers the loud part, the residual and the mask. Signal and residual leave a detector `latency`
 * samples after they went in, so expectations on them are shifted by that much. Several tests
 * rebuild the expected values with slow reference code instead of storing them.
 */
#include "declicker/click_detector.h"

#include "support/dense_models.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

// Each digit is a statistic in tenths of the threshold, '=' is the threshold and '!' exceeds it.
TEST(ClickTracker, FlagsReachBackAndForwardFromEachStrongSample) {
    // In the second case the 8 three samples before the strong one is joined to it, zeros between
    // included, while the 8 seven samples before is not. Going forward, a 6 five samples on still
    // counts and one six samples on does not. The last case shows the limit backwards: 29 samples
    // before the strong one.
    const struct {
        std::string statistic, flags;
    } cases[] = {
        {"0=0", "000"},           {"8000800!0", "000011110"},
        {"6!5", "010"},           {"!000060", "1111110"},
        {"!0000060", "10000000"}, {"!0000!000060", "111111111110"},
        {"!6666660", "11111100"}, {std::string(31, '8') + "!", "00" + std::string(30, '1')},
    };
    for (const auto& [text, expected] : cases) {
        Floats statistic;
        for (const char c : text) statistic.push_back(c == '!' ? 11 : c == '=' ? 10 : c - '0');
        // Flags come out 29 samples after their statistic. The added zeros push the last ones out,
        // and the first 29 flags, which precede the text, are erased below.
        statistic.resize(text.size() + 29);
        std::vector<int> flags(statistic.size());
        ClickTracker(5).track(statistic.data(), std::ssize(flags), 2, 5, flags.data());

        std::string actual;
        for (const int flag : flags) actual += std::to_string(flag);
        actual.erase(0, 29);
        EXPECT_EQ(actual, expected) << text;
    }
}

TEST(PredictionErrorMeasure, ModelActsThreeHopsLaterAndLevelIgnoresOneLoudHop) {
    constexpr int hop = 512;
    PredictionErrorMeasure measure(1, hop);
    Channels<> tone{tones(hop, 44100)};
    Floats statistic(hop);
    Floats doubled;
    for (const float sample : tone[0]) doubled.push_back(2 * std::abs(sample));

    float level = 0;
    for (int h = 0; h < 14; ++h) {
        measure.observeLoud(tone.at(), 0, 0, hop);
        level = measure.measure(0, tone[0].data(), statistic.data());
        // Until a model acts, the filter passes the sample through, and the forward and backward
        // passes add up to twice its magnitude.
        EXPECT_EQ(statistic == doubled, h < 3) << "hop " << h;
        EXPECT_EQ(level == 0, h < 4) << "hop " << h;
    }
    EXPECT_LT(level, 0.01);
    // This hop of noise is far above what the tone left behind, yet the level may not even double.
    EXPECT_LT(measure.measure(0, noise(hop).data(), statistic.data()), 2 * level);
}

TEST(PredictionErrorMeasure, StatisticAndLevelFollowTheirFormulas) {
    constexpr int hop = 512;
    Channels<> loud{noise(hop, 1, 1e-3)};  // so quiet that the dither counts
    const Floats residual = noise(hop, 2);
    Floats statistic(hop);
    PredictionErrorMeasure measure(1, hop);
    float level = 0;
    onFreshThread([&] {
        measure.observeLoud(loud.at(), 0, 0, hop);
        // One observed frame gives one model, and repeating the same residual lets both the model
        // and the level settle before they are compared.
        for (int h = 0; h < 14; ++h) level = measure.measure(0, residual.data(), statistic.data());
    });

    // The passes turn round at both ends of the hop, so the filter sees it mirrored there.
    ReferenceDither dither;
    const Doubles a = denseModel(loud[0], 6, dither, 1e-6);
    const auto mirrored = [&](int k) {
        // The edge sample is repeated: k = -1 reads residual[0], and k = 512 reads residual[511].
        return residual[k < 0 ? -1 - k : std::min(k, 2 * hop - 1 - k)];
    };
    Doubles expected(hop);
    for (int k = 0; k < hop; ++k) {
        for (const int direction : {-1, 1}) {
            double error = 0;
            for (int j = 0; j <= 6; ++j) error += a[j] * mirrored(k + direction * j);
            expected[k] += std::abs(error);
        }
    }
    EXPECT_LT(errorDb(statistic, expected), -100);

    // Sorting destroys the time order, so it has to follow the comparison above. Each half of the
    // hop is ranked by itself, and the level is the larger of the two values at rank 170 of 256,
    // about two thirds of the way up.
    std::sort(statistic.begin(), statistic.begin() + hop / 2);
    std::sort(statistic.begin() + hop / 2, statistic.end());
    EXPECT_EQ(level, std::max(statistic[170], statistic[hop / 2 + 170]));
}

TEST(PredictionErrorMeasure, KeepsNothingOfAFrameThatIsNotFinite) {
    constexpr int hop = 512;
    PredictionErrorMeasure measure(1, hop);
    Channels<> loud(1, hop);
    Floats statistic(hop);
    loud[0][100] = infinity;
    measure.observeLoud(loud.at(), 0, 0, hop);
    measure.measure(0, Floats(hop, notANumber).data(), statistic.data());

    loud[0][100] = 0;  // silence from here on, so that no new model could replace a spoilt one
    for (int h = 1; h < 12; ++h) {
        measure.observeLoud(loud.at(), 0, 0, hop);
        EXPECT_TRUE(std::isfinite(measure.measure(0, noise(hop).data(), statistic.data())));
        // The level must be finite from the first hop after the bad one, the statistic from the
        // second.
        EXPECT_TRUE(h == 1 || allFinite(statistic)) << "hop " << h;
    }
}

struct Detected {
    Channels<> loud;
    Channels<> residual;
    Channels<int> mask;

    bool operator==(const Detected&) const = default;
};

// The detector works in place: `loud` starts as a copy of the input and is overwritten with the
// loud part. The sizes in `calls` are used in rotation, the last one cut to what is left, and an
// empty list means a single call. A size of 0 is a valid call, but a list of nothing else would
// never end. The fresh thread gives each run the same start, so that two runs can be compared
// exactly.
template <class Detector>
Detected detect(Detector& detector, const Channels<>& input, const std::vector<int>& calls = {}) {
    const int channels = static_cast<int>(input.size());
    const int length = static_cast<int>(input[0].size());
    Detected out{input, Channels<>(channels, length), Channels<int>(channels, length)};
    onFreshThread([&] {
        for (int done = 0, call = 0; done < length; ++call) {
            const int n =
                std::min(calls.empty() ? length : calls[call % calls.size()], length - done);
            EXPECT_EQ(
                detector.process(out.mask.at(done), out.loud.at(done), out.residual.at(done), n),
                0);
            done += n;
        }
    });
    return out;
}

template <class T>
class Detector : public ::testing::Test {};
using Detectors = ::testing::Types<DiffClickDetector, ArClickDetector>;
TYPED_TEST_SUITE(Detector, Detectors);

constexpr int latency = 1566;
constexpr int length = 12000;

TYPED_TEST(Detector, PartsAddUpToTheDelayedInputForAnySplitIntoCalls) {
    const Channels<> input{tones(length, 44100, 0, 0.01), noise(length)};
    TypeParam detector(2, 2048);
    EXPECT_EQ(detector.latency, latency);
    const Detected whole = detect(detector, input);
    for (int c = 0; c < 2; ++c) {
        Floats sum = whole.loud[c];
        for (int i = 0; i < length; ++i) sum[i] += whole.residual[c][i];
        EXPECT_LT(errorDb(sum, delayed(input[c], latency)), -120);
    }
    detector.reset();
    // The sizes first fill a hop of 512 exactly, as 1 + 0 + 511, and later straddle hop
    // boundaries. The result must still equal the single call bit for bit, which also shows that
    // reset() leaves nothing behind.
    EXPECT_TRUE(detect(detector, input, {1, 0, 511, 512, 29, 1300, 31}) == whole);
}

TYPED_TEST(Detector, FloorDecidesWhatIsLoudAndSurvivesReset) {
    const Channels<> input{noise(4000)};
    for (const float floor : {0.0F, 1.0F}) {
        TypeParam detector(1, 2048);
        detector.setFloor(floor);
        // Resetting after setFloor() is the point here: a floor that went back to its default
        // would fail one of the two cases.
        detector.reset();
        const Detected out = detect(detector, input);
        EXPECT_LT(errorDb((floor == 0 ? out.loud : out.residual)[0], delayed(input[0], latency)),
                  -80);
    }
}

// An impulse at the peak of one window has a flat spectrum, here of four times the floor.
TYPED_TEST(Detector, LoudPartGetsThePowerAboveTheFloor) {
    Channels<> input(1, 4096);
    input[0][1024] = 2048 * std::sqrt(4e-7F);
    TypeParam detector(1, 2048);
    // With the power at four times the floor, 1 - 1/4 = 0.75 remains. That factor applies to the
    // amplitude itself, not its square root of about 0.87.
    EXPECT_NEAR(detect(detector, input).loud[0][1024 + latency] / input[0][1024], 0.75, 1e-5);
}

TYPED_TEST(Detector, ChannelIsNotSwayedByItsNeighbour) {
    const auto maskBeside = [](const Floats& neighbour) {
        TypeParam detector(2, 2048);
        detector.setThreshold(2);
        return detect(detector, {neighbour, tones(length, 44100, 0, 0.01)}).mask[1];
    };
    const std::vector<int> mask = maskBeside(noise(length));
    // Without enough flags here, the equality below could hold for two empty masks.
    EXPECT_GT(std::count(&mask[6000], &mask[8000], 1), 40);
    EXPECT_TRUE(maskBeside(Floats(length)) == mask);
}

TEST(DiffClickDetector, MaskFollowsFromTheStepsOfItsResidual) {
    constexpr int hop = 512;
    DiffClickDetector detector(1, 2048);
    const Detected out = detect(detector, {tones(length, 44100, 0, 0.01)});
    // One tracker serves all hops, because flags can reach across a hop boundary.
    ClickTracker tracker(5);
    for (int first = hop; first + hop + 30 <= length; first += hop) {
        // The residual is read 30 samples ahead of the mask and the tracker delays by 29, so the
        // flag at position p belongs to the step from residual[p] to residual[p + 1].
        const float* residual = &out.residual[0][first + 30];
        Floats steps(hop);
        double sum = 0;
        for (int k = 0; k < hop; ++k) sum += steps[k] = std::abs(residual[k] - residual[k - 1]);
        std::vector<int> flags(hop);
        tracker.track(steps.data(), hop, 3, std::max(static_cast<float>(sum / hop), 1e-9F),
                      flags.data());
        EXPECT_EQ(slice(out.mask[0], first, hop), flags) << first;
    }
}

TYPED_TEST(Detector, SpikeIsFlaggedOneSampleAheadInItsOwnChannel) {
    constexpr int spike = 9000;
    Channels<> input{tones(length, 44100, 0, 1e-3), tones(length, 44100, 1, 1e-3)};
    input[1][spike] += 0.2F;
    TypeParam detector(2, 2048);
    detector.setThreshold(10);
    const Detected out = detect(detector, input);

    const int flagged = spike + latency - 1;
    const auto flagsIn = [&](int c, int from, int to) {
        return std::count(&out.mask[c][flagged + from], &out.mask[c][flagged + to], 1);
    };
    EXPECT_EQ(flagsIn(0, -1000, 1000), 0);
    EXPECT_EQ(flagsIn(1, 0, 2), 2);
    EXPECT_EQ(flagsIn(1, -1000, 1000), flagsIn(1, -8, 9));
    if (std::same_as<TypeParam, DiffClickDetector>) {
        // A lone spike makes two large steps, one up and one down, hence exactly two flags.
        EXPECT_EQ(flagsIn(1, -8, 9), 2);
    }
}

TYPED_TEST(Detector, HopOfDigitalSilenceClearsTheNextHopOfTheMask) {
    Channels<> input{noise(4096)};
    std::fill_n(&input[0][2560], 512, 0.0F);
    TypeParam detector(1, 2048);
    // At a threshold of 0 ordinary noise is flagged, so a cleared hop can be put down to the
    // silence. The hop cleared is the one after the silent input, counted in input time: the
    // silent audio itself leaves later, from 2560 + 1566 = 4126 on.
    detector.setThreshold(0);
    const std::vector<int> mask = detect(detector, input).mask[0];
    EXPECT_EQ(slice(mask, 3072, 512), std::vector(512, 0));
    EXPECT_TRUE(mask[3071] == 1 && mask[3584] == 1);
}

}  // namespace
}  // namespace tavrin::test
