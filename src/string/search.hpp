// SPDX-License-Identifier: MIT
// The stages of zq_wcsstr, each of which hands the search on to the next
// once it has done as much work as it may for the units it has read. The
// tests run them one by one.
#pragma once

#include <cstddef>

#include <libwchar.h>

namespace zq {

// Where a stage left the search: finished (`found` is the answer, null for
// none) or handed on, the windows before `resume` all failed, and the units
// resume[0, known) hold no 0.
struct search_state {
    bool done;
    const zq_wchar *found;
    const zq_wchar *resume;
    size_t known;
};

// The needle x has m units, 2 at least; the windows that end before p
// failed, p - y is m - 1 at least and y[0, p - y) holds no 0.
search_state last_unit_search(const zq_wchar *y, const zq_wchar *p, const zq_wchar *x, size_t m);

// The needle x has m units, 2 at least; the windows that start before p
// failed. The budget counts from y.
search_state first_unit_search(const zq_wchar *y, const zq_wchar *p, const zq_wchar *x, size_t m);

// The longest needle the bit-parallel search takes.
constexpr size_t bit_parallel_longest = 57;

// The needle x has m units, 2 to bit_parallel_longest; y[0, known) holds no 0.
search_state bit_parallel_search(const zq_wchar *y, size_t known, const zq_wchar *x, size_t m);

// The needle x has 2 units at least. Never hands on.
zq_wchar *two_way_search(const zq_wchar *y, const zq_wchar *x);

} // namespace zq
