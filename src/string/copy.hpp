// SPDX-License-Identifier: MIT
// Copies of a known number of units: short ones made here as two
// overlapping moves, longer ones by the platform's memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <libwchar.h>

namespace zq {

// The most units copy_short takes: 64 bytes.
constexpr size_t short_units = 32;

// n bytes, sizeof(T) to twice that, from s to d as two overlapping moves
// of a T, which the compiler keeps in registers. Both loads come before the
// stores, so overlapping blocks move right.
template <class T>
void move_two(char *d, const char *s, size_t n) {
    T head, tail;
    std::memcpy(&head, s, sizeof(T));
    std::memcpy(&tail, s + n - sizeof(T), sizeof(T));
    std::memcpy(d, &head, sizeof(T));
    std::memcpy(d + n - sizeof(T), &tail, sizeof(T));
}

// Byte vectors that ask for no alignment, so that a frame holding one needs
// no realigning.
typedef char bytes16 __attribute__((vector_size(16), aligned(1)));
typedef char bytes32 __attribute__((vector_size(32), aligned(1)));

// n units, 0 to short_units, from s to d; the blocks may overlap.
inline void copy_short(zq_wchar *dst, const zq_wchar *src, size_t n) {
    char *d = reinterpret_cast<char *>(dst);
    const char *s = reinterpret_cast<const char *>(src);
    const size_t b = n * sizeof(zq_wchar);
    if (b > 32)
        move_two<bytes32>(d, s, b);
    else if (b > 16)
        move_two<bytes16>(d, s, b);
    else if (b > 8)
        move_two<uint64_t>(d, s, b);
    else if (b >= 4)
        move_two<uint32_t>(d, s, b);
    else if (b)
        move_two<uint16_t>(d, s, b);
}

// n units from s to d, which do not overlap.
inline void copy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n <= short_units)
        copy_short(dst, src, n);
    else
        std::memcpy(dst, src, n * sizeof(zq_wchar));
}

// copy(), then d: the platform's copy returns d, so that a caller can end in
// it and a short copy needs no stack frame (the aarch64 versions' wcscpy).
// The tests go by halves, so that 9 to 16 units take two.
inline zq_wchar *copied(zq_wchar *dst, const zq_wchar *src, size_t n) {
    char *d = reinterpret_cast<char *>(dst);
    const char *s = reinterpret_cast<const char *>(src);
    if (n <= 8) {
        copy_short(dst, src, n);
    } else if (n <= 16) {
        move_two<bytes16>(d, s, n * sizeof(zq_wchar));
    } else if (n <= short_units) {
        move_two<bytes32>(d, s, n * sizeof(zq_wchar));
    } else {
        return static_cast<zq_wchar *>(std::memcpy(dst, src, n * sizeof(zq_wchar)));
    }
    return dst;
}

// The copies and concatenations over a length scan and a bounded one,
// whose versions they take: the units before the terminator or the count
// copied as a block, then the terminator or the padding, the stores of the
// loops over the units.
template <size_t (*length)(const zq_wchar *), size_t (*bounded)(const zq_wchar *, size_t)>
struct strings_over {
    static zq_wchar *wcscpy(zq_wchar *dst, const zq_wchar *src) {
        copy(dst, src, length(src) + 1);
        return dst;
    }
    static zq_wchar *wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
        const size_t m = bounded(src, n);
        copy(dst, src, m);
        if (m < n) std::memset(dst + m, 0, (n - m) * sizeof(zq_wchar));
        return dst;
    }
    static zq_wchar *wcscat(zq_wchar *dst, const zq_wchar *src) {
        wcscpy(dst + length(dst), src);
        return dst;
    }
    static zq_wchar *wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
        zq_wchar *d = dst + length(dst);
        const size_t m = bounded(src, n);
        copy(d, src, m);
        d[m] = 0;
        return dst;
    }
};

} // namespace zq
