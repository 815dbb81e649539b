// SPDX-License-Identifier: MIT
// The vector comparisons: wcscmp, wcsncmp, wcsicmp, wcsnicmp and wmemcmp in
// one, over the line reading of lines.hpp.
#pragma once

#include <algorithm>

#include "ctype/ctype_tables.hpp"
#include "string/vector/lines.hpp"

namespace zq {
namespace {

// Unit u in lower case: the map moves only A to Z, so this is zq_towlower,
// as checked here against its table.
constexpr zq_wint lower(zq_wint u) {
    return u - 'A' < 26 ? u + 32 : u;
}
static_assert([] {
    for (zq_wint u = 0; u < 128; u++)
        if (lower(u) != __wlower_mapC[u]) return false;
    return lower(128) == 128 && lower(0xFFFF) == 0xFFFF;
}());

// How two units compare: their difference, or for the case-insensitive
// comparisons -1, 0 or 1 between their lower-case forms.
template <bool folded>
int order(zq_wchar x, zq_wchar y) {
    if (!folded) return static_cast<int>(x) - static_cast<int>(y);
    const zq_wint a = lower(x), b = lower(y);
    return (a > b) - (a < b);
}

// Where the comparison unit by unit stops among the first n units (n if
// nowhere): a difference, or for strings the terminator.
template <bool strings, bool folded>
size_t first_stop(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        const zq_wint x = folded ? lower(a[i]) : a[i], y = folded ? lower(b[i]) : b[i];
        if (x != y || (strings && !x)) return i;
    }
    return n;
}

// The comparison unit by unit, for what the vectors cannot take; out of
// line, as rare.
template <bool strings, bool folded>
[[gnu::noinline]] int plain(const zq_wchar *a, const zq_wchar *b, size_t n) {
    const size_t i = first_stop<strings, folded>(a, b, n);
    return i < n ? order<folded>(a[i], b[i]) : 0;
}

// The lanes where a and b differ, or, for strings, where a ends too:
// a & (a == b) is 0 exactly there. Folded, a and b are the same where they
// are equal, or differ in bit 0x20 alone and a is a letter: A to Z and a to
// z are the units whose form with that bit set is a to z.
template <class V, bool strings, bool folded>
typename V::vec stop(typename V::vec a, typename V::vec b) {
    auto same = V::equal(a, b);
    if (folded) {
        const auto case_only = V::equal(V::exclusive(a, b), V::splat(0x20));
        same = V::either(same, V::both(case_only, V::letter(a)));
    }
    return V::equal(strings ? V::both(same, a) : same, V::zero());
}

template <class V, bool folded>
int difference(const char *pa, const char *pb, uint64_t m) {
    const size_t i = first_unit<V>(m);
    return order<folded>(units(pa)[i], units(pb)[i]);
}

// The stops of the `size` bytes at pa and at pb, both perhaps unaligned:
// the mask of a line, or whether two lines hold any.
template <class V, bool strings, bool folded, size_t size = line<V>>
auto stops(const char *pa, const char *pb) {
    if constexpr (size == line<V>) {
        uint64_t m = 0;
        for (size_t i = 0; i < line<V>; i += V::bytes)
            m |= uint64_t{V::mask(stop<V, strings, folded>(V::loadu(pa + i), V::loadu(pb + i)))}
                 << i * V::mask_bits;
        return m;
    } else if constexpr (!strings && !folded) {
        // Blocks: whether the units are all the same, one test at the end.
        auto same = V::equal(V::loadu(pa), V::loadu(pb));
        for (size_t i = V::bytes; i < size; i += V::bytes)
            same = V::both(same, V::equal(V::loadu(pa + i), V::loadu(pb + i)));
        return V::mask(V::equal(same, V::zero())) != 0;
    } else {
        auto m = stop<V, strings, folded>(V::loadu(pa), V::loadu(pb));
        for (size_t i = V::bytes; i < size; i += V::bytes)
            m = V::either(m, stop<V, strings, folded>(V::loadu(pa + i), V::loadu(pb + i)));
        return V::mask(m) != 0;
    }
}

// The units from p to the end of its page, where the line's worth of bytes
// at p crosses it.
template <class V>
size_t to_page_end(const char *p) {
    return crosses_page<V>(p) ? (page - (address(p) & (page - 1))) / 2 : line_units<V>;
}

// The comparison from a's aligned line at pa on, b's bytes at pb: what
// compare() leaves after the first bytes of both. Out of line, so that a
// short string or count ends without its stack frame.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_lines(const char *pa, const char *pb, size_t n) {
    constexpr size_t per_line = line_units<V>;
    const auto within = [&n](uint64_t m) { return m & first_units<V>(n); };
    // a is compared a chunk of 128 bytes at once where pa is at an aligned
    // one, which lies in one page, and the same bytes of b stay in its page.
    constexpr size_t chunk = 128, per_chunk = chunk / 2;
    for (;; pa += line<V>, pb += line<V>, n -= per_line) {
        if (!(address(pa) & (chunk - line<V>)) && (address(pb) & (page - 1)) <= page - chunk &&
            n >= per_chunk && !stops<V, strings, folded, chunk>(pa, pb)) {
            pa += chunk - line<V>, pb += chunk - line<V>, n -= per_chunk - per_line;
            if (n == per_line) return 0;
            continue;
        }
        if (crosses_page<V>(pb)) {
            const size_t o = offset<V>(pb);
            if (uint64_t m = within(from<V>(stops<V, strings, folded>(pa - o, pb - o), pb)))
                return difference<V, folded>(pa, pb, m);
            if (n <= (line<V> - o) / 2) return 0;
        }
        if (uint64_t m = within(stops<V, strings, folded>(pa, pb)))
            return difference<V, folded>(pa, pb, m);
        if (n <= per_line) return 0;
    }
}

// compare() where the first 64 bytes of a or b run into the next page: one
// by one up to the edge of a page that the first line's worth of either
// would cross (less than a line, twice at most), then the first line. Out of
// line, as rare.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_near_a_page_end(const char *pa, const char *pb, size_t n) {
    while (crosses_page<V>(pa) || crosses_page<V>(pb)) {
        const size_t k = std::min({to_page_end<V>(pa), to_page_end<V>(pb), n});
        const size_t i = first_stop<strings, folded>(units(pa), units(pb), k);
        if (i < k) return order<folded>(units(pa)[i], units(pb)[i]);
        pa += 2 * k, pb += 2 * k, n -= k;
        if (!n) return 0;
    }
    if (uint64_t m = stops<V, strings, folded>(pa, pb) & first_units<V>(n))
        return difference<V, folded>(pa, pb, m);
    if (n <= line_units<V>) return 0;
    const size_t step = line<V> - offset<V>(pa);
    return compare_lines<V, strings, folded>(pa + step, pb + step, n - step / 2);
}

// The bytes of each string that compare() looks at first, block by block.
constexpr size_t first_look = 64;

// Every comparison in one: strings (wcscmp, and with a count wcsncmp) or
// blocks (wmemcmp), exact or folded (wcsicmp, wcsnicmp). The first stop
// within the count decides (strings without a count have SIZE_MAX), and no
// read goes into a page past the one that holds it, whatever n is.
// a is read in its aligned lines after the first bytes, b wherever that
// puts it. Where b's line's worth of bytes crosses a page, b's part up to
// the edge is compared first, against the units of a that start in a's line
// before; only when it holds no stop does the read go on across the edge.
// Inline in each export, so that wcscmp's count of SIZE_MAX is a constant.
template <class V, bool strings, bool folded>
[[gnu::always_inline]] inline int compare(const zq_wchar *a, const zq_wchar *b, size_t n) {
    if (!n) return 0;
    if ((address(a) | address(b)) & 1) return plain<strings, folded>(a, b, n);
    const char *pa = bytes(a), *pb = bytes(b);
    constexpr size_t per_block = V::bytes / 2;
    // The first 64 bytes of each, block by block, where neither runs into
    // the next page: a short string or count ends there. Then on from the
    // line of a that holds its 65th byte.
    const auto in_page = [](const char *p) {
        return (address(p) & (page - 1)) <= page - first_look;
    };
    if (!in_page(pa) || !in_page(pb)) return compare_near_a_page_end<V, strings, folded>(pa, pb, n);
    if constexpr (!strings && line<V> == V::bytes) {
        // Where a line is one block (NEON), a count of one to two blocks:
        // its first block and its last, which may overlap, both within the
        // count and the 64 bytes just seen to lie in the page.
        if (n - per_block <= per_block) {
            if (uint64_t m = V::mask(stop<V, false, folded>(V::loadu(pa), V::loadu(pb))))
                return difference<V, folded>(pa, pb, m);
            const size_t t = 2 * (n - per_block);
            if (uint64_t m = V::mask(stop<V, false, folded>(V::loadu(pa + t), V::loadu(pb + t))))
                return difference<V, folded>(pa + t, pb + t, m);
            return 0;
        }
    }
    for (size_t i = 0; i < first_look; i += V::bytes) {
        uint64_t m = V::mask(stop<V, strings, folded>(V::loadu(pa + i), V::loadu(pb + i)));
        const size_t left = n - i / 2; // the units of the count from this block on
        if (left < per_block) m &= (uint64_t{1} << unit_bits<V> * left) - 1;
        if (m) return difference<V, folded>(pa + i, pb + i, m);
        if (left <= per_block) return 0;
    }
    const size_t step = static_cast<size_t>(line_of<V>(pa + first_look) - pa);
    return compare_lines<V, strings, folded>(pa + step, pb + step, n - step / 2);
}

} // namespace
} // namespace zq
