// The built-in methods, through the built library.

#include <climits>

#include "support/dense_models.h"
#include "support/expectations.h"
#include "support/host.h"
#include "synthetic_music.h"

namespace tavrin::test {
namespace {

// Loads the built library for each test and offers two verdicts: one for calls that must repair,
// one for calls that must leave the audio alone. Both take the call by value, so a prepared call
// can be altered or run again afterwards.
class Library : public ::testing::Test {
protected:
    Call withTones(int method, int sampleRate, int length, int channelCount = 1) const {
        Call call(library.describe(method), sampleRate, length, channelCount);
        for (int c = 0; c < channelCount; ++c) {
            call.audio[c] = tones(call.bufferLength(), sampleRate, c);
        }
        return call;
    }

    /// Damages and repairs the selection, checks that nothing else changed, and returns the error
    /// of the worst channel.
    double repairErrorDb(Call call, float damage = 0) const {
        const Channels<> clean = call.audio;
        // The clean copy is taken before this. The default damage of 0 imitates a dropout, while
        // tests of bad samples pass NaN or infinity.
        for (Floats& x : call.audio) std::fill_n(&x[call.start], call.length, damage);
        EXPECT_EQ(call.run(library.process), 0);

        double worst = -infinity;
        for (std::size_t c = 0; c < clean.size(); ++c) {
            Floats& x = call.audio[c];
            EXPECT_TRUE(allFinite(x));
            worst = std::max(worst, errorDb(slice(x, call.start, call.length),
                                            slice(clean[c], call.start, call.length)));
            const int first = call.start - call.fadeIn;
            // Once the error is measured, the selection and both fades are overwritten with clean
            // samples, so any difference that remains is a write outside them. With start 1000,
            // length 100 and fades of 80, samples 920 to 1179 are put back.
            std::copy_n(&clean[c][first], call.fadeIn + call.length + call.fadeOut, &x[first]);
            EXPECT_TRUE(sameBits(x, clean[c]));
        }
        return worst;
    }

    void expectDeclined(Call call, int status) const {
        const Channels<> before = call.audio;
        EXPECT_EQ(call.run(library.process), status) << "method " << call.method;
        // Compared by bits because some declined calls contain NaN, which is not equal to itself.
        EXPECT_TRUE(std::ranges::equal(call.audio, before, sameBits));
        EXPECT_EQ(call.fadeIn, 0);
        EXPECT_EQ(call.fadeOut, 0);
    }

    const LoadedLibrary library{TAVRIN_LIBRARY};
};

TEST_F(Library, DescribesItsSevenMethods) {
    // Each line holds index, id, longest selection, context before and context after, the last
    // three in milliseconds, then the name and description. The texts are compared letter for
    // letter, spelling included.
    const std::string expected[] = {
        "0 0 10000 1 1 Linear Interpolation: Interpolate between the first and the last selected "
        "sample with a simple straight line",
        "1 16 1 10 10 Optimal Small Clicks: Interpolate in a mathematical optimal sense, but only "
        "for clicks smaller than 1ms",
        "2 17 3 50 50 Normal Clicks: Interpolate in an optimal sense, but only for clicks smaller "
        "than 3ms",
        "3 32 250 4000 4000 Waveform Replacment: Replace the corrupted samples by the best fit of "
        "neighbourhood samples, Looking in both direction up to 4s",
        "4 33 250 500 500 Waveform Replacment Near: Replace the corrupted samples by the best fit "
        "of neighbourhood samples, Looking in both direction up to 500ms",
        "5 34 250 6000 6000 Waveform Replacment Left: Replace the corrupted samples by the best "
        "fit of leftside neighbourhood samples, Looking in both direction up to 6s",
        "6 35 250 6000 6000 Waveform Replacment Right: Replace the corrupted samples by the best "
        "fit of rightside neighbourhood samples, Looking in both direction up to 6s"};
    for (int index = 0; index < 7; ++index) {
        // The fields start as null or 9, so one that the library leaves unwritten shows up in the
        // comparison.
        MethodDescription r{nullptr, nullptr, index, 9, 9, 9, 9, 9, 9};
        library.getMethodDescription(&r);
        std::string actual;
        for (const int field : {r.index, r.id, r.maxSelectionMs, r.preContextMs, r.postContextMs}) {
            actual += std::to_string(field) + " ";
        }
        EXPECT_EQ(actual + r.name + ": " + r.description, expected[index]);
        EXPECT_EQ(r.reserved1 | r.reserved2, 0);
    }
}

TEST_F(Library, UnknownMethodTouchesNothing) {
    // A null record must be tolerated; the call only has to return.
    library.getMethodDescription(nullptr);
    for (const int index : {-1, 7, INT_MAX, INT_MIN}) {
        EXPECT_EQ(library.describe(index).name, nullptr);
        EXPECT_EQ(library.describe(index).index, index);
        int fade = 5;
        // The channel list is null although two channels are announced, yet the status is 0 and
        // the fade stays 5. An unknown method therefore has to be recognised before pointers are
        // checked or fades are cleared.
        EXPECT_EQ(library.process(0, nullptr, 2, 44100, 10, 10, index, &fade, &fade), 0);
        EXPECT_EQ(fade, 5);
    }
}

TEST_F(Library, StraightLineJoinsTheNeighboursAtAnyLength) {
    Call call(library.describe(0), 1000, 3, 2);
    // Three selected samples make four steps between the neighbours: 0 to 1 rises by 0.25 a step,
    // and 4 to -4 falls by 2.
    call.audio = {{0, 9, 9, 9, 1}, {4, 9, 9, 9, -4}};
    EXPECT_EQ(call.run(library.process), 0);
    EXPECT_EQ(call.audio, (Channels<>{{0, 0.25, 0.5, 0.75, 1}, {4, 2, 0, -2, -4}}));
    EXPECT_EQ(call.fadeIn | call.fadeOut, 0);
    // At 1000 Hz this is 10001 ms, one more than the described maximum, which method 0 does not
    // enforce.
    EXPECT_EQ(withTones(0, 1000, 10001).run(library.process), 0);
}

TEST_F(Library, ClickMethodsRestoreTonesAtEveryRate) {
    for (const int rate : {8000, 22050, 44100, 48000, 96000, 192000}) {
        SCOPED_TRACE(rate);
        const int samplesPerMs = rate / 1000;
        EXPECT_LT(repairErrorDb(withTones(1, rate, samplesPerMs / 2, 2)), -40);
        EXPECT_LT(repairErrorDb(withTones(1, rate, samplesPerMs)), -15);
        EXPECT_LT(repairErrorDb(withTones(2, rate, samplesPerMs / 4, 2)), -10);
        // At the full 3 ms the error is not judged, but the expectations inside the helper still
        // apply.
        repairErrorDb(withTones(2, rate, 3 * samplesPerMs));
    }
}

// On quiet tones under a loud click, where the dither and every pass leave their mark.
TEST_F(Library, ClickMethodsAgreeWithDenseLinearAlgebra) {
    constexpr int length = 30;
    // Method 1 is compared with ten passes, each modelling the result of the one before, and
    // method 2 with a single pass.
    for (const auto& [method, passes] : {std::pair{1, 10}, {2, 1}}) {
        Call call = withTones(method, 44100, length);
        Floats& x = call.audio[0];
        for (float& sample : x) sample *= 0.01F;
        examples::addClick(x, call.start, length, 0.5);

        // The segment to be modelled is the whole buffer up to 1024 samples: 440 + 30 + 440 gives
        // 910, while 2200 + 30 + 2200 is cut to 1024.
        const int n = std::min(call.bufferLength(), 1024);
        // The segment is centred on the start of the click and may begin before the buffer. With n
        // = 910 and start 440 it begins 15 samples early, so n zeros are put in front and every
        // index below is shifted by n.
        Floats expected(n);  // silence before the buffer
        expected.insert(expected.end(), x.begin(), x.end());
        // Declared outside the loop because the sequence runs on from pass to pass.
        ReferenceDither dither;
        for (int pass = 0; pass < passes; ++pass) {
            const Floats segment = slice(expected, n + call.start - n / 2, n);
            denseRepair(expected, n + call.start, length,
                        denseModel(segment, 2 * length, dither, 3e-6));
        }

        // A fresh thread starts the library's dither at its beginning, in step with the reference;
        // draws made by earlier tests would otherwise shift it.
        onFreshThread([&] { EXPECT_EQ(call.run(library.process), 0); });
        EXPECT_LT(errorDb(slice(x, call.start, length), slice(expected, n + call.start, length)),
                  -90);
    }
}

TEST_F(Library, OneSampleClickBecomesMeanOfNeighbours) {
    for (const int method : {1, 2}) EXPECT_LT(repairErrorDb(withTones(method, 44100, 1), 1), -30);
}

TEST_F(Library, WaveformMethodsRestoreADropoutAtEveryRate) {
    for (const int rate : {8000, 44100, 192000}) {
        // The rates ascend, so leaving the loop here drops all the higher ones in an emulated run.
        if (TAVRIN_EMULATED && rate > 8000) break;
        for (int method = 3; method <= 6; ++method) {
            EXPECT_LT(repairErrorDb(withTones(method, rate, rate / 50, 2)), -50)
                << "method " << method << " at " << rate;
        }
    }
}

TEST_F(Library, EachWaveformMethodSearchesItsOwnSides) {
    for (int method = 3; method <= 6; ++method) {
        for (const int side : {-1, 1}) {
            // Method 4 sees only 500 ms to each side, so it needs 8000 Hz to have 4000 samples
            // there and reach the match 2500 away; the others have at least that many at 1000 Hz.
            Call call(library.describe(method), method == 4 ? 8000 : 1000, 100);
            Floats& x = call.audio[0];
            x = noise(call.bufferLength());
            const int match = call.start + side * 2500;
            // The 1000 samples leading up to the selection are repeated at the match, so the best
            // repair is the 100 samples that follow the repeat. Everything else is noise and
            // matches poorly.
            std::copy_n(&x[call.start - 1000], 1000, &x[match]);
            const Floats source = slice(x, match + 1000, 100);
            EXPECT_EQ(call.run(library.process), 0);
            // A match on the left must be found by all four methods except 6, and one on the right
            // by all except 5. Equality is exact, so the selection must be pasted without
            // blending.
            EXPECT_EQ(slice(x, call.start, 100) == source, method != (side < 0 ? 6 : 5)) << method;
        }
    }
}

TEST_F(Library, WaveformMethodsNeverPasteAudioThatDidNotMatch) {
    for (int method = 3; method <= 6; ++method) {
        Call pause = withTones(method, method == 4 ? 8000 : 1000, 4);
        // Copied before the silence is written, so this call keeps its tones.
        Call poisoned = pause;
        Floats& x = pause.audio[0];
        // The selection and its surroundings become silent while tones remain further out. The
        // repair must be silence too, not a piece of those tones.
        std::fill_n(&x[pause.start - 1200], 2400, 0.0F);
        const Floats clean = x;
        x[pause.start + 1] = 0.01F;
        EXPECT_EQ(pause.run(library.process), 0);
        EXPECT_TRUE(x == clean) << "method " << method;
        EXPECT_TRUE(pause.fadeIn == 80 && pause.fadeOut == 80);

        // A single NaN 500 samples before the selection must make the method refuse rather than
        // choose a match by it.
        poisoned.audio[0][poisoned.start - 500] = notANumber;
        expectDeclined(poisoned, -2);
    }
}

TEST_F(Library, CrossfadeIsAQuarterOfTheSelectionWithinLimits) {
    // The quarter is cut to a whole number and held between 80 and 500: 324 gives 81, 1999 gives
    // 499, and 2250 would give 562 but is limited to 500. At 9000 Hz, 2250 samples are exactly
    // method 4's 250 ms.
    for (const auto& [length, fade] : {std::pair{0, 80}, {324, 81}, {1999, 499}, {2250, 500}}) {
        Call call = withTones(4, 9000, length);
        EXPECT_EQ(call.run(library.process), 0);
        EXPECT_EQ(call.fadeIn, fade);
        EXPECT_EQ(call.fadeOut, fade);
    }
}

TEST_F(Library, SelectionOfNanOrInfinityComesOutFinite) {
    for (int method = 0; method < 7; ++method) {
        const int rate = method == 3 || method >= 5 ? 1000 : 8000;
        for (const float damage : {notANumber, infinity}) {
            // The returned error is ignored; what counts is the helper's check that every sample
            // is finite.
            repairErrorDb(withTones(method, rate, 8), damage);
        }
    }
}

TEST_F(Library, OneChannelsModelNeverRepairsAnother) {
    Call stereo = withTones(2, 8000, 6, 2);
    std::fill_n(&stereo.audio[1][stereo.start], 6, notANumber);
    // Copied before either call runs, so both start from the same damage.
    Call line = stereo;
    line.method = 0;
    stereo.run(library.process);
    line.run(library.process);
    // With its selection all NaN, the second channel must come out exactly as method 0 draws it.
    // Samples predicted with the first channel's model would differ from that line.
    EXPECT_EQ(stereo.audio[1], line.audio[1]);
}

TEST_F(Library, SamplesBeforeTheBufferCountAsSilence) {
    constexpr int guard = 600;
    for (const auto& [method, start] : {std::pair{0, 0}, {1, 440}, {1, 0}, {2, 30}}) {
        Channels<> results;
        // The first run's buffer starts after 600 NaN samples, so reading before it would spoil
        // the result. The second run includes those 600 samples as real zeros. Equal repairs show
        // that missing samples count as zero.
        for (const auto& [outside, offset] : {std::pair{notANumber, guard}, {0.0F, 0}}) {
            Floats x = tones(guard + 4440, 44100);
            std::fill_n(x.begin(), guard, outside);
            float* channel = &x[offset];
            // Moves the start along with the buffer, so both runs repair the same samples of x:
            // start 30 stays 30 in the first and becomes 630 in the second.
            const int at = start + guard - offset;
            int fade = 0;
            // Each run gets its own thread so that both draw the same dither.
            onFreshThread([&, method = method] {
                EXPECT_EQ(library.process(0, &channel, 1, 44100, at, 40, method, &fade, &fade), 0);
            });
            results.push_back(slice(x, guard + start, 40));
        }
        EXPECT_EQ(results[0], results[1]) << "method " << method << ", start " << start;
    }
}

TEST_F(Library, SelectionTooLongHasEachMethodsOwnStatus) {
    // Indexed by method; the entry for method 0 is unused, as that method accepts any length.
    const int statuses[] = {0, 1, 1, -1, -1, -1, 1};
    for (int method = 1; method < 7; ++method) {
        // At 1900 Hz a millisecond counts as one whole sample, so method 1 allows 1 sample and 2
        // are too many, although they last little more than 1 ms.
        Call call = withTones(method, 1900, library.describe(method).maxSelectionMs + 1);
        expectDeclined(call, statuses[method]);
        // The largest int also shows that adding context to the length does not overflow into an
        // accepted value.
        call.length = INT_MAX;
        expectDeclined(call, statuses[method]);
    }
    int fade = 0;
    EXPECT_EQ(library.process(0, nullptr, 0, 1000, 10, 5, 1, &fade, &fade),
              0);  // no channel to judge
}

TEST_F(Library, ImpossibleRequestsAreRefused) {
    for (int method = 0; method < 7; ++method) {
        const Call sound = withTones(method, 1000, 1);
        // Spoils one field of a fresh copy at a time, so a refusal can be traced to that field.
        const auto expectRefused = [&](int Call::*field, int value) {
            Call call = sound;
            call.*field = value;
            expectDeclined(call, -2);
        };
        expectRefused(&Call::start, -1);
        expectRefused(&Call::start, INT_MAX);
        expectRefused(&Call::length, -1);
        // Below 1000 Hz a millisecond would hold no whole sample.
        expectRefused(&Call::sampleRate, 999);
        if (method >= 3) {
            expectRefused(&Call::sampleRate, INT_MAX);
            // For the waveform methods 999 samples ahead of the selection are too few, and so are
            // 79 from its start to the buffer's end, one short of the smallest fade.
            expectRefused(&Call::start, 999);
            expectRefused(&Call::start, sound.bufferLength() - 79);
        }
    }
    expectDeclined(withTones(4, 3000, 100), -2);  // no room for a candidate on either side
}

TEST_F(Library, NullPointersAreRefusedOnlyWhereTheyWouldBeUsed) {
    for (int method = 0; method < 7; ++method) {
        Call call = withTones(method, 1000, 1);
        const Floats before = call.audio[0];
        float* channels[] = {call.audio[0].data(), nullptr};
        int fade = 5;
        const auto run = [&](float** list, int count, int* fadeIn, int* fadeOut) {
            return library.process(0, list, count, 1000, call.start, 1, method, fadeIn, fadeOut);
        };
        EXPECT_EQ(run(channels, 1, nullptr, &fade), -2);
        // When one fade pointer is null, the other must still be cleared.
        EXPECT_EQ(fade, 0);
        EXPECT_EQ(run(channels, 1, &fade, nullptr), -2);
        // The second channel is null while the first is valid. As the audio is compared at the
        // end, every pointer must be checked before any channel is repaired.
        EXPECT_EQ(run(channels, 2, &fade, &fade), -2);
        EXPECT_EQ(run(nullptr, 1, &fade, &fade), -2);
        EXPECT_EQ(run(nullptr, 0, &fade, &fade), 0);
        // An empty selection gives methods 0 to 2 nothing to touch, so they accept a null list.
        // The others crossfade even around an empty selection and would use the pointers.
        EXPECT_EQ(library.process(0, nullptr, 1, 1000, call.start, 0, method, &fade, &fade),
                  method <= 2 ? 0 : -2);
        EXPECT_EQ(call.audio[0], before);
    }
}

}  // namespace
}  // namespace tavrin::test
