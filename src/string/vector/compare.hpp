// SPDX-License-Identifier: MIT
// The vector comparisons: wcscmp, wcsncmp, wcsicmp, wcsnicmp and wmemcmp in
// one, over the line reading of lines.hpp.
#pragma once

#include <algorithm>

#include "ctype/ctype_tables.hpp"
#include "string/vector/lines.hpp"

// The block operations below are inlined wherever they are used when
// optimizing (left to itself the compiler calls the test of a chunk once a
// chunk); without optimization each body inlined would add all its values
// to the caller's frame.
#if defined(__OPTIMIZE__)
#define ZQ_BLOCK_INLINE [[gnu::always_inline]] inline
#else
#define ZQ_BLOCK_INLINE inline
#endif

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

// The lanes where a and b are the same. Folded, that is where they are
// equal, or differ in bit 0x20 alone and a is a letter (A to Z and a to z
// are the units whose form with that bit set is a to z): where a ^ b, with
// bit 0x20 set where a is a letter, is just that bit or none.
template <class V, bool folded>
ZQ_BLOCK_INLINE typename V::vec same(typename V::vec a, typename V::vec b) {
    if (!folded) return V::equal(a, b);
    const auto letter_bit = V::both(V::letter(a), V::splat(0x20));
    return V::equal(V::either(V::exclusive(a, b), letter_bit), letter_bit);
}

// The lanes where a and b differ, or, for strings, where a ends too:
// a & same is 0 exactly there.
template <class V, bool strings, bool folded>
ZQ_BLOCK_INLINE typename V::vec stop(typename V::vec a, typename V::vec b) {
    const auto s = same<V, folded>(a, b);
    return V::equal(strings ? V::both(s, a) : s, V::zero());
}

// The result at the first stop of mask m over the bytes at pa and pb, with
// `bits` mask bits a byte. Each unit's bits are all set or all clear, so the
// lowest bit set is a unit's first, and divided by `bits` its byte offset.
template <class V, bool folded, unsigned bits = V::mask_bits>
int difference(const char *pa, const char *pb, uint64_t m) {
    const size_t at = static_cast<unsigned>(__builtin_ctzll(m)) / bits;
    return order<folded>(*units(pa + at), *units(pb + at));
}

// The first look goes in steps of 16 units, one 64-bit mask each: one
// block, or two blocks' masks side by side, or, where those would not fit,
// the block type's mask of a pair (pair_mask_bits bits a byte).
constexpr size_t step_bytes = 32;
template <class V>
constexpr bool narrows_pairs = requires {
    V::pair_mask_bits;
};
template <class V>
constexpr unsigned step_bits = [] {
    if constexpr (narrows_pairs<V>)
        return V::pair_mask_bits;
    else
        return V::mask_bits;
}();

// The stops of the 16 units at pa and at pb, one mask of step_bits<V> bits
// a byte; for blocks, from the lanes that are the same, the mask turned over.
template <class V, bool strings, bool folded>
ZQ_BLOCK_INLINE uint64_t step_stops(const char *pa, const char *pb) {
    static_assert(step_bytes * step_bits<V> <= 64 &&
                  (V::bytes == step_bytes || 2 * V::bytes == step_bytes));
    const auto at = [&](size_t i) {
        const auto a = V::loadu(pa + i), b = V::loadu(pb + i);
        if constexpr (strings)
            return stop<V, strings, folded>(a, b);
        else
            return same<V, folded>(a, b);
    };
    uint64_t m;
    if constexpr (V::bytes == step_bytes)
        m = V::mask(at(0));
    else if constexpr (narrows_pairs<V>)
        m = V::pair_mask(at(0), at(V::bytes));
    else
        m = V::mask(at(0)) | V::mask(at(V::bytes)) << V::bytes * V::mask_bits;
    if constexpr (strings) return m;
    constexpr unsigned bits = step_bytes * step_bits<V>;
    return ~m & (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits % 64) - 1);
}

// The mask bits of the first k units of a step (k below 16).
template <class V>
uint64_t first_of_step(size_t k) {
    return (uint64_t{1} << 2 * step_bits<V> * k) - 1;
}

// The stops of the `size` bytes at pa and at pb, both perhaps unaligned:
// the mask of a line, or whether two lines hold any.
template <class V, bool strings, bool folded, size_t size = line<V>>
ZQ_BLOCK_INLINE auto stops(const char *pa, const char *pb) {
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
        constexpr unsigned bits = V::bytes * V::mask_bits;
        return (~V::mask(same) & (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits % 64) - 1)) != 0;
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

// The result at the first stop in the `size` bytes at pa and pb, which lie
// in their pages and within the count, or 0 where they hold none: line by
// line, or step by step where a step is the larger.
template <class V, bool strings, bool folded>
int first_stop_within(const char *pa, const char *pb, size_t size) {
    if constexpr (line<V> >= step_bytes) {
        for (size_t i = 0; i < size; i += line<V>)
            if (uint64_t m = stops<V, strings, folded>(pa + i, pb + i))
                return difference<V, folded>(pa + i, pb + i, m);
    } else {
        for (size_t i = 0; i < size; i += step_bytes)
            if (uint64_t m = step_stops<V, strings, folded>(pa + i, pb + i))
                return difference<V, folded, step_bits<V>>(pa + i, pb + i, m);
    }
    return 0;
}

// Whether the `size` bytes from p stay in its page.
template <size_t size>
bool stays_in_page(const char *p) {
    return (address(p) & (page - 1)) <= page - size;
}

// The comparison from a's aligned line at pa on, b's bytes at pb, the first
// of n units (at least one): what compare() leaves after the first bytes of
// both, all of them from `start` (a's) to pa compared already and without a
// stop. Out of line, so that a short string or count ends without its stack
// frame.
//
// Chunks of 128 bytes, as many as lie within the count and, for both, in the
// page they start in, each tested for a stop at once; the one that holds it
// is looked at again, a line or a step at a time. Where the count ends
// within the next chunk, its last 64 or 128 bytes so, where they lie in a
// page for both and after start; else, and where b's or a's page ends within
// the next chunk, a line at a time, b's part up to its page edge first.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_lines(const char *start, const char *pa, const char *pb, size_t n) {
    constexpr size_t per_line = line_units<V>, chunk = 128, per_chunk = chunk / 2;
    const auto within = [&n](uint64_t m) { return m & first_units<V>(n); };
    for (;;) {
        const size_t offset_a = address(pa) & (page - 1), offset_b = address(pb) & (page - 1);
        size_t k = std::min((page - std::max(offset_a, offset_b)) / chunk, n / per_chunk);
        for (; k; k--, pa += chunk, pb += chunk, n -= per_chunk)
            if (stops<V, strings, folded, chunk>(pa, pb))
                return first_stop_within<V, strings, folded>(pa, pb, chunk);
        if (!n) return 0;
        if (n < per_chunk) {
            // The count's last 64 or 128 bytes, the first of them perhaps seen.
            const size_t last = n <= per_chunk / 2 ? chunk / 2 : chunk;
            const char *ta = pa + 2 * n - last, *tb = pb + 2 * n - last;
            if (ta >= start &&
                (last == chunk ? stays_in_page<chunk>(ta) && stays_in_page<chunk>(tb)
                               : stays_in_page<chunk / 2>(ta) && stays_in_page<chunk / 2>(tb)))
                return first_stop_within<V, strings, folded>(ta, tb, last);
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
        pa += line<V>, pb += line<V>, n -= per_line;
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
    return compare_lines<V, strings, folded>(pa, pa + step, pb + step, n - step / 2);
}

// The bytes of each string that compare() looks at first: two steps.
constexpr size_t first_look = 2 * step_bytes;

// Whether the first 64 bytes from an address run into the next page.
inline bool near_end(uintptr_t p) {
    return (p & (page - 1)) > page - first_look;
}

// compare_after_a_step() where the count, above 32, lies in one page in a
// and in one in b: every read up to its end stays in the page of the unit
// that decides, so chunks of 128 bytes go on from the second step's end with
// no other test; then 64 bytes, where more than that are left, and the
// count's last 64, reaching back over units seen.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_within_pages(const char *pa, const char *pb, size_t n) {
    constexpr size_t chunk = 128, piece = chunk / 2;
    const char *const end = pa + 2 * n;
    const ptrdiff_t to_b = pb - pa;
    // From the block of a that holds the second step's end, aligned: its
    // units before it were in the steps.
    const char *p = pa + first_look - (address(pa) & (V::bytes - 1));
    for (; end - p >= static_cast<ptrdiff_t>(chunk); p += chunk)
        if (stops<V, strings, folded, chunk>(p, p + to_b))
            return first_stop_within<V, strings, folded>(p, p + to_b, chunk);
    if (end - p > static_cast<ptrdiff_t>(piece) && stops<V, strings, folded, piece>(p, p + to_b))
        return first_stop_within<V, strings, folded>(p, p + to_b, piece);
    p = end - piece;
    return first_stop_within<V, strings, folded>(p, p + to_b, piece);
}

// Whether the n units from p lie in one page.
inline bool in_one_page(const char *p, size_t n) {
    return (address(p) & (page - 1)) + 2 * n <= page;
}

// compare() after a first step of 16 units that held no stop, for a count
// above 16: the second step, which decides a string or count that ends in
// it; then, where the count lies in one page in each, chunks to its end,
// else the lines of a from its 65th byte on. Out of
// line, so that a string or count that the first step decides needs no
// registers kept for what follows.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_after_a_step(const char *pa, const char *pb, size_t n) {
    constexpr size_t per_step = step_bytes / 2;
    uint64_t m = step_stops<V, strings, folded>(pa + step_bytes, pb + step_bytes);
    if (n < 2 * per_step) m &= first_of_step<V>(n - per_step);
    if (m) return difference<V, folded, step_bits<V>>(pa + step_bytes, pb + step_bytes, m);
    if (n <= 2 * per_step) return 0;
    if (n <= page / 2 && in_one_page(pa, n) && in_one_page(pb, n))
        return compare_within_pages<V, strings, folded>(pa, pb, n);
    if ((address(pa) | address(pb)) & 1)
        return plain<strings, folded>(units(pa + first_look), units(pb + first_look),
                                      n - 2 * per_step);
    const size_t skip = static_cast<size_t>(line_of<V>(pa + first_look) - pa);
    return compare_lines<V, strings, folded>(pa, pa + skip, pb + skip, n - skip / 2);
}

// compare() from a first step of 16 units, for a count of 16 or more, where
// the first 64 bytes of both lie in their pages. The steps read from the
// addresses themselves, so each lane holds a unit even at an odd address;
// the aligned lines after them would not, and an odd address goes on in the
// plain loop.
template <class V, bool strings, bool folded>
[[gnu::always_inline]] inline int compare_from_a_step(const char *pa, const char *pb, size_t n) {
    if (uint64_t m = step_stops<V, strings, folded>(pa, pb))
        return difference<V, folded, step_bits<V>>(pa, pb, m);
    if (n == step_bytes / 2) return 0;
    return compare_after_a_step<V, strings, folded>(pa, pb, n);
}

// compare() where the OR of the two page offsets leaves no room for 64
// bytes after it, or the count is below 16: each address tested alone, the
// count's units alone in the first step. Out of line, as rare.
template <class V, bool strings, bool folded>
[[gnu::noinline]] int compare_aside(const char *pa, const char *pb, size_t n) {
    if (!n) return 0;
    const uintptr_t either = address(pa) | address(pb);
    if (near_end(either) && (near_end(address(pa)) || near_end(address(pb)))) {
        if (either & 1) return plain<strings, folded>(units(pa), units(pb), n);
        return compare_near_a_page_end<V, strings, folded>(pa, pb, n);
    }
    if (n >= step_bytes / 2) return compare_from_a_step<V, strings, folded>(pa, pb, n);
    const uint64_t m = step_stops<V, strings, folded>(pa, pb) & first_of_step<V>(n);
    return m ? difference<V, folded, step_bits<V>>(pa, pb, m) : 0;
}

// Every comparison in one: strings (wcscmp, and with a count wcsncmp) or
// blocks (wmemcmp), exact or folded (wcsicmp, wcsnicmp). The first stop
// within the count decides (strings without a count have SIZE_MAX), and no
// read goes into a page past the one that holds it, whatever n is.
// a is read in its aligned lines after the first bytes, b wherever that
// puts it. Where b's line's worth of bytes crosses a page, b's part up to
// the edge is compared first, against the units of a that start in a's line
// before; only when it holds no stop does the read go on across the edge.
// Inline in each export, so that wcscmp's count of SIZE_MAX is a constant.
// One test of the OR of both page offsets, at least either one, finds that
// both leave room for 64 bytes.
template <class V, bool strings, bool folded>
[[gnu::always_inline]] inline int compare(const zq_wchar *a, const zq_wchar *b, size_t n) {
    if (near_end(address(a) | address(b)) || n < step_bytes / 2) [[unlikely]]
        return compare_aside<V, strings, folded>(bytes(a), bytes(b), n);
    return compare_from_a_step<V, strings, folded>(bytes(a), bytes(b), n);
}

} // namespace
} // namespace zq

#undef ZQ_BLOCK_INLINE
