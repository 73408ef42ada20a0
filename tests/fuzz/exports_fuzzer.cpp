// A hostile host: any request, any samples, and buffers of exactly the promised size.

#include "fuzz/hostile_audio.h"
#include "tavrin/tavrin.h"

namespace tavrin::test {
namespace {

/// Requests for more samples than this are sound but slow, and are left out.
constexpr std::int64_t sampleBudget = 60000;

/// Mostly the usual value, or one near a landmark where a check could be off by one.
int pick(FuzzedDataProvider& input, std::int64_t usual, std::int64_t limit) {
    // The values are 64-bit so that a nudge past the largest int stays well defined: INT32_MAX + 3
    // is held exactly, and the cast on return wraps it to INT32_MIN + 2. Draws 0 to 3 match no
    // case and keep the usual value.
    const std::int64_t landmarks[] = {usual, 0, 1000, 3000, limit, limit - 80, INT32_MAX};
    std::int64_t value = usual;
    switch (input.ConsumeIntegralInRange(0, 7)) {
        case 4:
        case 5:
            value = input.PickValueInArray(landmarks) + input.ConsumeIntegralInRange(-3, 3);
            break;
        case 6:
            // A negative sample rate makes the limit negative, and the range must not end below
            // its start.
            value = input.ConsumeIntegralInRange<std::int64_t>(0, std::max<std::int64_t>(limit, 0));
            break;
        case 7:
            value = input.ConsumeIntegral<std::int32_t>();
            break;
    }
    return static_cast<int>(value);
}

struct Request {
    explicit Request(FuzzedDataProvider& input) {
        record.index = method = pick(input, input.ConsumeIntegralInRange(0, 6), 8);
        getMethodDescription(&record);
        // Describing a method must leave the index that was asked for in place, even when no such
        // method exists.
        CHECK(record.index == method);
        channelCount = input.PickValueInArray({1, 2, 3, 0, -1, INT32_MIN});
        sampleRate = pick(input, input.PickValueInArray({1000, 4000, 8000, 44100, 192000}), 400000);

        // Whole samples only, so 44100 Hz gives 44. The products need 64 bits: a rate of INT32_MAX
        // with a context of 6000 ms comes to 12,884,898,000 samples.
        const std::int64_t samplesPerMs = sampleRate / 1000;
        const std::int64_t before = record.preContextMs * samplesPerMs;
        const std::int64_t after = record.postContextMs * samplesPerMs;
        const std::int64_t maxGap = record.maxSelectionMs * samplesPerMs;
        length =
            pick(input, std::min<std::int64_t>(maxGap, input.ConsumeIntegral<uint8_t>()), maxGap);
        start = pick(input, before, before + after);

        // Up to method 2, a start beyond the context lengthens the buffer; for the others the
        // start does not count. Method 1 at 44100 Hz with start 440 and length 30 is promised 440
        // + 30 + 440 = 910 samples.
        promised = (method <= 2 ? std::max<std::int64_t>(start, before) : before) + length + after;
        const bool mustBeDeclined = !record.name || start < 0 || length < 0 || sampleRate < 1000 ||
                                    promised > INT32_MAX || (method != 0 && length > maxGap);
        if (mustBeDeclined) promised = 0;  // so that any access at all is caught
    }

    MethodDescription record{};
    int method, channelCount, sampleRate, start, length;
    std::int64_t promised;
};

void checkOnlyTheRepairChanged(const Request& r, int fadeIn, int fadeOut, const Floats& before,
                               const Floats& after) {
    const std::int64_t first = r.start - fadeIn;
    // The sum is taken in 64 bits and capped at the buffer's end, because subspan may not begin
    // past it.
    const std::int64_t end = std::min(std::int64_t{r.start} + r.length + fadeOut, r.promised);
    CHECK(first >= 0 && first <= end);
    CHECK(sameBits(std::span(before).first(first), std::span(after).first(first)));
    CHECK(sameBits(std::span(before).subspan(end), std::span(after).subspan(end)));

    // The damaged selection is zeroed first, so a NaN inside it is no excuse for a result that is
    // not finite; one in the surrounding audio is.
    Floats context = before;
    std::fill_n(context.begin() + r.start, r.length, 0.0F);
    if (allFinite(context)) CHECK(allFinite(after));
}

void fuzz(FuzzedDataProvider& input) {
    const Request r(input);
    const int channels = std::max(r.channelCount, 0);
    // A request that must be declined has promised 0 and so still runs. Counting at least one
    // channel keeps the budget in force when there are none.
    if (r.promised * std::max(channels, 1) > sampleBudget) return;

    Channels<> audio(channels, static_cast<int>(r.promised));
    for (Floats& x : audio) paint(input, x);
    const Channels<> before = audio;

    init(r.start, r.length);
    // No fade is negative, so a remaining -1 shows that process did not write it, as is required
    // for an unknown method.
    int fadeIn = -1;
    int fadeOut = -1;
    const int status = process(r.length, audio.at(), r.channelCount, r.sampleRate, r.start,
                               r.length, r.method, &fadeIn, &fadeOut);

    CHECK(status >= -2 && status <= 1 && fadeIn == fadeOut);
    if (!r.record.name) CHECK(status == 0 && fadeIn == -1);
    if (status != 0) CHECK(fadeIn == 0);
    for (int c = 0; c < channels; ++c) {
        if (status != 0 || !r.record.name) {
            CHECK(sameBits(audio[c], before[c]));
        } else {
            checkOnlyTheRepairChanged(r, fadeIn, fadeOut, before[c], audio[c]);
        }
    }
}

}  // namespace
}  // namespace tavrin::test

// A violated check aborts, which libFuzzer reports as a crash; skipped inputs return 0 like the
// rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    tavrin::test::fuzz(input);
    return 0;
}
