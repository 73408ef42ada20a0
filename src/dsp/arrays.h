#pragma once

// Owning arrays of one, two and three dimensions. They are zeroed when built or resized, carry
// nothing over a resize, check no index, and cannot be copied.
//
// An array whose storage could not be allocated reports the sizes that were asked for and a null
// `data()`. It may still be filled, resized and destroyed.

#include <algorithm>

#include "dsp/row_pointers.h"

namespace tavrin {

template <class T>
class Array1D {
public:
    explicit Array1D(int n) { resize(n); }
    Array1D() = default;
    Array1D(const Array1D&) = delete;
    Array1D& operator=(const Array1D&) = delete;

    void resize(int n) {
        buffer.reset();  // first, so that the old and the new are never held at once
        length = n;
        buffer = tryAllocate<T>(n);
    }

    T* data() { return buffer.get(); }
    const T* data() const { return buffer.get(); }
    T& at(int i) { return buffer[i]; }
    int size() const { return length; }

    void fill(T value) {
        if (buffer) std::fill_n(buffer.get(), length, value);
    }

private:
    HeapArray<T> buffer;
    int length = 0;
};

/// As a signal, a row is a channel, and `data()` is the list of channel pointers.
template <class T>
class Array2D {
public:
    Array2D(int rows, int cols) { resize(rows, cols); }
    Array2D() = default;
    ~Array2D() { free2D(rowTable, numRows); }
    Array2D(const Array2D&) = delete;
    Array2D& operator=(const Array2D&) = delete;

    int getRows() const { return numRows; }
    int getCols() const { return numCols; }

    void resize(int rows, int cols) {
        free2D(rowTable, numRows);
        numRows = rows;
        numCols = cols;
        alloc2D(rowTable, rows, cols);
    }

    T** data() { return rowTable; }
    const T* const* data() const { return rowTable; }
    T*& row(int i) { return rowTable[i]; }

    void fill(T value) {
        for (int r = 0; rowTable && r < numRows; ++r) std::fill_n(rowTable[r], numCols, value);
    }

    /// Element (r, c) is rowTable[r][c]. The table and its rows stay the array's to release.
    T** rowTable = nullptr;

private:
    int numRows = 0;
    int numCols = 0;
};

template <class T>
class Array3D {
public:
    Array3D(int d1, int d2, int d3) { resize(d1, d2, d3); }
    Array3D() = default;
    ~Array3D() { free3D(planes, dim1, dim2); }
    Array3D(const Array3D&) = delete;
    Array3D& operator=(const Array3D&) = delete;

    int getDim1() const { return dim1; }
    int getDim2() const { return dim2; }
    int getDim3() const { return dim3; }

    void resize(int d1, int d2, int d3) {
        free3D(planes, dim1, dim2);
        dim1 = d1;
        dim2 = d2;
        dim3 = d3;
        alloc3D(planes, d1, d2, d3);
    }

    T*** data() { return planes; }
    const T* const* const* data() const { return planes; }

    /// Element (i, j, k) is planes[i][j][k]. The tables and rows stay the array's to release.
    T*** planes = nullptr;

private:
    int dim1 = 0;
    int dim2 = 0;
    int dim3 = 0;
};

}  // namespace tavrin
