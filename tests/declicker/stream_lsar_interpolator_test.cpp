/*
 * Checks the repair of flagged runs in a stream that is processed block by block with a fixed
 * delay. Stream holds a clean signal beside a damaged copy and its flags, and repaired() feeds the
 * copy through and undoes the delay, so that results line up with the input. Because of the delay,
 * a block's output ends 360 samples before its input does, and many runs here are placed around
 * that boundary. One test compares with a dense reference solution, and the others check limits,
 * fallbacks and bad input.
 */
#include "declicker/stream_lsar_interpolator.h"

#include "support/dense_models.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

constexpr int delay = 360;
constexpr int block = 1024;
constexpr int length = 4 * block;

/// One channel, in which runs are zeroed and flagged.
struct Stream {
    void damage(int start, int count) {
        std::fill_n(&audio[0][start], count, 0.0F);
        std::fill_n(&flags[0][start], count, 1);
    }

    /// The output, moved back by the delay.
    Floats repaired(int iterations = 2) {
        StreamLsarInterpolator interpolator(1, 0, block, 1);
        interpolator.setIterations(iterations);
        EXPECT_EQ(interpolator.getDelay(), delay);
        Channels<> out(1, length);
        // Flags are processed in place and come back delayed like the audio, so a copy is passed
        // to keep the originals for the comparison.
        Channels<int> outFlags = flags;
        for (int i = 0; i < length; i += block) {
            EXPECT_EQ(interpolator.process(audio.at(i), out.at(i), outFlags.at(i)), 0);
        }
        EXPECT_EQ(outFlags[0], delayed(flags[0], delay));
        // The last 360 input samples have not come out yet, so the result is that much shorter
        // than the input.
        return slice(out[0], delay, length - delay);
    }

    // Must stay before `audio`, which is initialised from it in order of declaration.
    Floats clean = tones(length, 8000);
    Channels<> audio{clean};
    Channels<int> flags{std::vector<int>(length)};
};

TEST(StreamLsarInterpolator, RepairsRunsBelow120SamplesAlsoAcrossTheEndOfABlock) {
    // Output of the first two blocks ends just before this input sample. The runs end at it, cross
    // it by different amounts, or start on it.
    constexpr int windowEnd = 2 * block - delay;
    const struct {
        int start, count;
    } runs[] = {{1100, 2},           {1100, 40},           {1100, 119},    {windowEnd - 20, 20},
                {windowEnd - 3, 30}, {windowEnd - 1, 119}, {windowEnd, 20}};
    for (const auto& [start, count] : runs) {
        Stream stream;
        stream.damage(start, count);
        Floats out = stream.repaired();
        EXPECT_LT(errorDb(slice(out, start, count), slice(stream.clean, start, count)), -10)
            << count << " from " << start;
        // Zeroing the repaired run turns the output back into the damaged input, so exact equality
        // shows that no sample outside the run changed.
        std::fill_n(&out[start], count, 0.0F);
        EXPECT_EQ(out, slice(stream.audio[0], 0, length - delay));
    }
}

TEST(StreamLsarInterpolator, FirstBlockAfterResetAgreesWithDenseLinearAlgebra) {
    constexpr int windowEnd = block - delay;
    const std::pair<int, int> runs[] = {{300, 10}, {windowEnd - 3, 14}};
    Channels<> audio;
    Channels<int> flags;
    Channels<> expected;
    ReferenceDither dither;
    for (const int sampleRate : {8000, 11025}) {  // a pitch of its own for each channel
        Stream stream;
        stream.audio[0] = tones(block, sampleRate);
        for (float& sample : stream.audio[0]) sample *= 0.01F;  // so quiet that the dither counts
        for (const auto& [start, count] : runs) stream.damage(start, count);
        audio.push_back(stream.audio[0]);
        flags.push_back(stream.flags[0]);

        // After a reset the delay line holds zeros, so the reference signal starts with 360 of
        // them. The model window is the first 1024 samples, but a run that crosses its end is
        // repaired with the real samples behind it.
        Floats& x = expected.emplace_back(delay);
        x.insert(x.end(), audio.back().begin(), audio.back().end());
        for (int pass = 0; pass < 2; ++pass) {
            // The window is copied before the pass repairs anything, so a run's model does not
            // depend on the repairs made earlier in the same pass.
            const Floats window = slice(x, 0, block);
            const ReferenceDither atStartOfPass = dither;
            for (const auto& [start, count] : runs) {
                // Runs of one pass share the same dither, and the next pass or channel continues
                // from there. The order of these loops is therefore part of the expectation.
                dither = atStartOfPass;
                denseRepair(x, start + delay, count, denseModel(window, 2 * count, dither, 3e-6));
            }
        }
    }

    StreamLsarInterpolator interpolator(2, 0, block, 2);
    Stream earlier;
    // This run lies behind sample 664, where the first block's output ends, so it is still held
    // back when reset() has to discard it.
    earlier.damage(900, 50);
    earlier.audio.push_back(earlier.audio[0]);
    earlier.flags.push_back(earlier.flags[0]);
    interpolator.process(earlier.audio.at(), earlier.audio.at(), earlier.flags.at());
    interpolator.reset();
    onFreshThread([&] { interpolator.process(audio.at(), audio.at(), flags.at()); });
    for (const int c : {0, 1}) {
        EXPECT_LT(errorDb(audio[c], slice(expected[c], 0, block)), -110) << "channel " << c;
        // The first run comes out whole, but of the second only the three samples before the end
        // of the window.
        EXPECT_EQ(std::count(&flags[c][0], &flags[c][block], 1), 10 + 3);
    }
}

TEST(StreamLsarInterpolator, ModelOutlastsAnInfiniteBlockToServeAQuietOne) {
    Stream stream;
    // Scaling has to come before the damage, as it copies clean samples over the audio. The runs
    // then fall into separate output blocks: 300 into the first, 1200 into the second with the
    // infinite sample, and 2200 into the third, which is quiet throughout.
    for (int i = 2 * block - delay; i < length; ++i) stream.audio[0][i] = stream.clean[i] *= 1e-4F;
    for (const int start : {300, 1200, 2200}) stream.damage(start, 10);
    stream.audio[0][1400] = infinity;
    Floats out;
    onFreshThread([&] { out = stream.repaired(); });
    EXPECT_LT(errorDb(slice(out, 2200, 10), slice(stream.clean, 2200, 10)), -20);
}

TEST(StreamLsarInterpolator, LongRunOrNoPassesChangesNothing) {
    // 120 is the first length that is no longer repaired, since 119 still is in the test above.
    for (const auto& [count, iterations] : {std::pair{120, 2}, {20, 0}}) {
        Stream stream;
        stream.damage(1100, count);
        EXPECT_EQ(stream.repaired(iterations), slice(stream.audio[0], 0, length - delay));
    }
}

TEST(StreamLsarInterpolator, SingleSampleOrNoModelGivesAStraightLine) {
    Stream single;
    single.damage(1100, 1);
    EXPECT_NEAR(single.repaired()[1100], (single.clean[1099] + single.clean[1101]) / 2, 1e-7);

    Stream quiet;
    quiet.audio[0].assign(length, 0);
    quiet.flags[0][1100] = quiet.flags[0][1101] = quiet.flags[0][1102] = 1;
    // The line runs from 0 at sample 1099 to 4 units at 1103, which gives 1, 2 and 3 between. The
    // 9 units at 1104 lie off that line and would show if samples further away had a say.
    quiet.audio[0][1103] = 0x4p-16F;
    quiet.audio[0][1104] = 0x9p-16F;
    // The dither alone is close to the energy that counts as a signal, so the block is a short one.
    StreamLsarInterpolator interpolator(1, 0, 512, 1);
    for (int i = 0; i < length; i += 512) {
        interpolator.process(quiet.audio.at(i), quiet.audio.at(i), quiet.flags.at(i));
    }
    EXPECT_EQ(slice(quiet.audio[0], 1100 + delay, 3), (Floats{0x1p-16F, 0x2p-16F, 0x3p-16F}));
}

TEST(StreamLsarInterpolator, NanIsNotHandedFromRunToRun) {
    Stream stream;
    // Just two undamaged samples separate neighbouring runs, so each repair leans on the results
    // of others. The NaN at 1998 lies inside a run and the one at 1994 between two runs. Both are
    // set after the damage, which would overwrite the first.
    for (int start = 1000; start < 3500; start += 6) stream.damage(start, 4);
    stream.audio[0][1998] = stream.audio[0][1994] = notANumber;
    EXPECT_TRUE(allFinite(slice(stream.repaired(), 2010, 1600)));
}

TEST(StreamLsarInterpolatorDeathTest, TooShortABlockIsRejectedBeforeStreaming) {
    EXPECT_ARGUMENT_ERROR(StreamLsarInterpolator(1, 0, 239, 1));
}

}  // namespace
}  // namespace tavrin::test
