// Length, copy and concatenation of strings.
#include <libwchar.h>

#include "string/scan.hpp"

size_t zq::portable::wcslen(const zq_wchar *s) {
    const zq_wchar *p = s;
    while (*p) p++;
    return static_cast<size_t>(p - s);
}

#if ZQ_VECTOR
ZQ_RESOLVE(zq_wcslen, wcslen)
#else
size_t zq_wcslen(const zq_wchar *s) {
    return zq::portable::wcslen(s);
}
#endif

zq_wchar *zq_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    zq_wchar *d = dst;
    while ((*d++ = *src++)) {
    }
    return dst;
}

zq_wchar *zq_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; i++) dst[i] = src[i];
    for (; i < n; i++) dst[i] = 0;
    return dst;
}

zq_wchar *zq_wcscat(zq_wchar *dst, const zq_wchar *src) {
    zq_wcscpy(dst + zq_wcslen(dst), src);
    return dst;
}

zq_wchar *zq_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    zq_wchar *d = dst + zq_wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i]; i++) d[i] = src[i];
    d[i] = 0;
    return dst;
}
