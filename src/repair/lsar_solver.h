#pragma once

#include "platform/allocation.h"

namespace tavrin {

/// Least-squares autoregressive interpolation: chooses the samples of a gap so that the summed
/// squared error of every prediction that involves one of them is smallest.
///
/// In each operation `a` is a prediction polynomial a[0 .. order], and `known` holds the `order`
/// samples before the gap followed by the `order` samples after it, in time order. The estimate is
/// written over its first `length` elements, after a failure too: then it is zeros, part of a
/// solution or the previous one, and of no use.
///
/// The caller keeps order ≤ maxOrder and length ≤ maxLength. A solve costs O(order² + length²) and
/// allocates nothing.
class LsarSolver {
public:
    static constexpr int solved = 0;
    static constexpr int tooShort = -1;  ///< a gap of one sample or none
    static constexpr int singular = -2;  ///< the equations have no usable solution

    LsarSolver(int maxOrder, int maxLength);

    /// False when the work arrays could not be allocated; then nothing else may be called.
    bool isValid() const;

    /// Forgets the previous solution.
    void reset();

    /// Returns one of the statuses above.
    int solve(float* known, const double* a, int order, int length);

    /// Trusts only the first `limit` samples after the gap, and takes the others for zero.
    /// Reports a failure on standard output.
    void solveLimited(float* known, const double* a, int order, int length, int limit);

    /// The same for the last `limit` samples before the gap. Needs length ≤ 2·maxOrder.
    void solveLimitedReversed(float* known, const double* a, int order, int length, int limit);

    /// The status of the latest of these three operations.
    int lastStatus() const { return status; }

private:
    void estimate(float* known, const double* a, int order, int length, int trustedAfter);
    void buildRightHandSide(const float* known, int order, int length, int trustedAfter);
    int solveToeplitz(int order, int length);

    int maxOrder;
    int maxLength;
    HeapArray<double> coefficientAutocorrelation;
    HeapArray<double> rightHandSide;
    HeapArray<double> solution;
    HeapArray<double> toeplitzRow;
    HeapArray<double> levinsonVector;
    HeapArray<float> reversedSamples;
    int status = solved;
};

}  // namespace tavrin
