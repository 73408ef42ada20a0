#include "repair/correlation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/correlation.h"

namespace tavrin {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

/// Keeps a silent window from dividing by zero.
constexpr double smallestDenominator = 1e-30;

template <class T>
std::span<T> spanOf(T* first, int count) {
    return {first, static_cast<std::size_t>(std::max(count, 0))};
}

/// A signal with silence around it, indexed from the first lag on.
template <class T>
struct PaddedSignal {
    PaddedSignal(const T* sig, int length, int startLag = 0)
        : samples(spanOf(sig + std::max(startLag, 0), length)), firstLag(std::min(startLag, 0)) {}

    double operator[](std::int64_t position) const {
        const std::int64_t index = position + firstLag;
        return index >= 0 && index < std::ssize(samples) ? samples[index] : 0.0;
    }

    std::span<const T> samples;
    int firstLag;
};

/// The energy of a window that slides along a signal, at a constant cost per step.
///
/// A running sum keeps the rounding errors of the loudest audio that it has seen, and after a fade
/// those outweigh what is left. So the sum is taken afresh whenever it has fallen by 30 dB.
template <class T>
class SlidingEnergy {
public:
    SlidingEnergy(const PaddedSignal<T>& signal, int width) : signal(signal), width(width) {
        sumAfresh();
    }

    /// Infinite while the window holds a sample whose square cannot be summed.
    double value() const { return unsummable > 0 ? infinity : sum; }

    void advance() {
        count(signal[position], -1);
        count(signal[position + width], +1);
        ++position;
        peak = std::max(peak, sum);
        if (sum < deepestFall * peak) sumAfresh();
    }

private:
    static constexpr double deepestFall = 1e-3;
    static constexpr double largestSquare = 1e290;

    void count(double sample, int sign) {
        const double square = sample * sample;
        if (square <= largestSquare) {
            sum += sign * square;
        } else {
            unsummable += sign;
        }
    }

    void sumAfresh() {
        sum = 0;
        unsummable = 0;
        for (int i = 0; i < width; ++i) count(signal[position + i], +1);
        peak = sum;
    }

    const PaddedSignal<T>& signal;
    int width;
    std::int64_t position = 0;
    double sum = 0;
    double peak = 0;
    int unsummable = 0;
};

/// The score of one lag whose plain sums are not finite: either the input is not, or it is so loud
/// that they overflowed, which scaling both sides to a peak of 1 avoids.
template <class T>
double scoreOutOfRange(const PaddedSignal<T>& tmpl, const PaddedSignal<T>& signal, int lag) {
    const std::int64_t width = std::ssize(tmpl.samples);
    double tmplPeak = 0;
    double windowPeak = 0;
    for (std::int64_t i = 0; i < width; ++i) {
        if (!std::isfinite(tmpl[i]) || !std::isfinite(signal[lag + i])) return std::nan("");
        tmplPeak = std::max(tmplPeak, std::abs(tmpl[i]));
        windowPeak = std::max(windowPeak, std::abs(signal[lag + i]));
    }
    if (tmplPeak == 0 || windowPeak == 0) return 0;

    double sum = 0;
    double tmplEnergy = 0;
    double windowEnergy = 0;
    for (std::int64_t i = 0; i < width; ++i) {
        const double t = tmpl[i] / tmplPeak;
        const double w = signal[lag + i] / windowPeak;
        sum += t * w;
        tmplEnergy += t * t;
        windowEnergy += w * w;
    }
    return sum / std::sqrt(tmplEnergy * windowEnergy);
}

template <class T>
void divideByPeak(std::span<T> sums) {
    T peak = 0;
    for (const T sum : sums) peak = std::max(peak, std::abs(sum));
    if (peak == 0) return;
    for (T& sum : sums) sum /= peak;
}

}  // namespace

template <Real T>
void autoCorrelation(const Same<T>* x, int n, T* r, int maxLag) {
    sumLagProducts(spanOf(x, n), spanOf(x, n), 0, spanOf(r, maxLag + 1));
}

template <Real T>
int crossCorrelation(const Same<T>* tmpl, int tmplLength, const Same<T>* sig, int sigLength, T* out,
                     int lagCount, int startLag, int mode) {
    using namespace CorrelationScaling;
    const PaddedSignal signal(sig, sigLength, startLag);
    const std::span sums = spanOf(out, lagCount);
    sumLagProducts(spanOf(tmpl, tmplLength), signal.samples, signal.firstLag, sums);

    if (mode == byTotalLength || mode == byRemainingLength) {
        const double total = static_cast<double>(tmplLength) + sigLength;
        for (int k = 0; k < lagCount; ++k) {
            // A lag that leaves no length at all has nothing to divide by, and keeps its sum.
            const double length = mode == byTotalLength ? total : total - k;
            if (length > 0) sums[k] = static_cast<T>(sums[k] * (1 / length));
        }
    } else if (mode == byPeak) {
        divideByPeak(sums);
    }
    return 0;
}

template <Real T>
int normalizedCrossCorrelation(const Same<T>* tmpl, int tmplLength, const Same<T>* sig,
                               int sigLength, T* out, int lagCount, int startLag) {
    crossCorrelation(tmpl, tmplLength, sig, sigLength, out, lagCount, startLag,
                     CorrelationScaling::none);

    const PaddedSignal pattern(tmpl, tmplLength);
    const PaddedSignal signal(sig, sigLength, startLag);
    const double tmplNorm = std::sqrt(SlidingEnergy(pattern, tmplLength).value());
    SlidingEnergy window(signal, tmplLength);
    for (int k = 0; k < lagCount; ++k, window.advance()) {
        const double denominator = std::sqrt(window.value()) * tmplNorm + smallestDenominator;
        const double score = std::isfinite(out[k]) && std::isfinite(denominator)
                                 ? out[k] / denominator
                                 : scoreOutOfRange(pattern, signal, k);
        // The rounding of a long sum of floats can carry a perfect match a little past 1.
        out[k] = static_cast<T>(std::clamp(score, -1.0, 1.0));
    }
    return 0;
}

template void autoCorrelation(const float*, int, float*, int);
template void autoCorrelation(const double*, int, double*, int);
template int crossCorrelation(const float*, int, const float*, int, float*, int, int, int);
template int crossCorrelation(const double*, int, const double*, int, double*, int, int, int);
template int normalizedCrossCorrelation(const float*, int, const float*, int, float*, int, int);
template int normalizedCrossCorrelation(const double*, int, const double*, int, double*, int, int);

}  // namespace tavrin
