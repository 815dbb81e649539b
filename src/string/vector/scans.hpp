// SPDX-License-Identifier: MIT
// The vector scans for a unit: wcslen, wcschr, wcsrchr and wmemchr, over the
// line reading of lines.hpp.
#pragma once

#include <bit>
#include <limits>

#include "string/copy.hpp"
#include "string/vector/lines.hpp"

namespace zq {
namespace {

// The bytes from the first unit that every scan reads before its loop, a
// line at a time and unaligned, where they lie in the page of that unit.
constexpr size_t head = 64;

// Whether s is even and its first `head` bytes lie in its page, in one test:
// rotated right by one, the address's bit 0 comes to the top.
inline bool head_in_page(const zq_wchar *s) {
    constexpr uintptr_t odd = uintptr_t{1} << (std::numeric_limits<uintptr_t>::digits - 1);
    return (std::rotr(address(s), 1) & (odd | (page - 1) >> 1)) <= (page - head) / 2;
}

// The bytes of the aligned groups of lines that the scans read at once past
// their head: a pair of lines, and at least 64 bytes, so that a group of
// lines of one block gives a mask for more than one of them. A group lies in
// one page.
template <class V>
constexpr size_t group = 2 * line<V> > 64 ? 2 * line<V> : 64;

// The hits of the group at g folded into one block, for a cheap "none" test.
template <class V, class Load, class Test>
typename V::vec folded(const char *g, Load load, Test test) {
    auto v = any<V>(g, load, test);
    for (size_t i = line<V>; i < group<V>; i += line<V>)
        v = V::either(v, any<V>(g + i, load, test));
    return v;
}

// The first unit that hits from the aligned line at p on, where the units
// of the string before it held none: lines up to an aligned group, then
// whole groups.
template <class V, class Test>
const zq_wchar *next_hit(const char *p, Test test) {
    const auto load = aligned<V>();
    const auto first_in = [&](const char *q) {
        return units(q) + first_unit<V>(hits<V>(q, load, test));
    };
    if (address(p) & (group<V> - 1)) {
        for (size_t i = line<V>;; i += line<V>) {
            if (V::mask(any<V>(p, load, test))) return first_in(p);
            p += line<V>;
            if (i + line<V> == group<V> || !(address(p) & (group<V> - 1))) break;
        }
    }
    for (;; p += group<V>) {
        if (V::mask(folded<V>(p, load, test))) {
            for (size_t i = 0; i + line<V> < group<V>; i += line<V>)
                if (V::mask(any<V>(p + i, load, test))) return first_in(p + i);
            return first_in(p + group<V> - line<V>);
        }
    }
}

// done(k), k the units from s to the first unit of the string at s that
// hits; the first bytes are read as the lines of the head, then the aligned
// lines after it. The part past the head, and a head that does not lie in
// the page, are out of line: the path of a short string needs no stack frame
// and ends in a jump there.
template <class V, class Test, class Done>
[[gnu::noinline]] auto done_with_hit_after(const zq_wchar *s, const char *p, Test test, Done done) {
    return done(static_cast<size_t>(next_hit<V>(p, test) - s));
}
template <class V, class Test, class Done, class Plain>
[[gnu::noinline]] auto done_with_hit_near_edge(const zq_wchar *s, Test test, Done done,
                                               Plain plain) {
    if (address(s) & 1) return plain(s);
    const char *p = bytes(s);
    if (uint64_t m = from<V>(hits<V>(line_of<V>(p), aligned<V>(), test), p))
        return done(first_unit<V>(m));
    return done_with_hit_after<V>(s, line_of<V>(p) + line<V>, test, done);
}
// The lines of the head from its byte i on, each tested on its own (not in a
// loop), so that each line's exit finds its own result.
template <class V, size_t i, class Test, class Done>
[[gnu::always_inline]] inline auto head_lines(const zq_wchar *s, Test test, Done done) {
    const char *p = bytes(s);
    const auto loadu = [](const char *q) { return V::loadu(q); };
    if (uint64_t m = hits<V>(p + i, loadu, test)) return done(i / 2 + first_unit<V>(m));
    if constexpr (i + line<V> < head)
        return head_lines<V, i + line<V>>(s, test, done);
    else
        return done_with_hit_after<V>(s, line_of<V>(p + head), test, done);
}
template <class V, class Test, class Done, class Plain>
[[gnu::always_inline]] inline auto head_hit(const zq_wchar *s, Test test, Done done, Plain plain) {
    if (!head_in_page(s)) [[unlikely]]
        return done_with_hit_near_edge<V>(s, test, done, plain);
    return head_lines<V, 0>(s, test, done);
}

// Inline wherever it is used, so that the copies measure a short string
// without a call.
template <class V>
[[gnu::always_inline]] inline size_t scan_wcslen(const zq_wchar *s) {
    return head_hit<V>(
        s, equal_to<V>(0), [](size_t k) { return k; },
        [](const zq_wchar *t) { return portable::wcslen(t); });
}

// wcscpy as a scan that ends in the copy: where the terminator lies past the
// first bytes, the copy is made by the out-of-line part of the scan, so that
// a short string takes no stack frame.
template <class V>
zq_wchar *scan_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    return head_hit<V>(
        src, equal_to<V>(0), [dst, src](size_t k) { return copy(dst, src, k + 1); },
        [dst](const zq_wchar *t) { return portable::wcscpy(dst, t); });
}

// A c above 0xFFFF equals no unit: where a unit equals its low 16 bits, the
// test of the unit found gives null, as at the terminator.
template <class V>
zq_wchar *scan_wcschr(const zq_wchar *s, zq_wint c) {
    return head_hit<V>(
        s, zero_or<V>(c),
        [s, c](size_t k) { return s[k] == c ? const_cast<zq_wchar *>(s) + k : nullptr; },
        [c](const zq_wchar *t) { return portable::wcschr(t, c); });
}

// The last c in the group at g, found from its last line back; the group
// holds one.
template <class V>
const zq_wchar *last_in_group(const char *g, zq_wint c) {
    const auto sought = equal_to<V>(c);
    for (const char *q = g + group<V> - line<V>;; q -= line<V>)
        if (uint64_t m = hits<V>(q, aligned<V>(), sought)) return units(q) + last_unit<V>(m);
}

// The last c from the aligned line at p on, before the terminator, or
// `last`. Out of line, so that short strings take no stack frame.
template <class V>
[[gnu::noinline]] const zq_wchar *last_after(const char *p, zq_wint c, const zq_wchar *last) {
    const auto load = aligned<V>();
    const auto end = equal_to<V>(0), sought = equal_to<V>(c);
    // One line: whether it ends the string, with `last` brought up to it.
    const auto step = [&](const char *q) {
        if (V::mask(any<V>(q, load, end))) {
            const uint64_t m = hits<V>(q, load, sought) & before_first(hits<V>(q, load, end));
            if (m) last = units(q) + last_unit<V>(m);
            return true;
        }
        if (V::mask(any<V>(q, load, sought)))
            last = units(q) + last_unit<V>(hits<V>(q, load, sought));
        return false;
    };
    for (; address(p) & (group<V> - 1); p += line<V>)
        if (step(p)) return last;
    // Aligned groups, which lie in one page, as the pairs of next_hit do. A
    // group that holds c but no terminator is only remembered; its last c is
    // found once, at the end.
    const char *seen = nullptr;
    for (;; p += group<V>) {
        if (V::mask(folded<V>(p, load, end))) break;
        if (V::mask(folded<V>(p, load, sought))) seen = p;
    }
    if (seen) last = last_in_group<V>(seen, c); // the last c before the terminator's group
    // The group that holds the terminator.
    for (;; p += line<V>)
        if (step(p)) return last;
}

// Out of line, like last_after, so that wcsrchr's own path needs no frame.
template <class V>
[[gnu::noinline]] zq_wchar *terminator_of(const zq_wchar *s) {
    return const_cast<zq_wchar *>(s) + scan_wcslen<V>(s);
}

// wcsrchr where the head does not lie in the page: the line of s, then the
// lines after it.
template <class V>
[[gnu::noinline]] zq_wchar *last_near_edge(const zq_wchar *s, zq_wint c) {
    if (address(s) & 1) return portable::wcsrchr(s, c);
    const char *p = bytes(s);
    const uint64_t z = from<V>(hits<V>(line_of<V>(p), aligned<V>(), equal_to<V>(0)), p);
    uint64_t m = from<V>(hits<V>(line_of<V>(p), aligned<V>(), equal_to<V>(c)), p);
    const zq_wchar *last = nullptr;
    if (z) m &= z ^ (z - 1);
    if (m) last = s + last_unit<V>(m);
    return const_cast<zq_wchar *>(z ? last : last_after<V>(line_of<V>(p) + line<V>, c, last));
}

// The last c in the lines of the head before its byte i, which hold no
// terminator, or null: the lines are tested from the last one back.
template <class V, size_t i>
[[gnu::always_inline]] inline const zq_wchar *last_before(const zq_wchar *s, zq_wint c) {
    if constexpr (i == 0) {
        return nullptr;
    } else {
        constexpr size_t j = i - line<V>;
        const auto loadu = [](const char *q) { return V::loadu(q); };
        if (uint64_t m = hits<V>(bytes(s) + j, loadu, equal_to<V>(c)))
            return s + j / 2 + last_unit<V>(m);
        return last_before<V, j>(s, c);
    }
}

// The last c of the string at s, from byte i of the head on: the lines are
// searched for the terminator alone, and only the line that holds it, then
// those before it, for c.
template <class V, size_t i>
[[gnu::always_inline]] inline zq_wchar *head_last(const zq_wchar *s, zq_wint c) {
    const char *p = bytes(s);
    const auto loadu = [](const char *q) { return V::loadu(q); };
    if (uint64_t z = hits<V>(p + i, loadu, equal_to<V>(0))) {
        // z ^ (z - 1): the units up to the first terminator, which is no c.
        if (uint64_t m = hits<V>(p + i, loadu, equal_to<V>(c)) & (z ^ (z - 1)))
            return const_cast<zq_wchar *>(s) + i / 2 + last_unit<V>(m);
        return const_cast<zq_wchar *>(last_before<V, i>(s, c));
    }
    if constexpr (i + line<V> < head)
        return head_last<V, i + line<V>>(s, c);
    else
        return const_cast<zq_wchar *>(
            last_after<V>(line_of<V>(p + head), c, last_before<V, head>(s, c)));
}

template <class V>
zq_wchar *scan_wcsrchr(const zq_wchar *s, zq_wint c) {
    // c is 0 or above 0xFFFF: the terminator, or no unit.
    if (c - 1 >= 0xFFFF) [[unlikely]]
        return c ? nullptr : terminator_of<V>(s);
    if (!head_in_page(s)) [[unlikely]]
        return last_near_edge<V>(s, c);
    return head_last<V, 0>(s, c);
}

// wmemchr from the aligned line at p on, n >= 1 units counted from p. A
// block is read in the aligned lines that hold its units, as a string is,
// and no further than the line of the first match or of the last unit of
// the count: a count larger than the readable memory is safe when a match
// comes first, as for the plain loop. Whole groups of lines, as wcsrchr
// reads them, while the count goes past them.
template <class V>
[[gnu::noinline]] zq_wchar *match_in_lines(const char *p, zq_wint c, size_t n) {
    constexpr size_t per_line = line_units<V>, per_group = group<V> / 2;
    const auto load = aligned<V>();
    const auto test = equal_to<V>(c);
    // The match in the line at q, `left` units of the count in it.
    const auto found = [&](const char *q, size_t left) {
        const uint64_t h = hits<V>(q, load, test) & first_units<V>(left);
        return h ? units(q) + first_unit<V>(h) : nullptr;
    };
    // On to an aligned group: at most all its lines but one.
    for (size_t i = line<V>; i < group<V> && (address(p) & (group<V> - 1)) && n > per_line;
         i += line<V>, p += line<V>, n -= per_line)
        if (V::mask(any<V>(p, load, test))) return found(p, per_line);
    for (; n > per_group; p += group<V>, n -= per_group) {
        if (V::mask(folded<V>(p, load, test))) {
            for (size_t i = 0; i + line<V> < group<V>; i += line<V>)
                if (zq_wchar *r = found(p + i, per_line)) return r;
            return found(p + group<V> - line<V>, per_line); // the group holds a match
        }
    }
    // The lines that hold the last unit of the count, n <= per_group.
    for (size_t i = 0; i + line<V> < group<V>; i += line<V>) {
        if (zq_wchar *r = found(p + i, n - i / 2)) return r;
        if (n <= i / 2 + per_line) return nullptr;
    }
    return found(p + group<V> - line<V>, n - per_group + per_line);
}

// wmemchr where the head does not lie in the page: the line of s, then the
// lines after it.
template <class V>
[[gnu::noinline]] zq_wchar *match_near_edge(const zq_wchar *s, zq_wint c, size_t n) {
    if (address(s) & 1) return portable::wmemchr(s, c, n);
    const char *p = line_of<V>(bytes(s));
    // The units from s to the end of its line.
    const size_t first = line_units<V> - offset<V>(bytes(s)) / 2;
    uint64_t m = from<V>(hits<V>(p, aligned<V>(), equal_to<V>(c)), bytes(s));
    if (n <= first) m &= first_units<V>(n);
    if (m || n <= first) return m ? const_cast<zq_wchar *>(s) + first_unit<V>(m) : nullptr;
    return match_in_lines<V>(p + line<V>, c, n - first);
}

// wmemchr from byte i of the head on, n units counted from s: the first
// match of a line is tested against the count, and the count ends the search
// in the line where it ends; then the aligned lines after the head.
template <class V, size_t i>
[[gnu::always_inline]] inline zq_wchar *head_match(const zq_wchar *s, zq_wint c, size_t n) {
    const char *p = bytes(s);
    const auto loadu = [](const char *q) { return V::loadu(q); };
    // A match is laid out as the straight path: where a short block ends.
    if (uint64_t m = hits<V>(p + i, loadu, equal_to<V>(c))) [[likely]] {
        const size_t k = i / 2 + first_unit<V>(m);
        return k < n ? const_cast<zq_wchar *>(s) + k : nullptr;
    }
    if (n <= i / 2 + line_units<V>) return nullptr;
    if constexpr (i + line<V> < head) {
        return head_match<V, i + line<V>>(s, c, n);
    } else {
        const char *q = line_of<V>(p + head);
        return match_in_lines<V>(q, c, n - static_cast<size_t>(q - p) / 2);
    }
}

template <class V>
[[gnu::always_inline]] inline zq_wchar *scan_wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    if (c > 0xFFFF || n == 0) [[unlikely]]
        return nullptr;
    if (!head_in_page(s)) [[unlikely]]
        return match_near_edge<V>(s, c, n);
    return head_match<V, 0>(s, c, n);
}

} // namespace
} // namespace zq
