/*
 * Fits prediction-error filters, either from an autocorrelation or directly from samples. Both
 * routes find one reflection coefficient per order and let `stepUp` raise the polynomial with it.
 * The autocorrelation route alternates the two, since each coefficient depends on the previous
 * polynomial, while the sample route first derives all coefficients from running error signals.
 */
#include "repair/linear_prediction.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tavrin {
namespace {

/// The Levinson-Durbin recursion. The polynomial of order m goes to `rowOf(m)`, which may be one
/// and the same array, and its error power to `noteError`.
template <class RowOf, class NoteError>
void recurse(const double* r, int order, RowOf rowOf, NoteError noteError) {
    double error = r[0];
    rowOf(0)[0] = 1;
    for (int m = 1; m <= order; ++m) {
        const double* previous = rowOf(m - 1);
        double* next = rowOf(m);

        // What the polynomial of order m - 1 leaves unpredicted at lag m. For r = 1, 0.5, 0.25,
        // order 1 gets reflection -0.5 and error 0.75; order 2 finds 0.25 - 0.5·0.5 = 0 and
        // changes nothing.
        double unexplained = 0;
        for (int i = 0; i < m; ++i) unexplained += previous[i] * r[m - i];
        const double reflection = -unexplained / error;
        // Stopping before `stepUp` leaves columns 1 .. m - 1 alone, so a shared array still holds
        // the polynomial of order m - 1 there.
        if (m > 1 && std::abs(reflection) >= 1) {
            next[0] = 1;
            std::fill(next + m, next + order + 1, 0.0);
            return;
        }

        stepUp(previous, next, m, reflection);
        error -= reflection * reflection * error;
        noteError(m, error);
    }
}

/// Burg's lattice: each stage takes the reflection coefficient that minimises the sum of its
/// forward and backward prediction errors.
std::optional<std::vector<double>> burgReflections(const double* x, int n, int order) {
    if (order >= n) return std::nullopt;
    std::vector<double> forward(x, x + n);
    std::vector<double> backward = forward;
    std::vector<double> reflections;

    for (int pairs = n - 1; pairs >= n - order; --pairs) {
        double cross = 0;
        double energy = 0;
        for (int j = 0; j < pairs; ++j) {
            cross += backward[j] * forward[j + 1];
            energy += forward[j + 1] * forward[j + 1] + backward[j] * backward[j];
        }
        if (energy == 0) return std::nullopt;

        // Since 2·|b·f| ≤ b² + f², the magnitude cannot exceed 1 except by rounding. For x = 1, 2
        // the sums are 2 and 5, giving -0.8.
        const double reflection = -2 / energy * cross;
        for (int j = 0; j < pairs; ++j) {
            // Both updates need the old forward[j + 1]. Storing the result one place lower keeps
            // it intact and lines up the pairs of the next, shorter stage.
            forward[j] = forward[j + 1] + reflection * backward[j];
            backward[j] += reflection * forward[j + 1];
        }
        reflections.push_back(reflection);
    }
    return reflections;
}

}  // namespace

void stepUp(const double* previous, double* next, int m, double reflection) {
    // Both ends are read before either is written, which is what allows `next` to be `previous`.
    // From 1, -0.5 and a reflection of 0.2 come 1, -0.6, 0.2.
    for (int low = 1, high = m - 1; low <= high; ++low, --high) {
        const double a = previous[low];
        const double b = previous[high];
        next[low] = a + reflection * b;
        next[high] = b + reflection * a;
    }
    next[0] = 1;
    next[m] = reflection;
}

void levinsonDurbin(const double* r, double* a, int order, double* error) {
    const auto inPlace = [a](int) { return a; };
    recurse(r, order, inPlace, [error](int, double power) { *error = power; });
}

void levinsonDurbinAllOrders(const double* r, double* const* rows, int order, double* errors) {
    const auto rowOf = [rows](int m) { return rows[m]; };
    recurse(r, order, rowOf, [errors](int m, double power) {
        if (errors) errors[m] = power;
    });
}

void levinsonDurbinAllOrdersCoefs(const double* r, double* const* rows, int order) {
    levinsonDurbinAllOrders(r, rows, order, nullptr);
}

int burg(const double* x, int n, double* a, int order) {
    const auto reflections = burgReflections(x, n, order);
    std::fill_n(a, order + 1, 0.0);
    a[0] = 1;
    if (!reflections) return -1;

    for (int m = 1; m <= order; ++m) stepUp(a, a, m, (*reflections)[m - 1]);
    return 0;
}

int burgAllOrders(const double* x, int n, double* const* rows, int order) {
    const auto reflections = burgReflections(x, n, order);
    // `stepUp` fills just columns 0 .. m of row m, so the zeros beyond them have to be laid down
    // first.
    for (int m = 0; m <= order; ++m) std::fill_n(rows[m], order + 1, 0.0);
    rows[0][0] = rows[1][0] = 1;
    if (!reflections) return -1;

    for (int m = 1; m <= order; ++m) stepUp(rows[m - 1], rows[m], m, (*reflections)[m - 1]);
    std::copy_n(rows[order], order + 1, rows[0]);
    return 0;
}

}  // namespace tavrin
