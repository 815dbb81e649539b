// SPDX-License-Identifier: MIT
// The x86-64 part of the registry: SSE2, which every x86-64 CPU has, and,
// where the exports are chosen at load, AVX2.
#pragma once

#include "string/x86_64/sse2_blocks.hpp"

namespace zq {

// What a version needs of the CPU and the system, in the order of the
// levels that vector_level() reports.
enum class feature { none, sse2, avx2 };

// No 32-byte register without AVX: a 32-byte vector would be moved through
// a realigned stack frame, so 32 bytes move as two blocks.
using short_moves = memory_moves;

// The blocks of the vector code that every CPU of the architecture runs,
// for the functions that are not versioned.
using base_blocks = sse2_blocks;

namespace sse2 {
ZQ_VERSIONED(ZQ_DECLARE, )
}

#if ZQ_IFUNC
namespace avx2 {
ZQ_VERSIONED(ZQ_DECLARE, )
}

// The version level this process runs (cpu.hpp). Asks the CPU itself, so it
// works in an ifunc resolver, before any relocation.
int vector_level();

inline bool runs(feature f) {
    return static_cast<int>(f) <= vector_level();
}

#define ZQ_ARCH_VERSIONS ZQ_VERSION(avx2, feature::avx2), ZQ_VERSION(sse2, feature::sse2),
#else
// Chosen at compile time: SSE2 is part of x86-64.
constexpr bool runs(feature f) {
    return f != feature::avx2;
}

#define ZQ_ARCH_VERSIONS ZQ_VERSION(sse2, feature::sse2),
#endif

} // namespace zq
