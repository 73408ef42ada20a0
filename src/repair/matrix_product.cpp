/*
 * Multiplies two row-pointer matrices with one plain triple loop, whatever the transpositions and
 * vector layouts. The entry function settles those first, by choosing which tables are reached
 * with their indices exchanged, so the loop knows nothing of flags or of vectors held in row 0.
 */
#include "repair/matrix_product.h"

namespace tavrin {
namespace {

/// A table, read as it lies or with its two indices exchanged.
template <class T>
struct View {
    T& operator()(int i, int j) const { return exchanged ? table[j][i] : table[i][j]; }

    T* const* table;
    bool exchanged;
};

void multiply(View<const float> a, View<const float> b, View<float> r, int rows, int cols,
              int inner) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            float sum = 0;
            for (int k = 0; k < inner; ++k) {
                // The product of two floats is exact in double, so rounding comes in only with the
                // addition and the return to float.
                sum = static_cast<float>(sum + double{a(i, k)} * b(k, j));
            }
            r(i, j) = sum;
        }
    }
}

bool isFlag(int value) {
    return value == 0 || value == 1;
}

}  // namespace

void matrixProduct(const float* const* a, const float* const* b, float* const* r, int rowsA,
                   int colsA, int rowsB, int colsB, int transposeA, int transposeB) {
    const int rows = transposeA ? colsA : rowsA;
    const int inner = transposeB ? colsB : rowsB;
    int cols = transposeB ? rowsB : colsB;
    if (!isFlag(transposeA) || !isFlag(transposeB) || inner <= 0) return;

    // A column that is held as a row is one more exchange of indices.
    View<const float> left{a, transposeA == 1};
    View<const float> right{b, transposeB == 1};
    View<float> result{r, false};
    // With A 3 × 1, B 1 × 2 and no flags, inner is 1 and left(i, 0) reads a[0][i]. With transposeA
    // set and colsA = 1, the two exchanges cancel.
    if ((transposeA ? colsA : inner) == 1) {
        left.exchanged = !left.exchanged;
    } else if (colsB == 1) {
        right.exchanged = true;
        result.exchanged = true;
        cols = 1;
    }
    multiply(left, right, result, rows, cols, inner);
}

}  // namespace tavrin
