/*
 * Finds a match for a dropout and repairs a short click by direct summation. The search slides the
 * audio just before the damage along the chosen sides of each channel, and one best match is
 * shared by all those passes. The click repair predicts the gap from an autocorrelation of the
 * audio around it, and repeats this on its own result.
 */
#include "plain_loops.h"

#include <algorithm>
#include <cmath>

#include "platform/dither.h"
#include "repair/gap_filling.h"
#include "repair/hann.h"
#include "repair/linear_prediction.h"
#include "repair/lsar_solver.h"

namespace tavrin::bench {
namespace {

constexpr int templateLength = 1000;

// Products are formed in double, but the running sum is rounded to `Sum` after each addition, so
// `dot<float>` accumulates in single precision.
template <class Sum, class T>
Sum dot(const T* a, const T* b, int n) {
    Sum sum = 0;
    for (int i = 0; i < n; ++i) sum = static_cast<Sum>(sum + double{a[i]} * b[i]);
    return sum;
}

struct Match {
    int lag = 0;
    float score = 0;
};

// Scores each lag by normalised correlation. The energy of the 1000-sample window is kept up to
// date: it starts with 999 samples, gains the newest before scoring and loses the oldest after.
// The 1e-30 avoids a division by zero in silence. Only a strictly higher score wins, so the
// earliest of equals stays.
void search(const float* x, const float* tmpl, int first, int last, Match& best) {
    const auto tmplEnergy = dot<double>(tmpl, tmpl, templateLength);
    auto energy = dot<double>(x + first, x + first, templateLength - 1);
    for (int lag = first; lag <= last; ++lag) {
        energy += std::pow(x[lag + templateLength - 1], 2);
        const auto sum = dot<float>(tmpl, x + lag, templateLength);
        const auto score = static_cast<float>(sum / (std::sqrt(energy * tmplEnergy) + 1e-30));
        if (score > best.score) best = {lag, score};
        energy -= std::pow(x[lag], 2);
    }
}

}  // namespace

// Needs at least 1000 samples before `start`. On the left, windows end before the template begins:
// with start 5000, the last lag is 2999 and its window ends at 3998, while the template starts at
// 4000. If nothing scores above 0, the result is 1000.
int plainSearch(const Audio& audio, int start, int length, bool left, bool right) {
    const int fade = std::clamp(length / 4, 80, 500);
    Match best;
    for (const std::vector<float>& x : audio) {
        const float* tmpl = &x[start - templateLength];
        const int last = static_cast<int>(x.size()) - templateLength - length - fade + 1;
        if (right) search(x.data(), tmpl, start + length + templateLength, last, best);
        if (left) search(x.data(), tmpl, templateLength, start - 2 * templateLength - 1, best);
    }
    return best.lag + templateLength;
}

void plainSmallClicks(Audio& audio, int start, int length) {
    const int n = std::min(static_cast<int>(audio[0].size()), 1024);
    const int order = 2 * length;
    std::vector<float> window(n);
    for (int i = 0; i < n; ++i) window[i] = static_cast<float>(hann(i, n, singleTwoPi) / n);

    LsarSolver solver(order, length);
    std::vector<double> frame(n);
    std::vector<double> r(order + 1);
    std::vector<double> a(order + 1);
    std::vector<float> known(2 * order);
    Dither dither;
    // Each pass analyses the audio as the previous one left it, so from the second on the
    // coefficients come from a filled gap, not from the click.
    for (int pass = 0; pass < 10; ++pass) {
        for (std::vector<float>& x : audio) {
            for (int i = 0; i < n; ++i) {
                frame[i] =
                    sampleOrSilence(x.data(), start - n / 2 + i) * window[i] + dither.noise(3e-6F);
            }
            for (int k = 0; k <= order; ++k) r[k] = dot<double>(frame.data(), &frame[k], n - k);
            double error = 0;
            levinsonDurbin(r.data(), a.data(), order, &error);
            gatherKnownSamples(x.data(), start, length, order, known.data());
            const int status = solver.solve(known.data(), a.data(), order, length);
            fillGap(x.data(), start, length, known.data(), status);
        }
    }
}

}  // namespace tavrin::bench
