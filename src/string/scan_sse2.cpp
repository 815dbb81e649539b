// SPDX-License-Identifier: MIT
// The string scans in 16-byte blocks: SSE2, which every x86-64 CPU has.
#include "string/scan.hpp"

#if ZQ_VECTOR
#include <emmintrin.h>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "string/scan_vector.hpp"

namespace {

struct sse2_blocks {
    using vec = __m128i;
    static constexpr size_t bytes = 16;
    static vec load(const void *p) { return _mm_load_si128(static_cast<const vec *>(p)); }
    static vec loadu(const void *p) { return _mm_loadu_si128(static_cast<const vec *>(p)); }
    static vec zero() { return _mm_setzero_si128(); }
    static vec splat(zq_wint c) { return _mm_set1_epi16(static_cast<short>(c)); }
    static vec equal(vec a, vec b) { return _mm_cmpeq_epi16(a, b); }
    static vec either(vec a, vec b) { return _mm_or_si128(a, b); }
    static vec both(vec a, vec b) { return _mm_and_si128(a, b); }
    static void store(void *p, vec v) { _mm_store_si128(static_cast<vec *>(p), v); }
    static void storeu(void *p, vec v) { _mm_storeu_si128(static_cast<vec *>(p), v); }
    static vec exclusive(vec a, vec b) { return _mm_xor_si128(a, b); }
    // The lanes of A to Z and a to z: v | 0x20 - 'a' is at most 25 exactly there.
    static vec letter(vec v) {
        const vec d = _mm_sub_epi16(either(v, splat(0x20)), splat('a'));
        return equal(_mm_subs_epu16(d, splat(25)), zero());
    }
    static uint32_t mask(vec v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
};

} // namespace

ZQ_DEFINE_SCANS(sse2, sse2_blocks)

int zq::vector_level() {
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) return 0;
#endif
    unsigned a, b, c, d;
    __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(0), "c"(0));
    if (a < 7) return 1;
    __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(1), "c"(0));
    const unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((c & (osxsave | avx)) != (osxsave | avx)) return 1;
    unsigned xcr0, high;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    if ((xcr0 & 6) != 6) return 1; // the system saves the XMM and YMM registers
    __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(7), "c"(0));
    return b >> 5 & 1 ? 2 : 1;
}

#endif
