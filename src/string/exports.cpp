// SPDX-License-Identifier: MIT
// The exported functions that come in versions, each the registry's choice:
// where ifuncs choose at load (x86-64 ELF), an ifunc that the loader resolves
// once to the first version that runs, so that a call costs what any call
// into the library costs and the choice sits in relocated read-only memory;
// elsewhere a call of the version that the architecture guarantees, chosen
// at compile time.
#include <libwchar.h>

#include "string/scan.hpp"

#if ZQ_IFUNC
// The resolver has external (hidden) linkage, since clang finds an ifunc's
// resolver by its symbol name.
#define ZQ_EXPORT(type, fn, parameters, arguments)                                                 \
    extern "C" decltype(&zq_##fn) resolve_zq_##fn() {                                              \
        return zq::choose<&zq::version::fn>();                                                     \
    }                                                                                              \
    decltype(zq_##fn) zq_##fn __attribute__((ifunc("resolve_zq_" #fn)))
// zq::fn, the library's own call, with the same choice.
#define ZQ_INTERNAL(fn) decltype(zq_##fn) zq::fn __attribute__((ifunc("resolve_zq_" #fn)))
#else
#define ZQ_EXPORT(type, fn, parameters, arguments)                                                 \
    type zq_##fn parameters {                                                                      \
        return zq::choose<&zq::version::fn>() arguments;                                           \
    }                                                                                              \
    static_assert(true) // so that a use ends in a semicolon
#endif

ZQ_EXPORT(size_t, wcslen, (const zq_wchar *s), (s));
ZQ_EXPORT(zq_wchar *, wcscpy, (zq_wchar *d, const zq_wchar *s), (d, s));
ZQ_EXPORT(zq_wchar *, wcsncpy, (zq_wchar *d, const zq_wchar *s, size_t n), (d, s, n));
ZQ_EXPORT(zq_wchar *, wcscat, (zq_wchar *d, const zq_wchar *s), (d, s));
ZQ_EXPORT(zq_wchar *, wcsncat, (zq_wchar *d, const zq_wchar *s, size_t n), (d, s, n));
ZQ_EXPORT(zq_wchar *, wcschr, (const zq_wchar *s, zq_wint c), (s, c));
ZQ_EXPORT(zq_wchar *, wcsrchr, (const zq_wchar *s, zq_wint c), (s, c));
ZQ_EXPORT(int, wcscmp, (const zq_wchar *a, const zq_wchar *b), (a, b));
ZQ_EXPORT(int, wcsncmp, (const zq_wchar *a, const zq_wchar *b, size_t n), (a, b, n));
ZQ_EXPORT(int, wcsicmp, (const zq_wchar *a, const zq_wchar *b), (a, b));
ZQ_EXPORT(int, wcsnicmp, (const zq_wchar *a, const zq_wchar *b, size_t n), (a, b, n));
ZQ_EXPORT(zq_wchar *, wmemchr, (const zq_wchar *s, zq_wint c, size_t n), (s, c, n));
ZQ_EXPORT(int, wmemcmp, (const zq_wchar *a, const zq_wchar *b, size_t n), (a, b, n));
ZQ_EXPORT(zq_wchar *, wmemset, (zq_wchar *s, zq_wint c, size_t n), (s, c, n));

#if ZQ_IFUNC
ZQ_INTERNAL(wcslen);
ZQ_INTERNAL(wcscpy);
ZQ_INTERNAL(wcschr);
ZQ_INTERNAL(wmemchr);
#endif
