/*
 * Streams synthetic tones with added clicks through both kinds of declicker and compares the
 * output with the undamaged tones, shifted by a fixed latency. One helper runs the whole signal
 * through in place on a new thread, while another rebuilds the same output from a detector and an
 * interpolator. The tests then cover repair quality, settings kept over a reset, the unrepaired
 * start, calls with no or bad sample counts, and recovery from input that isn't finite. A
 * declicker carries its state from block to block, so blocks must be fed in order and a second run
 * needs a reset first.
 */
#include "declicker/streaming_declicker.h"

#include "support/allocation_probe.h"
#include "support/expectations.h"
#include "synthetic_music.h"

namespace tavrin::test {
namespace {

// Outside code must not be able to destroy a declicker through this base type, so deleting one
// through a base pointer doesn't compile.
static_assert(!std::is_destructible_v<StreamingDeclicker>);

constexpr int latency = 1926;
// The loops have no shorter last block, so another length would send the last call past the end of
// the channels. 30720 is 128 blocks of 240, 30 of 1024, 20 of 1536, 6 of 5120 or 4 of 7680.
constexpr int length = 30720;  // a multiple of every block size below
constexpr int clickStarts[] = {12000, 15111, 18400, 21503, 25000};

Channels<> tonal(int channels) {
    Channels<> audio;
    for (int c = 0; c < channels; ++c) audio.push_back(tones(length, 44100, c, 1e-4));
    return audio;
}

Channels<> withClicks(Channels<> audio) {
    for (int c = 0; c < std::ssize(audio); ++c) {
        // Each channel's clicks come 200 samples after those of the channel before, so the first
        // click of channel 2 starts at 12400 and no two channels are hit at the same sample.
        for (const int start : clickStarts) examples::addClick(audio[c], start + 200 * c, 6, 0.1);
    }
    return audio;
}

/// Also holds the declicker to not allocating, from its first call on a new thread.
Channels<> streamed(StreamingDeclicker& declicker, Channels<> audio, int block = 1024) {
    // Called before the probe exists, so that whatever this first call allocates isn't charged to
    // the declicker.
    audio.at();
    onFreshThread([&] {
        const AllocationProbe probe;
        for (int i = 0; i < length; i += block) EXPECT_EQ(declicker.process(audio.at(i), block), 0);
        EXPECT_EQ(probe.requests, 0);
    });
    return audio;
}

/// The error from input sample `from` on.
double errorFrom(int from, const Floats& output, const Floats& clean) {
    // Output sample i + latency belongs to input sample i, so the last 1926 input samples have no
    // output yet. With from = 10000, the 18794 output samples from 11926 are compared with the
    // clean ones from 10000.
    const int count = length - latency - from;
    return errorDb(slice(output, from + latency, count), slice(clean, from, count));
}

/// What a declicker of that kind makes of one channel, put together from its stages.
template <class Detector>
Floats stageByStage(const Declicker<Detector>& /*kind*/, Channels<> loud, int block, int passes) {
    Channels<> residual(1, length);
    Channels<int> mask(1, length);
    StreamLsarInterpolator interpolator(1, 0, block, passes);
    // Detector is deduced from the unnamed first argument, which has no other use.
    Detector detector(1, 2048);
    onFreshThread([&] {
        for (int i = 0; i < length; i += block) {
            detector.process(mask.at(i), loud.at(i), residual.at(i), block);
            // Wipes the flags after the detector has run, so the first two blocks still feed its
            // state but aren't repaired. Later rounds clear the same range again to no effect.
            std::fill_n(mask[0].begin(), 2 * block, 0);
            interpolator.process(residual.at(i), residual.at(i), mask.at(i));
        }
    });
    // What the interpolator leaves in residual is a correction, so it is added to the input
    // delayed by the interpolator's own delay.
    Floats sum = delayed(loud[0], interpolator.getDelay());
    for (int i = 0; i < length; ++i) sum[i] += residual[0][i];
    return sum;
}

template <class T>
class Declickers : public ::testing::Test {};
using BothDeclickers = ::testing::Types<DiffDeclicker, ArDeclicker>;
TYPED_TEST_SUITE(Declickers, BothDeclickers);

TYPED_TEST(Declickers, ClicksInTonesComeOutMuchSmaller) {
    for (const auto& [channels, block] : {std::pair{1, 1024}, {3, 1024}, {2, 240}, {1, 1536}}) {
        TypeParam declicker(channels, block, 0, 0);
        EXPECT_EQ(declicker.getLatency(), latency);
        const Channels<> clean = tonal(channels);
        const Channels<> damaged = withClicks(clean);
        const Channels<> out = streamed(declicker, damaged, block);
        for (int c = 0; c < channels; ++c) {
            // The unrepaired input gets the same delay and the same measure, so the two errors
            // differ only by the repair, which must gain at least 10 dB.
            const double before = errorFrom(10000, delayed(damaged[c], latency), clean[c]);
            EXPECT_LT(errorFrom(10000, out[c], clean[c]), before - 10) << "block " << block;
        }
    }
}

TYPED_TEST(Declickers, DifferenceBypassAndThresholdSurviveReset) {
    const Channels<> damaged = withClicks(tonal(2));
    const Channels<> dry{delayed(damaged[0], latency), delayed(damaged[1], latency)};
    TypeParam declicker(2, 1024);
    // Applies a setting, then resets, both without allocating. Settings pile up from call to call:
    // bypass is tested with difference still on, and has to win.
    const auto afterReset = [&](auto change) {
        EXPECT_EQ(0, allocationsOf([&] {
                      change();
                      declicker.reset();
                  }));
        return streamed(declicker, damaged);
    };

    const Channels<> wet = streamed(declicker, damaged);
    Channels<> difference = wet;
    for (const int c : {0, 1}) {
        for (int i = 0; i < length; ++i) difference[c][i] -= dry[c][i];
    }
    EXPECT_TRUE(afterReset([&] { declicker.differenceOn(); }) == difference);
    EXPECT_TRUE(afterReset([&] { declicker.bypassOn(); }) == dry);

    declicker.bypassOff();
    declicker.differenceOff();
    declicker.setSpareA(1);
    declicker.setSpareB(1);
    EXPECT_EQ(declicker.getSpare(), 0);
    // With both modes off again, a restart must give exactly the first run's output, which also
    // shows that the two spare setters changed nothing.
    declicker.restart();
    EXPECT_TRUE(streamed(declicker, damaged) == wet);

    EXPECT_TRUE(afterReset([&] { declicker.setFloor(1e-3F); }) != wet);
    // With so high a threshold next to nothing should be flagged, so the output must come within
    // -120 dB of the delayed input.
    EXPECT_LT(errorDb(afterReset([&] { declicker.setThreshold(1e12F); })[1], dry[1]), -120);
}

TYPED_TEST(Declickers, FirstTwoBlocksAreNotRepairedAndTheRestInTwoPasses) {
    Channels<> damaged = tonal(1);
    // With blocks of 5120, the click at 7000 falls in the second block and must stay, while the
    // one at 11000 falls in the third and must be repaired.
    for (const int start : {7000, 11000}) examples::addClick(damaged[0], start, 6, 0.1);
    TypeParam declicker(1, 5120);
    const Floats out = streamed(declicker, damaged, 5120)[0];
    const Floats dry = delayed(damaged[0], latency);
    EXPECT_LT(errorDb(slice(out, 0, 10240), slice(dry, 0, 10240)), -120);
    EXPECT_GT(errorDb(slice(out, 11000 + latency, 6), slice(dry, 11000 + latency, 6)), -40);
    EXPECT_LT(errorDb(out, stageByStage(declicker, damaged, 5120, 2)), -140);
}

TYPED_TEST(Declickers, EmptyBlockOrBadCountChangesNothing) {
    constexpr int block = 7680;  // long enough for a click within the two calls that flag nothing
    const Channels<> damaged = withClicks(tonal(1));
    TypeParam declicker(1, block);
    TypeParam undisturbed(1, block);
    Channels<> audio = damaged;
    onFreshThread([&] {
        for (int i = 0; i < length; i += block) {
            // A count of 0 succeeds and the other two are refused. None may use up one of the two
            // calls that flag nothing, or the clicks at 12000 and 15111 would be treated
            // differently from the undisturbed run.
            for (const auto& [n, status] : {std::pair{0, 0}, {-1, -1}, {block + 1, -1}}) {
                EXPECT_EQ(declicker.process(audio.at(i), n), status);
            }
            declicker.process(audio.at(i), block);
        }
    });
    EXPECT_TRUE(audio == streamed(undisturbed, damaged, block));
}

TYPED_TEST(Declickers, RepairsResumeAfterNanInfinityAndOverload) {
    const Channels<> clean = tonal(1);
    const double before = errorFrom(14000, delayed(withClicks(clean)[0], latency), clean[0]);
    for (const float poison : {notANumber, infinity, 3e38F}) {
        Channels<> damaged = withClicks(clean);
        // Poisons 429 samples, all before the first click. 3e38 is finite, but its square
        // overflows a float.
        for (int i = 3000; i < 6000; i += 7) damaged[0][i] = poison;
        TypeParam declicker(1, 1024);
        const Floats out = streamed(declicker, damaged)[0];
        // Output must be finite again from 2000 samples after the poisoned stretch, and repairs
        // are judged from 14000 on, where four of the five clicks lie.
        EXPECT_TRUE(allFinite(slice(out, 8000 + latency, 20000)));
        EXPECT_LT(errorFrom(14000, out, clean[0]), before - 10) << poison;
    }
}

}  // namespace
}  // namespace tavrin::test
