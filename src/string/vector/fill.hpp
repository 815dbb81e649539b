// SPDX-License-Identifier: MIT
// The vector fill, zq_wmemset.
#pragma once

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
    if (n < width) {
        const uint64_t four = uint64_t{0x0001000100010001} * static_cast<zq_wchar>(c);
        const auto put = [](char *q, auto v) { __builtin_memcpy(q, &v, sizeof v); };
        if (n >= 4) {
            for (size_t i = 0; i + 4 < n; i += 4) put(p + 2 * i, four);
            put(p + 2 * (n - 4), four);
        } else if (n >= 2) {
            put(p, static_cast<uint32_t>(four));
            put(p + 2 * (n - 2), static_cast<uint32_t>(four));
        } else if (n) {
            put(p, static_cast<zq_wchar>(c));
        }
        return s;
    }
    if (address(p) & 1) return portable::wmemset(s, c, n);
    const auto v = V::splat(c);
    char *const end = p + 2 * n;
    V::storeu(end - V::bytes, v);
    V::storeu(p, v);
    p += V::bytes - (address(p) & (V::bytes - 1));
    for (; end - p >= static_cast<ptrdiff_t>(4 * V::bytes); p += 4 * V::bytes) {
        V::store(p, v);
        V::store(p + V::bytes, v);
        V::store(p + 2 * V::bytes, v);
        V::store(p + 3 * V::bytes, v);
    }
    for (; end - p > static_cast<ptrdiff_t>(V::bytes); p += V::bytes) V::store(p, v);
    return s;
}

} // namespace
} // namespace zq
