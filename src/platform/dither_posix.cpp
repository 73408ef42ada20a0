#include "platform/dither.h"

namespace tavrin {
namespace {

// Under the default model, a library loaded at run time has each thread's copy allocated on its
// first use, which may well be on an audio thread.
[[gnu::tls_model("initial-exec")]] thread_local std::uint32_t advance = 0;

}  // namespace

std::uint32_t Dither::loadThreadState() {
    return firstState + advance;
}

void Dither::storeThreadState(std::uint32_t state) {
    advance = state - firstState;
}

}  // namespace tavrin
