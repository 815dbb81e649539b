// SPDX-License-Identifier: MIT
// Length, copy and concatenation of strings.
#include <cstring>

#include <libwchar.h>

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

// n bytes, 2 to 64, from s to d as two overlapping moves of a fixed size,
// which the compiler makes plain loads and stores.
template <size_t size>
static void move_two(char *d, const char *s, size_t n) {
    char head[size], tail[size];
    std::memcpy(head, s, size);
    std::memcpy(tail, s + n - size, size);
    std::memcpy(d, head, size);
    std::memcpy(d + n - size, tail, size);
}

static void copy_short(char *d, const char *s, size_t n) {
    if (n >= 32)
        move_two<32>(d, s, n);
    else if (n >= 16)
        move_two<16>(d, s, n);
    else if (n >= 8)
        move_two<8>(d, s, n);
    else if (n >= 4)
        move_two<4>(d, s, n);
    else
        move_two<2>(d, s, n);
}

// Measured first and then copied as a block: the same units stored as by a
// loop over them, and the length comes from the vector scan.
zq_wchar *zq_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    const size_t bytes = (zq::wcslen(src) + 1) * sizeof(zq_wchar);
    if (bytes <= 64)
        copy_short(reinterpret_cast<char *>(dst), reinterpret_cast<const char *>(src), bytes);
    else
        std::memcpy(dst, src, bytes);
    return dst;
}

zq_wchar *zq_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; i++) dst[i] = src[i];
    for (; i < n; i++) dst[i] = 0;
    return dst;
}

zq_wchar *zq_wcscat(zq_wchar *dst, const zq_wchar *src) {
    zq_wcscpy(dst + zq::wcslen(dst), src);
    return dst;
}

zq_wchar *zq_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    zq_wchar *d = dst + zq::wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i]; i++) d[i] = src[i];
    d[i] = 0;
    return dst;
}
