#pragma once

#include <cstdint>

#include "platform/allocation.h"

namespace tavrin {

/// Where a match is looked for: before the selection, after it, or on both sides.
enum class SearchSide : std::int32_t { both = 0, left = 1, right = 2 };

/// Repairs damage that is too long for a model, by copying audio from its neighbourhood.
///
/// The 1000 samples before the selection are the template. The stretch that matches it best, over
/// all channels and searched sides, is found by normalised cross-correlation, and what follows that
/// stretch is copied over the selection and crossfaded in. All channels copy from the same
/// position, which keeps the stereo image.
///
/// The search costs 1000 multiply-adds per candidate and channel. It reads the caller's buffers
/// where they lie; the only memory of its own is one row of scores, allocated when it is built.
class WaveformReplacer {
public:
    static constexpr int templateLength = 1000;

    /// For buffers of `bufferLength` samples. The other two arguments are not read.
    WaveformReplacer(int channelCount, int sampleRate, int bufferLength);
    virtual ~WaveformReplacer() = default;

    /// Replaces `length` samples from `start` on, and blends the `fadeIn` - 1 samples before them
    /// and the `fadeOut` - 1 after them. Never leaves the buffers. `sampleRate` is not read.
    ///
    /// Among equal matches the lower channel wins, then the right side, then the earlier position.
    /// Only a score above 0 is a match. A template that is all zeros in every channel has none, and
    /// is continued with silence.
    ///
    /// Returns 0, or -2 with the audio untouched: when the template, the selection or a crossfade
    /// lies outside the buffers, when no side to be searched has room for a candidate, when the
    /// scores could not be allocated, or when any other template finds no match.
    int replace(float* const* channels, int channelCount, int sampleRate, int start, int length,
                int fadeIn, int fadeOut, SearchSide side);

private:
    /// Consecutive buffer positions at which a matching stretch may begin.
    struct Candidates {
        int first = 0;
        int count = 0;
    };

    struct Match {
        int lag = 0;
        float score = 0;
    };

    static Candidates candidatesBefore(int start);
    Candidates candidatesAfter(int start, int length, int blendedAfter) const;
    Match bestMatch(const float* x, int start, Candidates candidates);

    int bufferLength;
    HeapArray<float> scores;
};

}  // namespace tavrin
