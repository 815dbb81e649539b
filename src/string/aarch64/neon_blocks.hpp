// SPDX-License-Identifier: MIT
// The 16-byte blocks of Advanced SIMD (NEON), part of every aarch64 CPU: the
// block type of the NEON versions, and of the vector code of functions that
// are not versioned.
#pragma once

#include <arm_neon.h>
#include <cstddef>
#include <cstdint>

#include <libwchar.h>

namespace zq {
namespace {

struct neon_blocks {
    using vec = uint16x8_t;
    static constexpr size_t bytes = 16;
    // The mask is the block's 16-bit lanes narrowed to bytes by a shift right
    // by 4 (shrn): four bits of the mask for each byte of the block.
    static constexpr unsigned mask_bits = 4;
    static vec load(const void *p) { return vld1q_u16(static_cast<const uint16_t *>(p)); }
    static vec loadu(const void *p) { return vld1q_u16(static_cast<const uint16_t *>(p)); }
    static vec zero() { return vdupq_n_u16(0); }
    static vec splat(zq_wint c) { return vdupq_n_u16(static_cast<uint16_t>(c)); }
    static vec equal(vec a, vec b) { return vceqq_u16(a, b); }
    static vec either(vec a, vec b) { return vorrq_u16(a, b); }
    static vec both(vec a, vec b) { return vandq_u16(a, b); }
    static vec exclusive(vec a, vec b) { return veorq_u16(a, b); }
    static void store(void *p, vec v) { vst1q_u16(static_cast<uint16_t *>(p), v); }
    static void storeu(void *p, vec v) { vst1q_u16(static_cast<uint16_t *>(p), v); }
    // The lanes of A to Z and a to z: v | 0x20 - 'a' is at most 25 exactly there.
    static vec letter(vec v) {
        return vcleq_u16(vsubq_u16(either(v, splat(0x20)), splat('a')), splat(25));
    }
    static uint64_t mask(vec v) {
        return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(v, 4)), 0);
    }
    // The mask of two blocks at once: each lane narrowed to a byte (uzp1),
    // then shifted as in mask(), so two bits of the mask for each byte.
    static constexpr unsigned pair_mask_bits = 2;
    static uint64_t pair_mask(vec low, vec high) {
        const uint8x16_t narrowed = vuzp1q_u8(vreinterpretq_u8_u16(low), vreinterpretq_u8_u16(high));
        return mask(vreinterpretq_u16_u8(narrowed));
    }
};

} // namespace
} // namespace zq
