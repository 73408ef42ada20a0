#pragma once

// Zeroed storage behind tables of pointers, indexed table[r][c] and table[i][j][k]. Every row is a
// block of its own: never treat the whole as contiguous.
//
// When any block cannot be had, the table is null and nothing stays allocated. Sizes of 0 give
// valid tables. Allocating does not release what the pointer held before; releasing takes the
// sizes that were allocated, and leaves a null table alone.

#include "platform/allocation.h"

namespace tavrin {

template <class T>
void alloc2D(T**& table, int rows, int cols) {
    table = tryAllocateRows<T>(rows, cols);
}

template <class T>
void free2D(T** table, int rows) {
    releaseRows(table, rows);
}

template <class T>
void free3D(T*** table, int d1, int d2) {
    if (!table) return;
    for (int i = 0; i < d1; ++i) free2D(table[i], d2);
    delete[] table;
}

template <class T>
void alloc3D(T***& table, int d1, int d2, int d3) {
    table = tryAllocate<T**>(d1).release();
    for (int i = 0; table && i < d1; ++i) {
        alloc2D(table[i], d2, d3);
        if (!table[i]) {
            free3D(table, i, d2);
            table = nullptr;
        }
    }
}

}  // namespace tavrin
