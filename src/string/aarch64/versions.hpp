// SPDX-License-Identifier: MIT
// The aarch64 part of the registry: Advanced SIMD (NEON) is part of the base
// architecture, so its versions are chosen at compile time, on ELF and
// Mach-O alike.
#pragma once

namespace zq {

enum class feature { none, neon };

constexpr bool runs(feature) {
    return true;
}

namespace neon {
ZQ_VERSIONED(ZQ_DECLARE, )
}

// A 32-byte vector moves as two registers at once (ld1, st1).
constexpr bool paired_moves = true;

#define ZQ_ARCH_VERSIONS ZQ_VERSION(neon, feature::neon),

} // namespace zq
