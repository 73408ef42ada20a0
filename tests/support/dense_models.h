#pragma once

// Autoregressive modelling by dense linear algebra, to hold the fast recursions against.

#include "support/signals.h"

namespace tavrin::test {

/// Gaussian elimination, for a positive definite matrix.
inline Doubles denseSolve(std::vector<Doubles> matrix, Doubles b) {
    const std::size_t n = b.size();
    for (std::size_t pivot = 0; pivot < n; ++pivot) {
        for (std::size_t row = 0; row < n; ++row) {
            if (row == pivot) continue;
            const double factor = matrix[row][pivot] / matrix[pivot][pivot];
            for (std::size_t j = 0; j < n; ++j) matrix[row][j] -= factor * matrix[pivot][j];
            b[row] -= factor * b[pivot];
        }
    }
    for (std::size_t i = 0; i < n; ++i) b[i] /= matrix[i][i];
    return b;
}

/// The polynomial of that order, from the Yule-Walker equations solved densely.
inline Doubles yuleWalker(const Doubles& r, int order) {
    std::vector<Doubles> matrix(order, Doubles(order));
    Doubles b(order);
    for (int i = 0; i < order; ++i) {
        for (int j = 0; j < order; ++j) matrix[i][j] = r[std::abs(i - j)];
        b[i] = -r[i + 1];
    }
    Doubles a = denseSolve(matrix, b);
    a.insert(a.begin(), 1);
    return a;
}

/// Writes out every prediction that involves the gap, and solves the least-squares problem densely.
inline Doubles denseEstimate(const Floats& known, const Doubles& a, int length) {
    const int order = static_cast<int>(a.size()) - 1;
    Doubles x(known.begin(), known.begin() + 2 * order);
    x.insert(x.begin() + order, length, 0.0);

    std::vector<Doubles> normal(length, Doubles(length));
    Doubles b(length);
    for (int t = order; t < std::ssize(x); ++t) {
        double errorWithoutGap = 0;
        for (int j = 0; j <= order; ++j) errorWithoutGap += a[j] * x[t - j];
        const auto weight = [&](int i) {
            const int j = t - order - i;
            return j >= 0 && j <= order ? a[j] : 0;
        };
        for (int i = 0; i < length; ++i) {
            b[i] -= weight(i) * errorWithoutGap;
            for (int k = 0; k < length; ++k) normal[i][k] += weight(i) * weight(k);
        }
    }
    return denseSolve(normal, b);
}

/// The dither of a fresh thread, from -0.5 to 0.5.
struct ReferenceDither {
    double operator()() { return (generator() >> 16 & 32767) / 32767.0 - 0.5; }
    std::linear_congruential_engine<std::uint32_t, 214013, 2531011, 0> generator{1};
};

/// The model of a frame under a Hann window that is scaled by its length, with dither.
inline Doubles denseModel(const Floats& samples, int order, ReferenceDither& dither,
                          double ditherLevel) {
    const double n = static_cast<double>(samples.size());
    Doubles frame;
    for (int i = 0; i < n; ++i) {
        frame.push_back(samples[i] * std::pow(std::sin(pi * i / n), 2) / n +
                        dither() * ditherLevel);
    }
    return yuleWalker(directCorrelation(frame, frame, 0, order + 1), order);
}

/// Replaces a gap by its least-squares estimate under the model.
inline void denseRepair(Floats& x, int start, int length, const Doubles& a) {
    const int order = static_cast<int>(a.size()) - 1;
    Floats known = slice(x, start - order, length + 2 * order);
    known.erase(known.begin() + order, known.begin() + order + length);
    std::ranges::transform(denseEstimate(known, a, length), &x[start],
                           [](double value) { return static_cast<float>(value); });
}

}  // namespace tavrin::test
