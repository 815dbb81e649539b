// SPDX-License-Identifier: MIT
// The vector fill, zq_wmemset.
#pragma once

#include "string/copy.hpp"
#include "string/vector/lines.hpp"

namespace zq {
namespace {

// The low 16 bits of c in each of the n units at s, each unit stored once
// or, where two stores overlap, twice with the same value: unaligned stores
// at both ends, aligned ones between.
template <class V>
zq_wchar *fill(zq_wchar *s, zq_wint c, size_t n) {
    constexpr size_t width = V::bytes / 2;
    char *p = const_cast<char *>(bytes(s));
    const auto unit = static_cast<zq_wchar>(c);
    // Fewer units than a block: two stores of a smaller unit of storage that
    // overlap, or one.
    const auto two = [&](auto v) {
        __builtin_memcpy(p, &v, sizeof v);
        __builtin_memcpy(p + 2 * n - sizeof v, &v, sizeof v);
    };
    if (n < width) {
        const uint64_t four = uint64_t{0x0001000100010001} * unit;
        if (n >= 8) {
            const uint64_t eight[2] = {four, four};
            bytes16 sixteen;
            __builtin_memcpy(&sixteen, eight, sizeof sixteen);
            two(sixteen);
        } else if (n >= 4) {
            two(four);
        } else if (n >= 2) {
            two(static_cast<uint32_t>(four));
        } else if (n) {
            __builtin_memcpy(p, &unit, 2);
        }
        return s;
    }
    if (address(p) & 1) return portable::wmemset(s, c, n);
    const auto v = V::splat(c);
    char *const end = p + 2 * n;
    V::storeu(end - V::bytes, v);
    V::storeu(p, v);
    if (n <= 2 * width) return s;
    p += V::bytes - (address(p) & (V::bytes - 1));
    constexpr size_t step = 128; // bytes a turn of the loop stores
    for (; end - p >= static_cast<ptrdiff_t>(step); p += step)
        for (size_t i = 0; i < step; i += V::bytes) V::store(p + i, v);
    for (; end - p > static_cast<ptrdiff_t>(V::bytes); p += V::bytes) V::store(p, v);
    return s;
}

} // namespace
} // namespace zq
