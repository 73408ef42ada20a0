#pragma once

namespace tavrin {

/// R = A·B for row-pointer matrices, A being rowsA × colsA and B rowsB × colsB. A flag of 1 takes
/// that operand transposed, 0 takes it as it is, and any other value writes nothing. The inner
/// dimension is B's; when it is 0 nothing is written. R is neither A nor B.
///
/// A column vector is held as row 0 of its table, in these cases (the first that applies counts):
///
///     flags   case        held in row 0
///     0 0     rowsB = 1   A
///     0 0     colsB = 1   B and R
///     1 0     colsA = 1   A
///     1 0     colsB = 1   B and R
///     0 1     colsB = 1   A
///     1 1     colsA = 1   A
///     1 1     colsB = 1   R, and B is the single element B[0][0]
///
/// Each sum is rounded to a float after every term.
void matrixProduct(const float* const* a, const float* const* b, float* const* r, int rowsA,
                   int colsA, int rowsB, int colsB, int transposeA, int transposeB);

}  // namespace tavrin
