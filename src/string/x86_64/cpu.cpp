// SPDX-License-Identifier: MIT
// The version level of this process, for the ifunc resolvers.
#include "string/versions.hpp"

#if ZQ_IFUNC
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "string/x86_64/cpu.hpp"

// 0, the plain loops, under valgrind, whose checker would report the reads
// past a terminator within its block.
int zq::vector_level() {
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) return 0;
#endif
    return x86::level_of(x86::this_cpu{});
}
#endif
