/*
 * Compiles the shared kernels for packs of 8 floats or 4 doubles, adding float products with a
 * single rounding.
 */
#include <immintrin.h>

#include "platform/kernel_templates.h"

namespace tavrin {
namespace {

struct Avx2 {
    template <class T>
    static constexpr int lanes = sizeof(__m256) / sizeof(T);

    static __m256 addExactProduct(__m256 sum, __m256 a, __m256 b) {
        return _mm256_fmadd_ps(a, b, sum);
    }
};

}  // namespace

extern constinit const VectorUnit avx2Unit = describeUnit<Avx2>("AVX2");

}  // namespace tavrin
