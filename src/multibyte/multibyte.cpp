// Narrow text to units: one byte per character, zero-extended.
#include <cstring>

#include <libwchar.h>

int zq_mbtowc(zq_wchar *dst, const char *s, size_t n) {
    if (!s) return 0;
    if (!n) return -1;
    const auto byte = static_cast<unsigned char>(*s);
    if (dst) *dst = byte;
    return byte != 0;
}

size_t zq_mbstowcs(zq_wchar *dst, const char *src, size_t n) {
    const size_t length = std::strlen(src);
    if (!dst) return length;
    for (size_t i = 0; i < n; i++) {
        const auto byte = static_cast<unsigned char>(src[i]);
        dst[i] = byte;
        if (!byte) return i;
        if (!src[i]) return static_cast<size_t>(-1);
    }
    return n;
}
