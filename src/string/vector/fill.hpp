// SPDX-License-Identifier: MIT
// The vector fill, zq_wmemset.
#pragma once

#include "string/copy.hpp"
#include "string/vector/lines.hpp"

namespace zq {
namespace {

// The rest of fill below, for more units than four blocks hold: unaligned
// stores at both ends, aligned ones between, then the last `step` bytes
// unaligned, back from the end.
template <class V>
[[gnu::always_inline]] inline zq_wchar *fill_rest(zq_wchar *s, zq_wint c, size_t n) {
    constexpr size_t step = 128; // bytes a turn of the loop stores
    constexpr auto block = static_cast<ptrdiff_t>(V::bytes);
    const auto v = V::splat(c);
    char *p = const_cast<char *>(bytes(s));
    char *const end = p + 2 * n;
    V::storeu(p, v);
    V::storeu(end - V::bytes, v);
    if (end - p <= static_cast<ptrdiff_t>(step)) {
        for (char *q = p + V::bytes; q < end - V::bytes; q += V::bytes) V::storeu(q, v);
        return s;
    }
    // The aligned stores below would split the units of an odd address.
    if (address(p) & 1) return portable::wmemset(s, c, n);
    p += V::bytes - (address(p) & (V::bytes - 1));
    for (; end - p > static_cast<ptrdiff_t>(step); p += step)
        for (size_t i = 0; i < step; i += V::bytes) V::store(p + i, v);
    for (ptrdiff_t i = static_cast<ptrdiff_t>(step); i > block; i -= block) V::storeu(end - i, v);
    return s;
}

// The low 16 bits of c in each of the n units at s, each unit stored once
// or, where stores overlap, again with the same value: from a block on,
// stores at both ends (the case of one block to two is tested first, in one
// compare, and laid out as the straight path); up to four blocks, two more
// from the front, a block apart, so that none of them straddles two cache
// lines where the first one does not; longer ones by fill_rest.
template <class V>
[[gnu::always_inline]] inline zq_wchar *fill(zq_wchar *s, zq_wint c, size_t n) {
    constexpr size_t width = V::bytes / 2;
    char *p = const_cast<char *>(bytes(s));
    const auto unit = static_cast<zq_wchar>(c);
    // Fewer units than a block: two stores of a smaller unit of storage that
    // overlap, or one.
    const auto two = [&](auto v) {
        __builtin_memcpy(p, &v, sizeof v);
        __builtin_memcpy(p + 2 * n - sizeof v, &v, sizeof v);
    };
    typedef zq_wchar units8 __attribute__((vector_size(16), aligned(1)));
    // A block to two (below a block, n - width wraps round), from both
    // ends; blocks wider than 16 bytes in stores of 16 from a register of
    // 16, which leave the upper halves of the AVX registers clean, so that
    // the return needs no vzeroupper.
    if (n - width <= width) [[likely]] {
        if constexpr (V::bytes > 16) {
            const units8 eight = units8{} + unit;
            for (size_t i = 0; i < V::bytes; i += 16) {
                __builtin_memcpy(p + i, &eight, 16);
                __builtin_memcpy(p + 2 * n - 16 - i, &eight, 16);
            }
        } else {
            V::storeu(p, V::splat(c));
            V::storeu(p + 2 * n - V::bytes, V::splat(c));
        }
        return s;
    }
    if (n < width) {
        const uint64_t four = uint64_t{0x0001000100010001} * unit;
        if (n >= 8)
            two(units8{} + unit);
        else if (n >= 4)
            two(four);
        else if (n >= 2)
            two(static_cast<uint32_t>(four));
        else if (n)
            __builtin_memcpy(p, &unit, 2);
        return s;
    }
    if (n > 4 * width) return fill_rest<V>(s, c, n);
    const auto v = V::splat(c);
    V::storeu(p, v);
    V::storeu(p + V::bytes, v);
    V::storeu(n > 3 * width ? p + 2 * V::bytes : p + V::bytes, v);
    V::storeu(p + 2 * n - V::bytes, v);
    return s;
}

// n units 0 from s on: the padding of wcsncpy.
template <class V>
zq_wchar *zeros(zq_wchar *s, size_t n) {
    return fill<V>(s, 0, n);
}

} // namespace
} // namespace zq
