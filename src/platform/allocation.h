#pragma once

// Allocation that reports failure as a null pointer. A 32-bit host can run out of address space,
// and a plug-in must survive that.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tavrin {

template <class T>
using HeapArray = std::unique_ptr<T[]>;

/// What freshly allocated elements hold.
enum class Contents { zeroed, uninitialised };

/// An array of `count` elements, or null when it cannot be had, as for a negative count.
/// A count of 0 gives a valid pointer.
template <class T>
HeapArray<T> tryAllocate(std::int64_t count, Contents contents = Contents::zeroed) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the elements may well be pointers
    constexpr auto largestCount = static_cast<std::int64_t>(PTRDIFF_MAX / sizeof(T));
    if (count < 0 || count > largestCount) return nullptr;
    const auto size = static_cast<std::size_t>(count);
    return HeapArray<T>(contents == Contents::zeroed ? new (std::nothrow) T[size]()
                                                     : new (std::nothrow) T[size]);
}

/// Releases a table from `tryAllocateRows`: its rows, then itself. A null table is left alone.
template <class T>
void releaseRows(T** table, int rows) {
    if (!table) return;
    for (int r = 0; r < rows; ++r) delete[] table[r];
    delete[] table;
}

/// A table of pointers to `rows` separate blocks of `cols` elements. When any of them cannot be
/// had the result is null and nothing stays allocated.
template <class T>
T** tryAllocateRows(int rows, int cols, Contents contents = Contents::zeroed) {
    T** table = tryAllocate<T*>(rows).release();
    for (int r = 0; table && r < rows; ++r) {
        table[r] = tryAllocate<T>(cols, contents).release();
        if (!table[r]) {
            releaseRows(table, r);
            return nullptr;
        }
    }
    return table;
}

}  // namespace tavrin
