// SPDX-License-Identifier: MIT
// The aarch64 part of the registry: Advanced SIMD (NEON) is part of the base
// architecture, so its versions are chosen at compile time, on ELF and
// Mach-O alike.
#pragma once

#include <arm_neon.h>

#include "string/aarch64/neon_blocks.hpp"

namespace zq {

enum class feature { none, neon };

constexpr bool runs(feature) {
    return true;
}

namespace neon {
ZQ_VERSIONED(ZQ_DECLARE, )
}

// 16 bytes by NEON's own load and store, which take an address plus a
// register: by memcpy the compiler would move them through a pair of
// general registers, whose loads need their addresses made first. A 32-byte
// vector moves as two registers at once (ld1, st1).
struct short_moves {
    using block = uint16x8_t;
    static constexpr bool pairs = true;
    static void load(block &v, const zq_wchar *p) {
        v = vld1q_u16(reinterpret_cast<const uint16_t *>(p));
    }
    static void store(zq_wchar *p, const block &v) { vst1q_u16(reinterpret_cast<uint16_t *>(p), v); }
};

// The blocks of the vector code that every CPU of the architecture runs,
// for the functions that are not versioned.
using base_blocks = neon_blocks;

#define ZQ_ARCH_VERSIONS ZQ_VERSION(neon, feature::neon),

} // namespace zq
