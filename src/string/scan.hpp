// SPDX-License-Identifier: MIT
// The library's own calls of its scans go to these hidden names, never to
// the exported ones: a host that defines a zq_wcslen of its own takes over
// its own calls only. (An ifunc export is not bound inside the library by
// -Bsymbolic-functions.)
#pragma once

#include <cstddef>

#include <libwchar.h>

#include "string/versions.hpp"

namespace zq {
#if ZQ_IFUNC
// ifuncs of their own with the exports' resolvers (exports.cpp).
size_t wcslen(const zq_wchar *s);
zq_wchar *wcscpy(zq_wchar *d, const zq_wchar *s);
zq_wchar *wcschr(const zq_wchar *s, zq_wint c);
zq_wchar *wmemchr(const zq_wchar *s, zq_wint c, size_t n);
#else
inline size_t wcslen(const zq_wchar *s) {
    return choose<&version::wcslen>()(s);
}
inline zq_wchar *wcscpy(zq_wchar *d, const zq_wchar *s) {
    return choose<&version::wcscpy>()(d, s);
}
inline zq_wchar *wcschr(const zq_wchar *s, zq_wint c) {
    return choose<&version::wcschr>()(s, c);
}
inline zq_wchar *wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    return choose<&version::wmemchr>()(s, c, n);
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
