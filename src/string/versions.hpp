// SPDX-License-Identifier: MIT
// The registry of the string functions that come in versions: the plain
// loops (the reference, and the only path where no vector version is built),
// then each architecture's vector versions, the best first. The exported
// names are chosen from it (exports.cpp), and the tests and the benchmark
// walk it, so a version cannot go untested or unmeasured.
#pragma once

#include <cstddef>
#include <iterator>

#include <libwchar.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZQ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define ZQ_SANITIZED 1
#endif
#endif

// The vector versions read whole aligned blocks, up to the end of the block
// that holds a terminator; sanitizers would take that for an overrun.
// LIBWCHAR_PORTABLE builds the plain loops alone, as a reference to measure.
#if (defined(__x86_64__) || defined(__aarch64__)) && !defined(ZQ_SANITIZED) &&                    \
    !defined(LIBWCHAR_PORTABLE)
#define ZQ_VECTOR 1
#else
#define ZQ_VECTOR 0
#endif

// Where the exports are chosen when the library is loaded, by ifunc: ELF on
// x86-64, unless the build asks for the choice at compile time that targets
// without ifunc make. Everywhere else the best version that the architecture
// itself guarantees is chosen at compile time.
#if ZQ_VECTOR && defined(__x86_64__) && defined(__ELF__) && !defined(LIBWCHAR_NO_IFUNC)
#define ZQ_IFUNC 1
#else
#define ZQ_IFUNC 0
#endif

// The functions that come in versions. Each version has the signature of
// the exported function of the same name.
#define ZQ_VERSIONED(X, ns)                                                                        \
    X(ns, wcslen)                                                                                  \
    X(ns, wcscpy)                                                                                  \
    X(ns, wcsncpy)                                                                                 \
    X(ns, wcscat)                                                                                  \
    X(ns, wcsncat)                                                                                 \
    X(ns, wcschr)                                                                                  \
    X(ns, wcsrchr)                                                                                 \
    X(ns, wcscmp)                                                                                  \
    X(ns, wcsncmp)                                                                                 \
    X(ns, wcsicmp)                                                                                 \
    X(ns, wcsnicmp)                                                                                \
    X(ns, wmemchr)                                                                                 \
    X(ns, wmemcmp)                                                                                 \
    X(ns, wmemset)

#define ZQ_DECLARE(ns, fn) decltype(zq_##fn) fn;
#define ZQ_FIELD(ns, fn) decltype(&zq_##fn) fn;
#define ZQ_ENTRY(ns, fn) ns::fn,
#define ZQ_VERSION(ns, needs)                                                                      \
    { #ns, needs, ZQ_VERSIONED(ZQ_ENTRY, ns) }

namespace zq {
namespace portable {
ZQ_VERSIONED(ZQ_DECLARE, )
}
} // namespace zq

namespace zq {
namespace {
// How the short copies (copy.hpp) move 16 bytes through a register where
// the architecture names nothing better: a byte vector that asks for no
// alignment, by memcpy; 32 bytes as two of them (pairs: false).
struct memory_moves {
    typedef char block __attribute__((vector_size(16), aligned(1)));
    static constexpr bool pairs = false;
    // By reference: a vector as a result or an argument has another ABI
    // where the code may not use vector registers (i686).
    static void load(block &v, const zq_wchar *p) { __builtin_memcpy(&v, p, sizeof v); }
    static void store(zq_wchar *p, const block &v) { __builtin_memcpy(p, &v, sizeof v); }
};
} // namespace
} // namespace zq

// Each architecture's part: `feature` (what a version needs of the CPU and
// the system, `none` for the plain loops), runs(feature), its versions'
// declarations and ZQ_ARCH_VERSIONS, its entries of the list below; and
// short_moves, how its short copies move 16 and 32 bytes in registers; and
// base_blocks, the block type that every CPU of the architecture runs.
#if ZQ_VECTOR && defined(__x86_64__)
#include "string/x86_64/versions.hpp"
#elif ZQ_VECTOR && defined(__aarch64__)
#include "string/aarch64/versions.hpp"
#else
namespace zq {
enum class feature { none };
constexpr bool runs(feature) {
    return true;
}
using short_moves = memory_moves;
} // namespace zq
#define ZQ_ARCH_VERSIONS
#endif

namespace zq {

// One version of every function that has versions.
struct version {
    const char *name;
    feature needs;
    ZQ_VERSIONED(ZQ_FIELD, )
};

// Every version, the best first: the exported names are the first that runs.
inline constexpr version versions[] = {
    ZQ_ARCH_VERSIONS
    ZQ_VERSION(portable, feature::none),
};

// The entry of the first version from the i-th on that runs here. Each
// entry is a constant, so a resolver holds the addresses themselves and no
// table of pointers is kept in the library (it would need relocations, and
// so memory that is writable at load); where runs() is a constant, so is the
// choice, and a call of it is a direct call.
template <auto entry, size_t i = 0>
auto choose() {
    constexpr auto f = versions[i].*entry;
    constexpr feature needs = versions[i].needs;
    if constexpr (i + 1 == std::size(versions))
        return f;
    else
        return runs(needs) ? f : choose<entry, i + 1>();
}

} // namespace zq

#undef ZQ_DECLARE
#undef ZQ_FIELD
#undef ZQ_ENTRY
#undef ZQ_VERSION
