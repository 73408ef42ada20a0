/*
 * Turns the fuzzer's bytes into audio and gives the fuzz code a check that aborts. paint covers
 * the whole buffer with one stretch and then lays up to four more over it, each drawing its shape,
 * period and amplitude from the same provider. Nothing else feeds the result, so the same bytes
 * replay the same audio.
 */
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "support/signals.h"

// Unlike assert, this stays active when NDEBUG is defined. Both branches are void, so it works as
// a single statement after an unbraced if.
#define CHECK(condition) \
    ((condition) ? void() : (std::fputs("Violated: " #condition "\n", stderr), std::abort()))

namespace tavrin::test {

inline float hostileAmplitude(FuzzedDataProvider& input) {
    using Limits = std::numeric_limits<float>;
    if (input.ConsumeBool()) return std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    // The magnitudes strain squaring: 1e-20 squared is subnormal, and four squares of 1e19 add up
    // to 4e38, beyond the float maximum of about 3.4e38.
    return input.PickValueInArray({0.3F, 0.0F, 1.0F, -1.0F, 1e-4F, 1e-20F, 1e-40F, 1e19F,
                                   Limits::denorm_min(), Limits::max(), infinity, -infinity,
                                   notANumber});
}

/// Overwrites a stretch with a tone, noise, a constant, a square wave or a fade, at any amplitude.
inline void paintStretch(FuzzedDataProvider& input, std::span<float> stretch) {
    const int shape = input.ConsumeIntegralInRange(0, 4);
    const int period = input.ConsumeIntegralInRange(2, 200);
    float amplitude = hostileAmplitude(input);
    // Seeded with the period, so the noise repeats with the input. Scaling by 2^-30 and
    // subtracting 1 brings the generator's 31-bit values to between -1 and 1.
    std::minstd_rand generator(period);
    for (int i = 0; float& sample : stretch) {
        const float phase = static_cast<float>(i++ % period) / period;
        const float shapes[] = {std::sin(6.2831855F * phase), generator() * 0x1p-30F - 1, 1,
                                phase < 0.5F ? 1.0F : -1.0F};
        // Shape 4 wraps round to the sine, which the next line makes fade by a fifth of its level
        // or slightly less in each period.
        sample = amplitude * shapes[shape % 4];
        if (shape == 4) amplitude *= 1 - 0.2F / period;
    }
}

/// Fills the buffer with a few stretches, one over the other.
inline void paint(FuzzedDataProvider& input, std::span<float> buffer) {
    paintStretch(input, buffer);
    for (int layers = input.ConsumeIntegralInRange(0, 4); layers > 0; --layers) {
        const auto rest =
            buffer.subspan(input.ConsumeIntegralInRange<std::size_t>(0, buffer.size()));
        // About half of the layers are at most 8 samples long, which gives isolated clicks or a
        // lone NaN in otherwise ordinary audio.
        const std::size_t longest = input.ConsumeBool() ? 8 : rest.size();
        paintStretch(input, rest.first(input.ConsumeIntegralInRange<std::size_t>(
                                0, std::min(longest, rest.size()))));
    }
}

}  // namespace tavrin::test
