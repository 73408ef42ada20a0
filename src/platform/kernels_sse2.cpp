#include <emmintrin.h>

#include "platform/kernel_templates.h"

namespace tavrin {
namespace {

struct Sse2 {
    template <class T>
    static constexpr int lanes = sizeof(__m128) / sizeof(T);

    // This unit cannot fuse, but the product of two floats is exact in double precision.
    static __m128 addExactProduct(__m128 sum, __m128 a, __m128 b) {
        const auto lowHalf = [](__m128 s, __m128 x, __m128 y) {
            return _mm_cvtpd_ps(_mm_cvtps_pd(s) + _mm_cvtps_pd(x) * _mm_cvtps_pd(y));
        };
        const auto high = [](__m128 x) { return _mm_movehl_ps(x, x); };
        return _mm_movelh_ps(lowHalf(sum, a, b), lowHalf(high(sum), high(a), high(b)));
    }
};

}  // namespace

extern constinit const VectorUnit sse2Unit = describeUnit<Sse2>("SSE2");

}  // namespace tavrin
