#pragma once

// Dumps one vector or matrix as the single variable of a Level 4 MAT file, which numerical tools
// can read. Elements are written as they lie in memory.
//
// Every form returns 0 when the file is complete or the user cancelled. It returns -1 for a
// negative size, data of 2 GiB or more, a null pointer, no memory for the one copy of a matrix, or
// a file that could not be created, written or closed; part of that file may then remain.

#include <cstdint>

#include "platform/element_types.h"

namespace tavrin {

template <class T>
concept MatElement = OneOf<T, float, double, std::int32_t, std::int16_t, std::uint16_t>;

/// Saves n elements as a column, in a file that the user chooses.
template <MatElement T>
int saveMat(const T* data, int n, const char* variableName);

/// Saves a row-pointer matrix in a file that the user chooses. Note that the columns come first.
template <MatElement T>
int saveMat(const T* const* matrix, int columns, int rows, const char* variableName);

/// Saves n floats as a row, in the named file. For an empty name the user chooses.
int saveMat(const float* data, int n, const char* variableName, const char* fileName);

/// Saves a matrix of floats in the named file. For an empty name the user chooses.
int saveMat(const float* const* matrix, int columns, int rows, const char* variableName,
            const char* fileName);

}  // namespace tavrin
