#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace tavrin::examples {

/// One channel of a plucked arpeggio over a drone, with hiss at about -70 dB. A bar lasts two
/// seconds, and no two bars are quite alike. Channels differ in balance and in their hiss.
inline std::vector<float> syntheticMusic(int length, int sampleRate, int channel = 0) {
    constexpr double pitches[] = {220, 275, 330, 440};
    constexpr double dronePitch = 110;
    constexpr double noteSeconds = 0.5;
    constexpr int harmonics = 8;
    const auto sine = [](double cycles) { return std::sin(2 * std::numbers::pi * cycles); };

    std::minstd_rand hiss(channel + 1);
    std::vector<float> music(length);
    for (int i = 0; i < length; ++i) {
        const double time = static_cast<double>(i) / sampleRate;
        const int note = static_cast<int>(time / noteSeconds);
        const double age = time - note * noteSeconds;

        double pluck = 0;
        for (int h = 1; h <= harmonics; ++h) {
            pluck += sine(h * pitches[note % 4] * age) * std::exp(-age * (1.5 + 0.5 * h)) / h;
        }
        const double attackAndRelease = std::min({age * 100, (noteSeconds - age) * 50, 1.0});
        const double touch = 0.25 + 0.02 * std::sin(note * 2.4 + channel);
        const double drone = 0.1 * sine(dronePitch * time) + 0.04 * sine(3 * dronePitch * time);
        const double noise = 1e-3 * (static_cast<double>(hiss()) / std::minstd_rand::max() - 0.5);
        music[i] = static_cast<float>(touch * attackAndRelease * pluck + drone + noise);
    }
    return music;
}

/// Adds a click: a ringing that dies away within `length` samples.
inline void addClick(std::vector<float>& audio, int start, int length, double amplitude) {
    for (int i = 0; i < length; ++i) {
        const double ringing = std::cos(1.3 * i) * std::exp(-2.0 * i / length);
        audio[start + i] += static_cast<float>(amplitude * ringing);
    }
}

}  // namespace tavrin::examples
