/*
 * Picks the vector units that the processor can run, and flushes denormals through MXCSR, which
 * belongs to the calling thread.
 */
#include <pmmintrin.h>

#include "platform/denormals.h"
#include "platform/vector_unit.h"

namespace tavrin {

extern const VectorUnit sse2Unit;
extern const VectorUnit avx2Unit;

std::span<const VectorUnit* const> availableVectorUnits() {
    static constexpr const VectorUnit* units[] = {&portableUnit, &sse2Unit, &avx2Unit};
    __builtin_cpu_init();
    const bool hasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    // The cut works only while AVX2 comes last.
    return std::span(units).first(hasAvx2 ? 3 : 2);
}

FlushDenormals::FlushDenormals() : callerMode(_mm_getcsr()) {
    // The caller's rounding and exception bits stay as they were.
    _mm_setcsr(callerMode | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
}

FlushDenormals::~FlushDenormals() {
    _mm_setcsr(callerMode);
}

}  // namespace tavrin
