// SPDX-License-Identifier: MIT
// The string scans in their versions: the plain loops, which are the
// reference and the only path off x86-64 and in sanitizer builds, and the
// SSE2 and AVX2 versions that the exported names resolve to on x86-64; and
// the one list of them all.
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

// The vector versions read whole aligned 64-byte lines, up to the end of the
// line that holds a terminator; sanitizers would take that for an overrun.
// Choosing a version needs an ifunc resolver, hence ELF.
#if defined(__x86_64__) && defined(__ELF__) && !defined(LIBWCHAR_PORTABLE) && !defined(ZQ_SANITIZED)
#define ZQ_VECTOR 1
#else
#define ZQ_VECTOR 0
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

// What a version needs of the CPU and the system.
enum class feature { none, sse2, avx2 };

#if ZQ_VECTOR
namespace sse2 {
ZQ_VERSIONED(ZQ_DECLARE, )
}
namespace avx2 {
ZQ_VERSIONED(ZQ_DECLARE, )
}

// The version this process runs: 2 where the CPU and the system run AVX2,
// 1 for SSE2, 0 for the plain loops under valgrind, whose checker would
// report the reads past a terminator within its line. Asks the CPU itself,
// so it works in an ifunc resolver, before any relocation.
int vector_level();

inline bool runs(feature f) {
    return static_cast<int>(f) <= vector_level();
}
#else
inline bool runs(feature f) {
    return f == feature::none;
}
#endif

// One version of every function that has versions.
struct version {
    const char *name;
    feature needs;
    ZQ_VERSIONED(ZQ_FIELD, )
};

// Every version, the best first: the exported names resolve to the first
// that runs here, and the tests and the benchmark walk them all, so a version
// cannot go untested or unmeasured.
inline constexpr version versions[] = {
#if ZQ_VECTOR
    ZQ_VERSION(avx2, feature::avx2),
    ZQ_VERSION(sse2, feature::sse2),
#endif
    ZQ_VERSION(portable, feature::none),
};

// The entry of the first version from the i-th on that runs here. Each
// entry is a constant, so a resolver holds the addresses themselves and no
// table of pointers is kept in the library (it would need relocations, and
// so memory that is writable at load).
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

// The library's own calls of its scans go to these hidden names, never to
// the exported ones: a host that defines a zq_wcslen of its own takes over
// its own calls only. (An ifunc export is not bound inside the library by
// -Bsymbolic-functions.)
namespace zq {
#if ZQ_VECTOR
size_t wcslen(const zq_wchar *s);
zq_wchar *wcscpy(zq_wchar *d, const zq_wchar *s);
zq_wchar *wcschr(const zq_wchar *s, zq_wint c);
zq_wchar *wmemchr(const zq_wchar *s, zq_wint c, size_t n);
#else
inline size_t wcslen(const zq_wchar *s) {
    return portable::wcslen(s);
}
inline zq_wchar *wcscpy(zq_wchar *d, const zq_wchar *s) {
    return portable::wcscpy(d, s);
}
inline zq_wchar *wcschr(const zq_wchar *s, zq_wint c) {
    return portable::wcschr(s, c);
}
inline zq_wchar *wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    return portable::wmemchr(s, c, n);
}
#endif

// The units of s before its terminator or its first n units, whichever
// comes first, found by the wmemchr of a version: no unit past the one that
// decides is read.
template <zq_wchar *(*find)(const zq_wchar *, zq_wint, size_t)>
size_t length_within(const zq_wchar *s, size_t n) {
    const zq_wchar *end = find(s, 0, n);
    return end ? static_cast<size_t>(end - s) : n;
}

inline size_t wcsnlen(const zq_wchar *s, size_t n) {
    return length_within<wmemchr>(s, n);
}
} // namespace zq

// Defines the exported `name` as an ifunc that the loader resolves once to
// one version of `impl`: a call costs what any call into the library costs,
// and the choice sits in relocated read-only memory. The resolver has
// external (hidden) linkage, since clang finds an ifunc's resolver by its
// symbol name. ZQ_RESOLVE_INTERNAL gives zq::impl the same choice.
#if ZQ_VECTOR
#define ZQ_RESOLVE(name, impl)                                                                     \
    extern "C" {                                                                                   \
    decltype(&name) resolve_##name() {                                                             \
        return zq::choose<&zq::version::impl>();                                                   \
    }                                                                                              \
    }                                                                                              \
    decltype(name) name __attribute__((ifunc("resolve_" #name)));
#define ZQ_RESOLVE_INTERNAL(name, impl)                                                            \
    ZQ_RESOLVE(name, impl)                                                                         \
    namespace zq {                                                                                 \
    decltype(name) impl __attribute__((ifunc("resolve_" #name)));                                  \
    }
#endif
