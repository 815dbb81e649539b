// SPDX-License-Identifier: MIT
// The versions in 16-byte blocks: SSE2, which every x86-64 CPU has.
#include "string/versions.hpp"

#if ZQ_VECTOR
#include "string/vector/define.hpp"

ZQ_DEFINE_VERSION(sse2, zq::sse2_blocks);

#endif
