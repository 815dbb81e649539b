// SPDX-License-Identifier: MIT
// The versions in 32-byte blocks: AVX2, compiled with -mavx2 and reached only
// through the ifunc resolvers once the CPU has been seen to run it.
#include "string/versions.hpp"

#if ZQ_IFUNC
#include <immintrin.h>

#include "string/vector/define.hpp"

namespace {

struct avx2_blocks {
    using vec = __m256i;
    static constexpr size_t bytes = 32;
    static constexpr unsigned mask_bits = 1; // movemask: a bit for each byte
    // The blocks for reads of what was just written: a load into a general
    // register that overlaps a store not yet in the cache waits less for it
    // than a load into a vector register (measured on an AMD EPYC).
    using narrow = zq::word_blocks;
    static vec load(const void *p) { return _mm256_load_si256(static_cast<const vec *>(p)); }
    static vec loadu(const void *p) { return _mm256_loadu_si256(static_cast<const vec *>(p)); }
    static vec zero() { return _mm256_setzero_si256(); }
    static vec splat(zq_wint c) { return _mm256_set1_epi16(static_cast<short>(c)); }
    static vec equal(vec a, vec b) { return _mm256_cmpeq_epi16(a, b); }
    static vec either(vec a, vec b) { return _mm256_or_si256(a, b); }
    static vec both(vec a, vec b) { return _mm256_and_si256(a, b); }
    static vec exclusive(vec a, vec b) { return _mm256_xor_si256(a, b); }
    static void store(void *p, vec v) { _mm256_store_si256(static_cast<vec *>(p), v); }
    static void storeu(void *p, vec v) { _mm256_storeu_si256(static_cast<vec *>(p), v); }
    // The lanes of A to Z and a to z: v | 0x20 - 'a' is at most 25 exactly
    // there, and, moved by 0x8000, below 0x8000 + 26 as a signed number.
    static vec letter(vec v) {
        const vec d = _mm256_add_epi16(either(v, splat(0x20)), splat(0x8000 - 'a'));
        return _mm256_cmpgt_epi16(splat(0x8000 + 26), d);
    }
    static uint64_t mask(vec v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
};

} // namespace

ZQ_DEFINE_VERSION(avx2, avx2_blocks);

#endif
