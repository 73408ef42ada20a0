#pragma once

// Row-pointer matrices that carry no sizes: every call takes the counts that the matrix was made
// with. Each row is a block of its own.

#include <algorithm>

#include "platform/allocation.h"
#include "platform/element_types.h"
#include "platform/preconditions.h"

namespace tavrin {

template <class T>
concept MatrixElement = OneOf<T, double, float, std::int32_t>;

/// A matrix whose elements are not initialised, or null when memory ran out. The first argument
/// only selects the type: it is neither read nor released.
template <MatrixElement T>
T** newMatrix(T** /*current*/, int rows, int cols) {
    return tryAllocateRows<T>(rows, cols, Contents::uninitialised);
}

template <MatrixElement T>
void clearMatrix(T** m, int rows, int cols) {
    for (int r = 0; r < rows; ++r) std::fill_n(m[r], cols, T{});
}

template <MatrixElement T>
void deleteMatrix(T** m, int rows) {
    releaseRows(m, rows);
}

/// Owns such a matrix, which starts as zeros. No memory for it ends the process with status 1.
template <MatrixElement T>
class PlainMatrix {
public:
    PlainMatrix(int rows, int cols) : rows(rows), cols(cols) {
        table = newMatrix(table, rows, cols);
        require(table != nullptr);
        clear();
    }
    ~PlainMatrix() { deleteMatrix(table, rows); }
    PlainMatrix(const PlainMatrix&) = delete;
    PlainMatrix& operator=(const PlainMatrix&) = delete;

    void clear() { clearMatrix(table, rows, cols); }
    T* operator[](int row) { return table[row]; }
    T** data() { return table; }

private:
    int rows;
    int cols;
    T** table = nullptr;
};

}  // namespace tavrin
