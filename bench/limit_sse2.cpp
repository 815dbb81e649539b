// SPDX-License-Identifier: MIT
// The limit loops in 16-byte vectors (SSE2); compiled for SSE2 and called only
// where the CPU runs it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "limit_kernels.hpp"

namespace bench {
namespace {

struct vectors {
    static constexpr size_t bytes = 16;
    static __m128i load(const char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static void store(char *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
    static __m128i either(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
    static __m128i splat() { return _mm_set1_epi32(0x780078); }
};

} // namespace

kernels sse2_kernels() {
    return over<vectors>::table("SSE2");
}

} // namespace bench
#endif
