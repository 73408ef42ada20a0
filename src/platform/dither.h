#pragma once

#include <cstdint>

namespace tavrin {

/// Draws from the calling thread's dither sequence, which is never seeded and is the same on every
/// platform: 41, 18467, 6334, ...
///
/// An object borrows the thread's state for its lifetime, so that a draw costs one multiplication.
/// Make it a local variable around the loop that draws, and have only one alive at a time.
/// Neither allocates nor locks, on a thread's first use either.
class Dither {
public:
    static constexpr int largestDraw = 32767;

    Dither() : state(loadThreadState()) {}
    ~Dither() { storeThreadState(state); }
    Dither(const Dither&) = delete;
    Dither& operator=(const Dither&) = delete;

    /// A uniform integer from 0 to `largestDraw`.
    int draw() {
        state = state * 214013U + 2531011U;
        return static_cast<int>(state >> 16U) & largestDraw;
    }

    /// One draw, as uniform noise around zero.
    double noise(float peakToPeak) {
        constexpr double step = 1.0F / largestDraw;
        return (draw() * step - 0.5) * peakToPeak;
    }

private:
    static constexpr std::uint32_t firstState = 1;

    static std::uint32_t loadThreadState();
    static void storeThreadState(std::uint32_t state);

    std::uint32_t state;
};

}  // namespace tavrin
