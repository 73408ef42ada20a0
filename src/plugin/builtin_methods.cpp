/*
 * Turns a request from the host into one repair. The method's index selects a record, whose limits
 * in milliseconds become sample counts in an Extent; the checks then run in a fixed order, and the
 * same index selects the algorithm. Click repair and replacement each size their working object
 * from the Extent and pass its status back unchanged. The caller must supply an index from 0 to 6,
 * since it goes straight into the table.
 */
#include "plugin/builtin_methods.h"

#include <algorithm>
#include <cstdint>

#include "repair/gap_filling.h"
#include "repair/lsar_interpolator.h"
#include "repair/status.h"
#include "repair/waveform_replacer.h"

namespace tavrin {

// The repair classes' statuses reach the host as plain numbers, without a translation, so the two
// sets must agree.
static_assert(RepairStatus::ok == TAVRIN_OK && RepairStatus::tooLong == TAVRIN_TOO_LONG &&
              RepairStatus::refused == TAVRIN_REFUSED);

// Hosts may rely on these texts, spelling included.
// clang-format off
constinit const std::array<MethodDescription, TAVRIN_BUILTIN_METHOD_COUNT> builtinMethods{{
    // name, description, then: index, id, longest selection, context before, context after
    {"Linear Interpolation",
     "Interpolate between the first and the last selected sample with a simple straight line",
     0,  0, 10000,    1,    1, 0, 0},
    {"Optimal Small Clicks",
     "Interpolate in a mathematical optimal sense, but only for clicks smaller than 1ms",
     1, 16,     1,   10,   10, 0, 0},
    {"Normal Clicks",
     "Interpolate in an optimal sense, but only for clicks smaller than 3ms",
     2, 17,     3,   50,   50, 0, 0},
    {"Waveform Replacment",
     "Replace the corrupted samples by the best fit of neighbourhood samples, "
     "Looking in both direction up to 4s",
     3, 32,   250, 4000, 4000, 0, 0},
    {"Waveform Replacment Near",
     "Replace the corrupted samples by the best fit of neighbourhood samples, "
     "Looking in both direction up to 500ms",
     4, 33,   250,  500,  500, 0, 0},
    {"Waveform Replacment Left",
     "Replace the corrupted samples by the best fit of leftside neighbourhood samples, "
     "Looking in both direction up to 6s",
     5, 34,   250, 6000, 6000, 0, 0},
    {"Waveform Replacment Right",
     "Replace the corrupted samples by the best fit of rightside neighbourhood samples, "
     "Looking in both direction up to 6s",
     6, 35,   250, 6000, 6000, 0, 0},
}};
// clang-format on

namespace {

// The order is that of the records in builtinMethods, and runBuiltinMethod also relies on the line
// and click methods standing before replace.
enum Method { linear, smallClicks, normalClicks, replace, replaceNear, replaceLeft, replaceRight };

constexpr int smallClickPasses = 10;
constexpr int shortestFade = 80;
constexpr int longestFade = 500;

/// A method's limits in samples, in a type that holds them at any sample rate.
struct Extent {
    Extent(const MethodDescription& record, const Selection& selection) {
        // Whole samples per millisecond, rounded down: 44100 Hz gives 44, so 3 ms is 132 samples
        // and 50 ms is 2200.
        const std::int64_t samplesPerMs = selection.sampleRate / 1000;
        const std::int64_t postContext = record.postContextMs * samplesPerMs;
        maxGap = record.maxSelectionMs * samplesPerMs;
        bufferLength = record.preContextMs * samplesPerMs + selection.length + postContext;
        // The 64-bit term comes first, so start and length are never added to each other as ints,
        // which could overflow.
        contextEnd = postContext + selection.start + selection.length;
    }

    bool fits32Bits() const { return std::max(bufferLength, contextEnd) <= INT32_MAX; }

    std::int64_t maxGap;
    std::int64_t bufferLength;
    std::int64_t contextEnd;
};

bool hasEveryChannel(const Selection& s) {
    // Without channels there is no pointer to look at, so a null array is accepted.
    if (s.channelCount <= 0) return true;
    return s.channels && std::count(s.channels, s.channels + s.channelCount, nullptr) == 0;
}

/// The status of a selection beyond the method's limit, or 0 where it does not apply one.
int statusWhenTooLong(int method, const Selection& s) {
    // Zero lets a long line through; a click limit is waived only when there are no channels to
    // repair.
    switch (method) {
        case linear:
            return TAVRIN_OK;
        case smallClicks:
        case normalClicks:
            return s.channelCount > 0 ? TAVRIN_TOO_LONG : TAVRIN_OK;
        case replaceRight:
            return TAVRIN_TOO_LONG;
        default:
            return TAVRIN_TOO_LONG_TO_REPLACE;
    }
}

Outcome drawLines(const Selection& s) {
    for (int c = 0; c < s.channelCount; ++c) drawStraightLine(s.channels[c], s.start, s.length);
    return {TAVRIN_OK};
}

Outcome interpolateClick(const Selection& s, const Extent& extent, LsarMode mode, int passes) {
    // Both casts keep their values: bufferLength has passed fits32Bits, and a gap of 1 or 3 ms is
    // shorter than the 10 or 50 ms of context counted in it.
    LsarInterpolator interpolator(static_cast<int>(extent.bufferLength),
                                  static_cast<int>(extent.maxGap));
    if (!interpolator.isValid()) return {TAVRIN_REFUSED};

    for (int pass = 0; pass < passes; ++pass) {
        for (int c = 0; c < s.channelCount; ++c) {
            interpolator.reset();  // no channel may inherit another's model
            const int status = interpolator.interpolate(s.channels[c], s.start, s.length, mode);
            if (status != TAVRIN_OK) return {status};
        }
    }
    return {TAVRIN_OK};
}

Outcome replaceWaveform(const Selection& s, const Extent& extent, SearchSide side) {
    // A quarter of the selection, within bounds: 200 samples give 80, 1000 give 250 and 4000 give
    // 500.
    const int fade = std::clamp(s.length / 4, shortestFade, longestFade);
    WaveformReplacer replacer(s.channelCount, s.sampleRate, static_cast<int>(extent.bufferLength));
    const int status = replacer.replace(s.channels, s.channelCount, s.sampleRate, s.start, s.length,
                                        fade, fade, side);
    // A failed replacement reports no crossfade.
    return {status, status == TAVRIN_OK ? fade : 0};
}

}  // namespace

Outcome runBuiltinMethod(int method, const Selection& selection) {
    // Below 1000 Hz samplesPerMs would be 0, and so would every limit.
    if (selection.start < 0 || selection.length < 0 || selection.sampleRate < 1000) {
        return {TAVRIN_REFUSED};
    }
    const Extent extent(builtinMethods[method], selection);
    if (selection.length > extent.maxGap) {
        if (const int status = statusWhenTooLong(method, selection)) return {status};
    }
    // A line longer than its limit gets this far, and so does a start near the end of the int
    // range; the steps below work with 32-bit positions.
    if (!extent.fits32Bits()) return {TAVRIN_REFUSED};

    // A replacement blends its crossfades in even around an empty selection.
    const bool isEmpty = selection.channelCount <= 0 || selection.length == 0;
    if (isEmpty && method < replace) return {TAVRIN_OK};
    // This comes after the return for empty requests, so methods 0 to 2 accept missing channels
    // when they have nothing to do.
    if (!hasEveryChannel(selection)) return {TAVRIN_REFUSED};

    switch (method) {
        case linear:
            return drawLines(selection);
        case smallClicks:
            return interpolateClick(selection, extent, LsarMode::smallClicks, smallClickPasses);
        case normalClicks:
            return interpolateClick(selection, extent, LsarMode::normalClicks, 1);
        case replaceLeft:
            return replaceWaveform(selection, extent, SearchSide::left);
        case replaceRight:
            return replaceWaveform(selection, extent, SearchSide::right);
        default:  // `replace` and `replaceNear` differ only in the context that they ask for
            return replaceWaveform(selection, extent, SearchSide::both);
    }
}

}  // namespace tavrin
