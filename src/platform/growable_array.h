#pragma once

#include <algorithm>

#include "platform/allocation.h"

namespace tavrin {

/// A sequence that reports it when there is no memory to grow, where `std::vector` would end a
/// process that is built without exceptions. For code that an export can reach.
template <class T>
class GrowableArray {
public:
    /// Makes room for one more element, and returns whether there is room.
    [[nodiscard]] bool reserveOneMore() {
        if (count < capacity) return true;
        const int larger = 2 * capacity + 4;
        HeapArray<T> moved = tryAllocate<T>(larger);
        if (!moved) return false;
        std::move(begin(), end(), moved.get());
        elements = std::move(moved);
        capacity = larger;
        return true;
    }

    /// Needs the room that `reserveOneMore` makes.
    void append(T value) { elements[count++] = std::move(value); }

    /// Lets go of the elements' values, first to last.
    void clear() {
        for (T& element : *this) element = T{};
        count = 0;
    }

    /// Element i ≥ 0, or null when there are not that many.
    const T* find(int i) const { return i < count ? &elements[i] : nullptr; }

    T* begin() { return elements.get(); }
    T* end() { return elements.get() + count; }

private:
    HeapArray<T> elements;
    int count = 0;
    int capacity = 0;
};

}  // namespace tavrin
