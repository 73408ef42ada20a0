#pragma once

// Signals to test with, and independent references to measure them against.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace tavrin::test {

inline constexpr double pi = std::numbers::pi;
inline constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
inline constexpr float infinity = std::numeric_limits<float>::infinity();

using Floats = std::vector<float>;
using Doubles = std::vector<double>;
using Spectrum = std::vector<std::complex<double>>;

/// One buffer per channel, each a heap block of exactly its size. Converts to a channel list.
template <class T = float>
struct Channels : std::vector<std::vector<T>> {
    using std::vector<std::vector<T>>::vector;
    Channels(int count, int length) : std::vector<std::vector<T>>(count, std::vector<T>(length)) {}

    /// Valid until the next call. Allocates only on the first.
    T** at(int offset = 0) {
        pointers.resize(this->size());
        for (std::size_t c = 0; c < this->size(); ++c) pointers[c] = (*this)[c].data() + offset;
        return pointers.data();
    }

private:
    std::vector<T*> pointers;
};

/// Uniform from -amplitude to amplitude.
template <class T = float>
std::vector<T> noise(int length, unsigned seed = 1, double amplitude = 1) {
    std::mt19937 generator(seed);
    std::vector<T> x(length);
    for (T& value : x) value = static_cast<T>(amplitude * (generator() * 0x1p-31 - 1));
    return x;
}

/// Three partials of one note, over a little hiss. Each `voice` has its own phases.
inline Floats tones(int length, int sampleRate, int voice = 0, double hiss = 1e-5) {
    Floats x = noise(length, voice + 1, hiss);
    for (int i = 0; i < length; ++i) {
        const double turn = 2 * pi * i / sampleRate;
        x[i] += static_cast<float>(0.4 * std::sin(440 * turn + voice) +
                                   0.2 * std::sin(660 * turn + 2 * voice) +
                                   0.1 * std::sin(1320 * turn));
    }
    return x;
}

template <class T>
std::vector<T> slice(const std::vector<T>& x, int start, int length) {
    return {x.begin() + start, x.begin() + start + length};
}

template <class T>
std::vector<T> delayed(std::vector<T> x, int delay) {
    const std::size_t length = x.size();
    x.insert(x.begin(), delay, T{});
    x.resize(length);
    return x;
}

/// Error energy against the energy of `expected`. NaN, or unequal sizes, fail every comparison.
template <class A, class B>
double errorDb(const std::vector<A>& actual, const std::vector<B>& expected) {
    if (actual.size() != expected.size()) return notANumber;
    double error = 0;
    double energy = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        error += std::norm(std::complex<double>(actual[i]) - std::complex<double>(expected[i]));
        energy += std::norm(std::complex<double>(expected[i]));
    }
    return error == 0 ? -infinity : 10 * std::log10(error / energy);
}

/// The error that rounding alone explains.
template <class T>
inline constexpr double roundingDb = sizeof(T) == sizeof(float) ? -120 : -270;

inline bool allFinite(const Floats& x) {
    return std::ranges::all_of(x, [](float value) { return std::isfinite(value); });
}

inline bool sameBits(std::span<const float> a, std::span<const float> b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

template <class T>
Spectrum joined(const std::vector<T>& re, const std::vector<T>& im) {
    Spectrum z;
    for (std::size_t i = 0; i < re.size(); ++i) z.emplace_back(re[i], im[i]);
    return z;
}

/// The forward transform, straight from its definition.
template <class T>
Spectrum directDft(const std::vector<T>& x) {
    const std::size_t n = x.size();
    Spectrum roots(n);
    for (std::size_t j = 0; j < n; ++j) roots[j] = std::polar(1.0, -2 * pi * j / n);
    Spectrum bins(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            bins[k] += std::complex<double>(x[j]) * roots[j * k % n];
        }
    }
    return bins;
}

/// Bins 0 .. n/2 of a real signal.
template <class T>
Spectrum halfSpectrum(const std::vector<T>& x) {
    return slice(directDft(x), 0, static_cast<int>(x.size()) / 2 + 1);
}

/// R0, R1, .., R(n/2), I(n/2 - 1), .., I1
inline Doubles halfComplexOrder(const Spectrum& half) {
    Doubles values;
    for (const auto& bin : half) values.push_back(bin.real());
    for (std::size_t k = half.size() - 2; k >= 1; --k) values.push_back(half[k].imag());
    return values;
}

/// Σ a[i]·b[i + lag] for `count` lags from `firstLag` on, rounded to T after every term.
template <class T>
std::vector<T> directCorrelation(const std::vector<T>& a, const std::vector<T>& b, int firstLag,
                                 int count) {
    std::vector<T> sums(count);
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < std::ssize(a); ++i) {
            const int j = i + firstLag + k;
            if (j >= 0 && j < std::ssize(b)) {
                sums[k] = static_cast<T>(sums[k] + double{a[i]} * b[j]);
            }
        }
    }
    return sums;
}

/// White noise through the inverse of the prediction polynomial.
template <class T>
std::vector<T> autoregressive(const std::vector<T>& polynomial, int length, double drive = 1) {
    std::vector<T> x = noise<T>(length, 5, drive);
    for (int t = 0; t < length; ++t) {
        for (int j = 1; j < std::ssize(polynomial) && j <= t; ++j) x[t] -= polynomial[j] * x[t - j];
    }
    return x;
}

}  // namespace tavrin::test
