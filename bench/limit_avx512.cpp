// SPDX-License-Identifier: MIT
// The limit loops in 64-byte vectors (AVX-512); compiled for AVX-512 and called only
// where the CPU runs it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "limit_kernels.hpp"

namespace bench {
namespace {

struct vectors {
    static constexpr size_t bytes = 64;
    static __m512i load(const char *p) { return _mm512_loadu_si512(reinterpret_cast<const __m512i *>(p)); }
    static void store(char *p, __m512i v) { _mm512_storeu_si512(reinterpret_cast<__m512i *>(p), v); }
    static __m512i either(__m512i a, __m512i b) { return _mm512_or_si512(a, b); }
    static __m512i splat() { return _mm512_set1_epi32(0x780078); }
};

} // namespace

kernels avx512_kernels() {
    return over<vectors>::table("AVX-512");
}

} // namespace bench
#endif
