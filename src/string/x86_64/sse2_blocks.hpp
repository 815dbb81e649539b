// SPDX-License-Identifier: MIT
// The 16-byte blocks of SSE2, which every x86-64 CPU has: the block type of
// the SSE2 versions, and of the vector code of functions that are not
// versioned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

#include <libwchar.h>

namespace zq {
namespace {

struct sse2_blocks {
    using vec = __m128i;
    static constexpr size_t bytes = 16;
    static constexpr unsigned mask_bits = 1; // movemask: a bit for each byte
    static vec load(const void *p) { return _mm_load_si128(static_cast<const vec *>(p)); }
    static vec loadu(const void *p) { return _mm_loadu_si128(static_cast<const vec *>(p)); }
    static vec zero() { return _mm_setzero_si128(); }
    static vec splat(zq_wint c) { return _mm_set1_epi16(static_cast<short>(c)); }
    static vec equal(vec a, vec b) { return _mm_cmpeq_epi16(a, b); }
    static vec either(vec a, vec b) { return _mm_or_si128(a, b); }
    static vec both(vec a, vec b) { return _mm_and_si128(a, b); }
    static vec exclusive(vec a, vec b) { return _mm_xor_si128(a, b); }
    static void store(void *p, vec v) { _mm_store_si128(static_cast<vec *>(p), v); }
    static void storeu(void *p, vec v) { _mm_storeu_si128(static_cast<vec *>(p), v); }
    // The lanes of A to Z and a to z: v | 0x20 - 'a' is at most 25 exactly
    // there, and, moved by 0x8000, below 0x8000 + 26 as a signed number.
    static vec letter(vec v) {
        const vec d = _mm_add_epi16(either(v, splat(0x20)), splat(0x8000 - 'a'));
        return _mm_cmpgt_epi16(splat(0x8000 + 26), d);
    }
    static uint64_t mask(vec v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
};

} // namespace
} // namespace zq
