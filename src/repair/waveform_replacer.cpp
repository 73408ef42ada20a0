#include "repair/waveform_replacer.h"

#include <algorithm>

#include "platform/correlation.h"
#include "repair/correlation.h"
#include "repair/status.h"

namespace tavrin {
namespace {

/// Candidates keep this far from the start of the buffer and from the end of the selection.
constexpr int margin = WaveformReplacer::templateLength;

/// Blends the `fade` - 1 samples on one side of the selection, from mostly new material beside it
/// to mostly old. `edge` is the selection's sample on that side, and `outward` is -1 or 1.
template <class Source>
void crossfade(float* x, int edge, int outward, int fade, Source source) {
    for (int p = 1; p < fade; ++p) {
        const int i = edge + outward * p;
        const double blend = (fade - p) * double{source(i)} + p * double{x[i]};
        x[i] = static_cast<float>(blend / fade);
    }
}

// One sample at a time, on purpose: a source that runs into the selection then reads what has just
// been copied, and so repeats good audio instead of bringing the damage back.
template <class Source>
void copyForward(float* x, int start, int length, Source source) {
    for (int i = start; i < start + length; ++i) x[i] = source(i);
}

bool templatesAreSilent(const float* const* channels, int channelCount, int start) {
    return std::all_of(channels, channels + channelCount, [start](const float* x) {
        return std::all_of(x + start - WaveformReplacer::templateLength, x + start,
                           [](float sample) { return sample == 0; });
    });
}

}  // namespace

WaveformReplacer::WaveformReplacer(int /*channelCount*/, int /*sampleRate*/, int bufferLength)
    : bufferLength(bufferLength),
      scores(tryAllocate<float>(bufferLength, Contents::uninitialised)) {}

int WaveformReplacer::replace(float* const* channels, int channelCount, int /*sampleRate*/,
                              int start, int length, int fadeIn, int fadeOut, SearchSide side) {
    if (channelCount <= 0) return RepairStatus::ok;

    // Only a template's length is sure to lie before the selection, so the crossfade keeps to that.
    const int blendedBefore = std::max(fadeIn, 1) - 1;
    const int blendedAfter = std::max(fadeOut, 1) - 1;
    const bool fits = start >= templateLength && length >= 0 && blendedBefore <= templateLength &&
                      std::int64_t{start} + length + blendedAfter <= bufferLength;
    if (!fits || !scores) return RepairStatus::refused;

    const bool searchLeft = side == SearchSide::both || side == SearchSide::left;
    const bool searchRight = side == SearchSide::both || side == SearchSide::right;
    const auto left = searchLeft ? candidatesBefore(start) : Candidates{};
    const auto right = searchRight ? candidatesAfter(start, length, blendedAfter) : Candidates{};
    if ((searchLeft || searchRight) && left.count + right.count == 0) return RepairStatus::refused;

    Match chosen;
    for (int c = 0; c < channelCount; ++c) {
        for (const Candidates& candidates : {right, left}) {
            const Match match = bestMatch(channels[c], start, candidates);
            if (match.score > chosen.score) chosen = match;
        }
    }

    // Silence correlates with nothing, yet it is plain how it goes on. Anything else needs a match.
    const bool matched = chosen.score > 0;
    if (!matched && !templatesAreSilent(channels, channelCount, start)) {
        return RepairStatus::refused;
    }

    const int shift = chosen.lag + templateLength - start;
    for (int c = 0; c < channelCount; ++c) {
        float* x = channels[c];
        const auto source = [=](int i) { return matched ? x[i + shift] : 0.0F; };
        copyForward(x, start, length, source);
        crossfade(x, start, -1, fadeIn, source);
        crossfade(x, start + length - 1, +1, fadeOut, source);
    }
    return RepairStatus::ok;
}

// The last candidate ends one sample short of the template.
WaveformReplacer::Candidates WaveformReplacer::candidatesBefore(int start) {
    return {margin, std::max(start - 2 * templateLength - margin, 0)};
}

// The last candidate leaves room behind it for the copy and its crossfade, and for no fewer than
// two samples.
WaveformReplacer::Candidates WaveformReplacer::candidatesAfter(int start, int length,
                                                               int blendedAfter) const {
    const std::int64_t first = std::int64_t{start} + length + margin;
    const int last = bufferLength - templateLength - std::max(length + blendedAfter, 2);
    if (last < first) return {};
    return {static_cast<int>(first), static_cast<int>(last - first + 1)};
}

WaveformReplacer::Match WaveformReplacer::bestMatch(const float* x, int start,
                                                    Candidates candidates) {
    const auto [first, count] = candidates;
    if (count == 0) return {};
    normalizedCrossCorrelation(x + start - templateLength, templateLength, x + first,
                               count + templateLength - 1, scores.get(), count, 0);
    const int best = indexOfMaximum({scores.get(), scores.get() + count});
    return best < 0 ? Match{} : Match{first + best, scores[best]};
}

}  // namespace tavrin
