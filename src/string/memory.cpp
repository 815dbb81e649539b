// SPDX-License-Identifier: MIT
// Blocks of units, in which 0 is an ordinary unit.
#include <cstring>

#include <libwchar.h>

#include "string/copy.hpp"
#include "string/scan.hpp"

zq_wchar *zq::portable::wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (s[i] == c) return const_cast<zq_wchar *>(s + i);
    return nullptr;
}

int zq::portable::wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    return 0;
}

#if ZQ_VECTOR
ZQ_RESOLVE_INTERNAL(zq_wmemchr, wmemchr)
#else
zq_wchar *zq_wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    return zq::portable::wmemchr(s, c, n);
}
#endif

#if ZQ_VECTOR
ZQ_RESOLVE(zq_wmemcmp, wmemcmp)
#else
int zq_wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n) {
    return zq::portable::wmemcmp(a, b, n);
}
#endif

zq_wchar *zq::portable::wmemset(zq_wchar *s, zq_wint c, size_t n) {
    const auto unit = static_cast<zq_wchar>(c);
    for (size_t i = 0; i < n; i++) s[i] = unit;
    return s;
}

#if ZQ_VECTOR
ZQ_RESOLVE(zq_wmemset, wmemset)
#else
zq_wchar *zq_wmemset(zq_wchar *s, zq_wint c, size_t n) {
    return zq::portable::wmemset(s, c, n);
}
#endif

// Up to 64 bytes the move is made here, all loads before the stores, so
// that it is right for overlapping blocks too; longer ones go to the
// platform.
zq_wchar *zq_wmemmove(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n <= zq::short_units)
        zq::copy_short(dst, src, n);
    else
        std::memmove(dst, src, n * sizeof(zq_wchar));
    return dst;
}

zq_wchar *zq_wmemcpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    zq::copy(dst, src, n);
    return dst;
}
