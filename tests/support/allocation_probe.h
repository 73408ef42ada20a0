#pragma once

#include <cstddef>

namespace tavrin::test {

/// Watches the heap while it lives: `new`, and `malloc` from anything that is linked statically.
/// For one thread and one probe at a time.
struct AllocationProbe {
    /// Makes the request of that number fail, counting from 0.
    explicit AllocationProbe(int failing = -1);
    ~AllocationProbe();

    bool injectedFailure() const { return failing >= 0 && requests > failing; }

    const int failing;
    int requests = 0;
    int outstanding = 0;
    std::size_t bytes = 0;
};

/// The number of allocations that `action` makes.
template <class Action>
int allocationsOf(Action action) {
    const AllocationProbe probe;
    action();
    return probe.requests;
}

}  // namespace tavrin::test
