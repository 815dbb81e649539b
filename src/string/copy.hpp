// SPDX-License-Identifier: MIT
// Copies of a known number of units: short ones made here as two
// overlapping moves, longer ones by the platform's memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <libwchar.h>

#include "string/versions.hpp"

namespace zq {
// Internal linkage, as for the vector kernels: the copies compiled for one
// instruction set (the AVX2 file) never stand in for those of another.
namespace {

// The most units a block move makes itself: 64 bytes.
constexpr size_t short_units = 32;

// The units of one T.
template <class T>
constexpr size_t units_of = sizeof(T) / sizeof(zq_wchar);

// n units, those of a T to twice that, from s to d as two overlapping moves
// of a T, which the compiler keeps in registers. Both loads come before the
// stores, so overlapping blocks move right.
template <class T>
void move_two(zq_wchar *d, const zq_wchar *s, size_t n) {
    constexpr size_t w = units_of<T>;
    T head, tail;
    std::memcpy(&head, s, sizeof(T));
    std::memcpy(&tail, s + (n - w), sizeof(T));
    std::memcpy(d, &head, sizeof(T));
    std::memcpy(d + (n - w), &tail, sizeof(T));
}

// The same with the blocks of short_moves (versions.hpp): n units, one block
// to two, from the two ends; or, in four, two blocks to four from the first
// two blocks and the last two.
template <class M = short_moves>
void move_two_blocks(zq_wchar *d, const zq_wchar *s, size_t n) {
    constexpr size_t w = sizeof(typename M::block) / sizeof(zq_wchar);
    typename M::block head, tail;
    M::load(head, s);
    M::load(tail, s + (n - w));
    M::store(d, head);
    M::store(d + (n - w), tail);
}
template <class M = short_moves>
void move_four_blocks(zq_wchar *d, const zq_wchar *s, size_t n) {
    constexpr size_t w = sizeof(typename M::block) / sizeof(zq_wchar);
    typename M::block a, b, y, z;
    M::load(a, s);
    M::load(b, s + w);
    M::load(y, s + (n - 2 * w));
    M::load(z, s + (n - w));
    M::store(d, a);
    M::store(d + w, b);
    M::store(d + (n - 2 * w), y);
    M::store(d + (n - w), z);
}

// 32 bytes that ask for no alignment, for the architectures that move them
// as a pair of registers (short_moves::pairs).
typedef char bytes32 __attribute__((vector_size(32), aligned(1)));

// n units from s to d, then d: up to short_units in registers, all loads
// before the stores, so that overlapping blocks move right; longer ones by
// `platform` (the platform's memcpy or memmove), which returns d, so that
// the move ends in a jump to it and a short one needs no stack frame. A
// count of 8 to 16 units, one 16-byte block at each end, is tested first,
// in one comparison.
template <void *(*platform)(void *, const void *, size_t)>
[[gnu::always_inline]] inline zq_wchar *block_move(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n - 8 <= 8) {
        move_two_blocks(dst, src, n);
    } else if (n < 8) {
        if (n >= 4)
            move_two<uint64_t>(dst, src, n);
        else if (n >= 2)
            move_two<uint32_t>(dst, src, n);
        else if (n)
            *dst = *src;
    } else if (n <= short_units) {
        if constexpr (short_moves::pairs)
            move_two<bytes32>(dst, src, n);
        else
            move_four_blocks(dst, src, n);
    } else {
        return static_cast<zq_wchar *>(platform(dst, src, n * sizeof(zq_wchar)));
    }
    return dst;
}

// n units from s to d, which do not overlap; returns d.
inline zq_wchar *copy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return block_move<std::memcpy>(dst, src, n);
}

// n units 0 from s on, by the platform's memset.
inline zq_wchar *platform_zeros(zq_wchar *s, size_t n) {
    std::memset(s, 0, n * sizeof(zq_wchar));
    return s;
}

// The copies and concatenations over a length scan, a bounded one and a
// fill of zeros, whose versions they take: the units before the terminator
// or the count copied as a block, then the terminator or the padding, the
// stores of the loops over the units.
template <size_t (*length)(const zq_wchar *), size_t (*bounded)(const zq_wchar *, size_t),
          zq_wchar *(*zeros)(zq_wchar *, size_t)>
struct strings_over {
    static zq_wchar *wcscpy(zq_wchar *dst, const zq_wchar *src) {
        return copy(dst, src, length(src) + 1);
    }
    static zq_wchar *wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
        const size_t m = bounded(src, n);
        copy(dst, src, m);
        return m < n ? padded(dst, m, n) : dst;
    }
    // The padding of wcsncpy, out of line and reached by a jump, so that a
    // copy without it needs no stack frame.
    [[gnu::noinline]] static zq_wchar *padded(zq_wchar *dst, size_t m, size_t n) {
        zeros(dst + m, n - m);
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

} // namespace
} // namespace zq
