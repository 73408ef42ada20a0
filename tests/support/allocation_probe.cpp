/*
 * Counts heap requests on behalf of the living probe, which the constructor publishes in `active`
 * and the destructor clears. The `new` and `delete` operators funnel into the malloc and free
 * wrappers, so a request is counted, or refused, before the real allocator sees it. With no probe
 * alive the wrappers only forward.
 */
#include "support/allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {
tavrin::test::AllocationProbe* active = nullptr;
}

namespace tavrin::test {

AllocationProbe::AllocationProbe(int failing) : failing(failing) {
    active = this;
}

AllocationProbe::~AllocationProbe() {
    active = nullptr;
}

}  // namespace tavrin::test

// The linker's --wrap sends every call of malloc and free here.
extern "C" {
void* __real_malloc(std::size_t size);
void __real_free(void* block);

void* __wrap_malloc(std::size_t size) {
    if (active) {
        // A refused request still raises `requests`, but not `outstanding` or `bytes`. With
        // `failing` at 1, the first request succeeds, the second gets null and later ones succeed
        // again.
        if (active->requests++ == active->failing) return nullptr;
        ++active->outstanding;
        active->bytes += size;
    }
    return __real_malloc(size);
}

void __wrap_free(void* block) {
    if (active && block) --active->outstanding;
    __real_free(block);
}
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // malloc may answer a size of 0 with null, which the throwing form would take for failure and
    // abort.
    return __wrap_malloc(size > 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size) {
    void* block = operator new(size, std::nothrow);
    if (!block) std::abort();
    return block;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    __wrap_free(block);
}
void operator delete[](void* block) noexcept {
    __wrap_free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    __wrap_free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    __wrap_free(block);
}
