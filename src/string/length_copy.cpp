// SPDX-License-Identifier: MIT
// Length, copy and concatenation of strings: the plain loops of the
// versioned functions (exports.cpp chooses among the versions).

#include <libwchar.h>

#include "string/copy.hpp"
#include "string/scan.hpp"

size_t zq::portable::wcslen(const zq_wchar *s) {
    const zq_wchar *p = s;
    while (*p) p++;
    return static_cast<size_t>(p - s);
}

using plain_strings = zq::strings_over<zq::portable::wcslen, zq::length_within<zq::portable::wmemchr>,
                                       zq::platform_zeros>;

zq_wchar *zq::portable::wcscpy(zq_wchar *dst, const zq_wchar *src) {
    return plain_strings::wcscpy(dst, src);
}
zq_wchar *zq::portable::wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return plain_strings::wcsncpy(dst, src, n);
}
zq_wchar *zq::portable::wcscat(zq_wchar *dst, const zq_wchar *src) {
    return plain_strings::wcscat(dst, src);
}
zq_wchar *zq::portable::wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return plain_strings::wcsncat(dst, src, n);
}

