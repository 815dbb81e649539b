// SPDX-License-Identifier: MIT
// Length, copy and concatenation of strings.
#include <cstring>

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

// Measured first and then copied as a block: the same units stored as by a
// loop over them, and the length comes from the vector scan.
zq_wchar *zq_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    zq::copy(dst, src, zq::wcslen(src) + 1);
    return dst;
}

// The units before the terminator or the count, copied as a block, then the
// padding of 0 units up to the count: the stores of the loop over them.
zq_wchar *zq_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    const size_t m = zq::wcsnlen(src, n);
    zq::copy(dst, src, m);
    if (m < n) std::memset(dst + m, 0, (n - m) * sizeof(zq_wchar));
    return dst;
}

zq_wchar *zq_wcscat(zq_wchar *dst, const zq_wchar *src) {
    zq_wcscpy(dst + zq::wcslen(dst), src);
    return dst;
}

zq_wchar *zq_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    zq_wchar *d = dst + zq::wcslen(dst);
    const size_t m = zq::wcsnlen(src, n);
    zq::copy(d, src, m);
    d[m] = 0;
    return dst;
}
