#include "platform/dither.h"

#include <windows.h>

namespace tavrin {
namespace {

// This compiler's `thread_local` allocates and locks on a thread's first use, and ends the process
// when it cannot. The state fits into a slot of the system's own, which starts as zero in every
// thread and therefore holds the distance from the first state.
struct ThreadSlot {
    ~ThreadSlot() { TlsFree(index); }
    const DWORD index = TlsAlloc();
};

// Ready before the static objects of whoever links us.
[[gnu::init_priority(101)]] const ThreadSlot advance;

}  // namespace

std::uint32_t Dither::loadThreadState() {
    return firstState + PtrToUlong(TlsGetValue(advance.index));
}

void Dither::storeThreadState(std::uint32_t state) {
    TlsSetValue(advance.index, ULongToPtr(state - firstState));
}

}  // namespace tavrin
