// SPDX-License-Identifier: MIT
// Narrow text to units: one byte per character, zero-extended.
#include <cstdint>
#include <cstring>

#include <libwchar.h>

int zq_mbtowc(zq_wchar *dst, const char *s, size_t n) {
    if (!s) return 0;
    if (!n) return -1;
    const auto byte = static_cast<unsigned char>(*s);
    if (dst) *dst = byte;
    return byte != 0;
}

// Converting in place, store by store: fails as soon as a store lands on a
// source byte not read yet, the terminator included. A store over bytes
// already read is harmless, so the result depends on the addresses alone,
// not on the byte order in which a unit covers its two bytes.
static size_t widen_overlapping(zq_wchar *dst, const char *src, size_t length, size_t stores) {
    const auto from = reinterpret_cast<std::uintptr_t>(src);
    for (size_t i = 0; i < stores; i++) {
        const auto byte = static_cast<unsigned char>(src[i]);
        dst[i] = byte;
        if (!byte) return i;
        const auto at = reinterpret_cast<std::uintptr_t>(dst + i);
        const std::uintptr_t unread = from + i + 1, unread_end = from + length + 1;
        if (at < unread_end && at + sizeof(zq_wchar) > unread) return static_cast<size_t>(-1);
    }
    return stores;
}

size_t zq_mbstowcs(zq_wchar *dst, const char *src, size_t n) {
    const size_t length = std::strlen(src);
    // Without a destination, the units a conversion would produce: what a
    // caller sizing a buffer needs.
    if (!dst) return length;
    // The terminator is stored exactly when it fits.
    const size_t stores = n > length ? length + 1 : n;

    const auto to = reinterpret_cast<std::uintptr_t>(dst);
    const auto from = reinterpret_cast<std::uintptr_t>(src);
    if (to < from + length + 1 && from < to + stores * sizeof(zq_wchar))
        return widen_overlapping(dst, src, length, stores);

    for (size_t i = 0; i < stores; i++) dst[i] = static_cast<unsigned char>(src[i]);
    return stores > length ? length : stores;
}
