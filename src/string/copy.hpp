// SPDX-License-Identifier: MIT
// Copies of a known number of units: short ones made here as two
// overlapping moves, longer ones by the platform's memcpy.
#pragma once

#include <cstddef>
#include <cstring>

#include <libwchar.h>

namespace zq {

// The most units copy_short takes: 64 bytes.
constexpr size_t short_units = 32;

// n bytes, size to 2 * size, from s to d as two overlapping moves of a
// fixed size, which the compiler makes plain loads and stores. Both loads
// come before the stores, so overlapping blocks move right.
template <size_t size>
void move_two(char *d, const char *s, size_t n) {
    char head[size], tail[size];
    std::memcpy(head, s, size);
    std::memcpy(tail, s + n - size, size);
    std::memcpy(d, head, size);
    std::memcpy(d + n - size, tail, size);
}

// n units, 0 to short_units, from s to d; the blocks may overlap.
inline void copy_short(zq_wchar *dst, const zq_wchar *src, size_t n) {
    char *d = reinterpret_cast<char *>(dst);
    const char *s = reinterpret_cast<const char *>(src);
    const size_t b = n * sizeof(zq_wchar);
    if (b >= 32)
        move_two<32>(d, s, b);
    else if (b >= 16)
        move_two<16>(d, s, b);
    else if (b >= 8)
        move_two<8>(d, s, b);
    else if (b >= 4)
        move_two<4>(d, s, b);
    else if (b)
        move_two<2>(d, s, b);
}

// n units from s to d, which do not overlap.
inline void copy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n <= short_units)
        copy_short(dst, src, n);
    else
        std::memcpy(dst, src, n * sizeof(zq_wchar));
}

} // namespace zq
