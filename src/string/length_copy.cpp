// SPDX-License-Identifier: MIT
// Length, copy and concatenation of strings.

#include <libwchar.h>

#include "string/copy.hpp"
#include "string/scan.hpp"

size_t zq::portable::wcslen(const zq_wchar *s) {
    const zq_wchar *p = s;
    while (*p) p++;
    return static_cast<size_t>(p - s);
}

#if ZQ_VECTOR
ZQ_RESOLVE_INTERNAL(zq_wcslen, wcslen)
#else
size_t zq_wcslen(const zq_wchar *s) {
    return zq::portable::wcslen(s);
}
#endif

using plain_strings =
    zq::strings_over<zq::portable::wcslen, zq::length_within<zq::portable::wmemchr>>;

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

#if ZQ_VECTOR
ZQ_RESOLVE_INTERNAL(zq_wcscpy, wcscpy)
ZQ_RESOLVE(zq_wcsncpy, wcsncpy)
ZQ_RESOLVE(zq_wcscat, wcscat)
ZQ_RESOLVE(zq_wcsncat, wcsncat)
#else
zq_wchar *zq_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    return zq::portable::wcscpy(dst, src);
}
zq_wchar *zq_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return zq::portable::wcsncpy(dst, src, n);
}
zq_wchar *zq_wcscat(zq_wchar *dst, const zq_wchar *src) {
    return zq::portable::wcscat(dst, src);
}
zq_wchar *zq_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return zq::portable::wcsncat(dst, src, n);
}
#endif
