// SPDX-License-Identifier: MIT
// Blocks of units, in which 0 is an ordinary unit: the plain loops of the
// versioned functions (exports.cpp chooses among the versions), the moves.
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

zq_wchar *zq::portable::wmemset(zq_wchar *s, zq_wint c, size_t n) {
    const auto unit = static_cast<zq_wchar>(c);
    for (size_t i = 0; i < n; i++) s[i] = unit;
    return s;
}

// Up to 64 bytes the move is made here, all loads before the stores, so
// that it is right for overlapping blocks too; longer ones go to the
// platform. Both are aligned as the versioned exports are: their short
// rows moved by a fifth with their place in the library.
[[gnu::aligned(64)]] zq_wchar *zq_wmemmove(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return zq::block_move<std::memmove>(dst, src, n);
}

[[gnu::aligned(64)]] zq_wchar *zq_wmemcpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return zq::copy(dst, src, n);
}
