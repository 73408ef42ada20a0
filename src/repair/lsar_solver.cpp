#include "repair/lsar_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "repair/correlation.h"
#include "repair/linear_prediction.h"

// With g the autocorrelation of the prediction polynomial, the error is smallest where
//
//     Σ g[|t - u|]·x[u] = 0   for every sample t of the gap,
//
// summed over all samples u. Moving the known ones to the right leaves a symmetric Toeplitz system.

namespace tavrin {
namespace {

constexpr double smallestPivot = 1e-10;

}  // namespace

LsarSolver::LsarSolver(int maxOrder, int maxLength)
    : maxOrder(maxOrder),
      maxLength(maxLength),
      coefficientAutocorrelation(tryAllocate<double>(maxOrder + 1LL)),
      rightHandSide(tryAllocate<double>(maxLength)),
      solution(tryAllocate<double>(maxLength)),
      toeplitzRow(tryAllocate<double>(maxLength)),
      levinsonVector(tryAllocate<double>(maxLength)),
      reversedSamples(tryAllocate<float>(2LL * maxOrder)) {}

bool LsarSolver::isValid() const {
    return coefficientAutocorrelation && rightHandSide && solution && toeplitzRow &&
           levinsonVector && reversedSamples;
}

void LsarSolver::reset() {
    std::fill_n(coefficientAutocorrelation.get(), maxOrder + 1, 0.0);
    for (const auto* array : {&rightHandSide, &solution, &toeplitzRow, &levinsonVector}) {
        std::fill_n(array->get(), maxLength, 0.0);
    }
    std::fill_n(reversedSamples.get(), 2 * maxOrder, 0.0F);
    status = solved;
}

int LsarSolver::solve(float* known, const double* a, int order, int length) {
    estimate(known, a, order, length, order);
    return status;
}

void LsarSolver::solveLimited(float* known, const double* a, int order, int length, int limit) {
    estimate(known, a, order, length, std::min(limit, order));
    if (status != solved) std::printf(" error in lsar: %d\n", status);
}

// g is symmetric, so the same model describes the signal played backwards.
void LsarSolver::solveLimitedReversed(float* known, const double* a, int order, int length,
                                      int limit) {
    float* reversed = reversedSamples.get();
    const int trustedBefore = std::clamp(limit, 0, order);
    std::reverse_copy(known + order - trustedBefore, known + 2 * order, reversed);
    solveLimited(reversed, a, order, length, trustedBefore);
    std::reverse_copy(reversed, reversed + std::max(length, 0), known);
}

void LsarSolver::estimate(float* known, const double* a, int order, int length, int trustedAfter) {
    if (length <= 1) {
        status = tooShort;
    } else {
        autoCorrelation(a, order + 1, coefficientAutocorrelation.get(), order);
        buildRightHandSide(known, order, length, trustedAfter);
        status = solveToeplitz(order, length);
    }
    for (int t = 0; t < length; ++t) known[t] = static_cast<float>(solution[t]);
}

// Each known sample acts on the samples of the gap within `order` steps of it.
void LsarSolver::buildRightHandSide(const float* known, int order, int length, int trustedAfter) {
    const double* g = coefficientAutocorrelation.get();
    double* b = rightHandSide.get();
    std::fill_n(b, length, 0.0);

    for (int j = 0; j < order; ++j) {
        const double sample = known[j];
        const int reach = std::min(j + 1, length);
        for (int t = 0; t < reach; ++t) b[t] -= sample * g[order - j + t];
    }
    for (int i = 0; i < trustedAfter; ++i) {
        const double sample = known[order + i];
        const int outOfReach = std::max(length + i - order, 0);
        for (int t = outOfReach; t < length; ++t) b[t] -= sample * g[length + i - t];
    }
}

// Levinson's recursion, on the system scaled to a diagonal of 1. Step m extends the solution from
// m equations to m + 1 by a multiple of the reversed predictor of order m, which leaves the first m
// equations undisturbed.
int LsarSolver::solveToeplitz(int order, int length) {
    const double* g = coefficientAutocorrelation.get();
    if (std::abs(g[0]) < smallestPivot) return singular;

    const double scale = 1 / g[0];
    double* row = toeplitzRow.get();
    for (int i = 0; i < length; ++i) row[i] = i <= order ? g[i] * scale : 0.0;

    double* x = solution.get();
    double* predictor = levinsonVector.get();
    std::fill_n(x, length, 0.0);
    x[0] = rightHandSide[0] * scale;
    predictor[0] = 1;
    double pivot = 1;

    for (int m = 1; m < length; ++m) {
        double predictorMiss = 0;
        double solutionMiss = rightHandSide[m] * scale;
        for (int j = 0; j < m; ++j) {
            predictorMiss += predictor[j] * row[m - j];
            solutionMiss -= x[j] * row[m - j];
        }

        const double reflection = -predictorMiss / pivot;
        stepUp(predictor, predictor, m, reflection);
        pivot += reflection * predictorMiss;
        if (std::abs(pivot) < smallestPivot) return singular;

        const double step = solutionMiss / pivot;
        for (int j = 0; j <= m; ++j) x[j] += step * predictor[m - j];
    }
    return solved;
}

}  // namespace tavrin
