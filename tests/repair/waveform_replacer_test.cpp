#include "repair/waveform_replacer.h"

#include "support/allocation_probe.h"
#include "support/expectations.h"

namespace tavrin::test {
namespace {

constexpr int bufferLength = 8200;
constexpr int start = 4200;
constexpr int length = 200;
constexpr int fade = 80;

constexpr int firstLeft = 1000;
constexpr int lastLeft = start - 2001;
constexpr int firstRight = start + length + 1000;
constexpr int lastRight = bufferLength - 1000 - length - (fade - 1);

struct Plant {
    int channel;
    int position;
};

/// Two channels of noise with the same template, exact copies of which are planted.
Channels<> withMatches(const std::vector<Plant>& plants) {
    Channels<> audio{noise(bufferLength, 1), noise(bufferLength, 2)};
    // Whole numbers make every sum exact, so that perfect matches score exactly alike.
    for (Floats& x : audio) {
        std::ranges::transform(x, x.begin(), [](float v) { return std::round(v * 50); });
    }
    const Floats tmpl = slice(audio[0], start - 1000, 1000);
    std::ranges::copy(tmpl, &audio[1][start - 1000]);
    for (const auto [c, position] : plants) std::ranges::copy(tmpl, &audio[c][position]);
    return audio;
}

int replace(Channels<>& audio, SearchSide side, int at = start, int count = length,
            int fades = fade) {
    const int channels = static_cast<int>(audio.size());
    WaveformReplacer replacer(channels, 44100, static_cast<int>(audio[0].size()));
    float** list = audio.at();
    const AllocationProbe probe;
    const int status = replacer.replace(list, channels, 44100, at, count, fades, fades, side);
    EXPECT_EQ(probe.requests, 0);
    return status;
}

/// Whether the selection of both channels now holds what followed the stretch at `position`.
bool takesMatchAt(int position, SearchSide side, const std::vector<Plant>& plants) {
    Channels<> audio = withMatches(plants);
    const Channels<> before = audio;
    EXPECT_EQ(replace(audio, side), 0);
    return slice(audio[0], start, length) == slice(before[0], position + 1000, length) &&
           slice(audio[1], start, length) == slice(before[1], position + 1000, length);
}

TEST(WaveformReplacer, SearchesExactlyTheCandidatesThatFitTheBuffer) {
    for (const int position : {firstLeft, lastLeft, firstRight, lastRight}) {
        EXPECT_TRUE(takesMatchAt(position, SearchSide::both, {{1, position}})) << position;
    }
    for (const int position : {firstLeft - 1, lastLeft + 1, firstRight - 1, lastRight + 1}) {
        EXPECT_FALSE(takesMatchAt(position, SearchSide::both, {{1, position}})) << position;
    }
}

TEST(WaveformReplacer, SideAndTiesDecideBetweenPerfectMatches) {
    EXPECT_TRUE(takesMatchAt(1500, SearchSide::left, {{0, 1500}, {0, 6000}}));
    EXPECT_TRUE(takesMatchAt(6000, SearchSide::right, {{0, 1500}, {1, 6000}}));
    EXPECT_TRUE(takesMatchAt(6000, SearchSide::both, {{0, 1500}, {0, 6000}}));
    EXPECT_TRUE(takesMatchAt(1500, SearchSide::both, {{0, 1500}, {1, 6000}}));
    EXPECT_TRUE(takesMatchAt(1000, SearchSide::left, {{0, 1000}, {0, 2100}}));
}

TEST(WaveformReplacer, NanInTheContextDoesNotHideALaterMatch) {
    Channels<> audio = withMatches({{0, 2100}});
    audio[0][1000] = notANumber;
    const Floats expected = slice(audio[0], 3100, length);
    EXPECT_EQ(replace(audio, SearchSide::left), 0);
    EXPECT_EQ(slice(audio[0], start, length), expected);
}

TEST(WaveformReplacer, CrossfadesAreLinearIntoAMatchAndIntoSilence) {
    // Channel 0 has a silent template. It follows channel 1's match, and on its own has none.
    for (const auto& [channels, expected] :
         {std::pair{2, Floats{0, 1, 2, 3, 4, 4, 6, 8}}, {1, Floats{0, 0, 0, 0, 0, 0, 4, 8}}}) {
        Channels<> audio = withMatches({{1, firstLeft}});
        audio[0].assign(bufferLength, 0);
        std::fill_n(audio[0].begin(), start - 1000, 4.0F);
        std::fill_n(&audio[0][start], 10, 8.0F);
        WaveformReplacer replacer(channels, 44100, bufferLength);
        EXPECT_EQ(replacer.replace(audio.at(), channels, 44100, start, 2, 4, 2, SearchSide::both),
                  0);
        EXPECT_EQ(slice(audio[0], start - 4, 8), expected);
    }
}

TEST(WaveformReplacer, WithoutAMatchOnlyASilentTemplateIsContinued) {
    const struct {
        int channel, position;
        float value;
        int status;
    } cases[] = {{1, start - 1, -0.0F, 0},         {1, start - 1001, -1, 0},
                 {0, start - 1000, -1, -2},        {1, start - 1, -1e-20F, -2},
                 {1, start - 500, notANumber, -2}, {0, start - 500, infinity, -2}};

    for (const auto& [channel, position, value, status] : cases) {
        SCOPED_TRACE(::testing::Message() << value << " at " << position);
        // Among positive samples, a negative template scores below 0 everywhere.
        Channels<> audio(2, Floats(bufferLength, 1));
        for (Floats& x : audio) std::fill_n(&x[start - 1000], 1000, 0.0F);
        audio[channel][position] = value;
        const Channels<> before = audio;
        EXPECT_EQ(replace(audio, SearchSide::both), status);
        for (const int c : {0, 1}) {
            EXPECT_TRUE(status == 0 ? slice(audio[c], start, length) == Floats(length)
                                    : sameBits(audio[c], before[c]));
        }
    }
}

TEST(WaveformReplacer, SourceThatRunsIntoTheSelectionRepeatsGoodAudio) {
    Channels<> audio = withMatches({{0, lastLeft}});
    std::fill_n(&audio[0][start], 2002, notANumber);
    const Floats period = slice(audio[0], start - 1001, 1001);
    EXPECT_EQ(replace(audio, SearchSide::left, start, 2002), 0);
    EXPECT_EQ(slice(audio[0], start, 1001), period);
    EXPECT_EQ(slice(audio[0], start + 1001, 1001), period);
}

TEST(WaveformReplacer, RefusesWhatDoesNotFitAndLeavesOutAnEmptySide) {
    constexpr int lastStartWithRight = lastRight - 1000 - length;
    const struct {
        SearchSide side;
        int start, fades, status;
    } cases[] = {{SearchSide::both, 999, fade, -2},
                 {SearchSide::both, 1000, fade, 0},
                 {SearchSide::left, 3000, fade, -2},
                 {SearchSide::left, 3001, fade, 0},
                 {SearchSide::right, lastStartWithRight, fade, 0},
                 {SearchSide::right, lastStartWithRight + 1, fade, -2},
                 {SearchSide::both, bufferLength - length - (fade - 1), fade, 0},
                 {SearchSide::both, bufferLength - length - (fade - 2), fade, -2},
                 {SearchSide::left, start, 1002, -2},
                 {static_cast<SearchSide>(9), start, fade, -2}};

    Channels<> before{noise(bufferLength)};
    for (float& sample : before[0]) sample += 1;  // so that even a lone candidate is a match
    for (const auto& [side, at, fades, status] : cases) {
        Channels<> audio = before;
        EXPECT_EQ(replace(audio, side, at, length, fades), status) << "start " << at;
        if (status != 0) {
            EXPECT_EQ(audio, before);
        }
    }
}

}  // namespace
}  // namespace tavrin::test
