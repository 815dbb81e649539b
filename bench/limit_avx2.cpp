// SPDX-License-Identifier: MIT
// The limit loops in 32-byte vectors (AVX2); compiled for AVX2 and called only
// where the CPU runs it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "limit_kernels.hpp"

namespace bench {
namespace {

struct vectors {
    static constexpr size_t bytes = 32;
    static __m256i load(const char *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    static void store(char *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }
    static __m256i either(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
    static __m256i splat() { return _mm256_set1_epi32(0x780078); }
};

} // namespace

kernels avx2_kernels() {
    return over<vectors>::table("AVX2");
}

} // namespace bench
#endif
