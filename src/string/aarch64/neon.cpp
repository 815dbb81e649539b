// SPDX-License-Identifier: MIT
// The versions in 16-byte blocks: Advanced SIMD (NEON), part of every
// aarch64 CPU.
#include "string/versions.hpp"

#if ZQ_VECTOR
#include "string/vector/define.hpp"

ZQ_DEFINE_VERSION(neon, zq::neon_blocks);

#endif
