// SPDX-License-Identifier: MIT
// wcsstr's windows tried a block of them at a time, over a block type V:
// each block of windows on their first and last units at once, the
// candidates then compared. Blocks are read unaligned and only where all
// their units are units of the haystack or its terminator, so nothing past
// the string is read.
#pragma once

#include "string/vector/lines.hpp"

namespace zq {
namespace {

// The lowest mask bit of each unit's lanes.
template <class V>
constexpr uint64_t unit_low_bits() {
    uint64_t bits = 0;
    for (size_t i = 0; i < V::bytes * V::mask_bits; i += unit_bits<V>) bits |= uint64_t{1} << i;
    return bits;
}

// The first window of y[0, n) that is x (m units, 2 at least, n >= m), y[n]
// its terminator; `same` compares a window's inner units with the needle's.
// The last windows, whose blocks of last units would run past the
// terminator, are tried unit by unit.
template <class V, class Same>
const zq_wchar *windows_by_blocks(const zq_wchar *y, size_t n, const zq_wchar *x, size_t m,
                                  Same same) {
    constexpr size_t units = V::bytes / 2;
    const size_t windows = n - m + 1;
    const zq_wchar first = x[0], last = x[m - 1];
    for (size_t i = 0; i < windows; i += units) {
        const zq_wchar *w = y + i, *end = w + (m - 1);
        const size_t here = windows - i < units ? windows - i : units;
        // The block of last units ends at y[i + m - 1 + units - 1].
        if (i + m + units - 2 > n) {
            for (size_t j = 0; j < here; j++)
                if (w[j] == first && end[j] == last && same(w + j)) return w + j;
            continue;
        }
        uint64_t c = V::mask(V::both(V::equal(V::loadu(w), V::splat(first)),
                                     V::equal(V::loadu(end), V::splat(last))));
        c &= unit_low_bits<V>() & first_units<V>(here);
        for (; c; c &= c - 1)
            if (same(w + first_unit<V>(c))) return w + first_unit<V>(c);
    }
    return nullptr;
}

} // namespace
} // namespace zq
