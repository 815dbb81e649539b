// SPDX-License-Identifier: MIT
// The vector scans for a unit: wcslen, wcschr, wcsrchr and wmemchr, over the
// line reading of lines.hpp.
#pragma once

#include "string/copy.hpp"
#include "string/vector/lines.hpp"

namespace zq {
namespace {

// Inline wherever it is used, so that the copies measure a short string
// without a call; the lines after the first are out of line.
template <class V>
[[gnu::always_inline]] inline size_t scan_wcslen(const zq_wchar *s) {
    if (address(s) & 1) return portable::wcslen(s);
    return first_hit<V>(s, equal_to<V>(0),
                        [s](const zq_wchar *end) { return static_cast<size_t>(end - s); });
}

// wcscpy as a scan that ends in the copy: where the terminator lies past the
// first bytes, the copy is made by the out-of-line part of the scan, so that
// a short string takes no stack frame. For block types whose CPU keeps a
// call's return address in a register (V::link_register), which a path that
// calls on must save.
template <class V>
zq_wchar *scan_wcscpy(zq_wchar *dst, const zq_wchar *src) {
    if (address(src) & 1) return portable::wcscpy(dst, src);
    return first_hit<V>(src, equal_to<V>(0), [dst, src](const zq_wchar *end) {
        return copy(dst, src, static_cast<size_t>(end - src) + 1);
    });
}

template <class V>
zq_wchar *scan_wcschr(const zq_wchar *s, zq_wint c) {
    if (c > 0xFFFF) return nullptr; // no unit equals it, and reading finds nothing else
    if (address(s) & 1) return portable::wcschr(s, c);
    return first_hit<V>(s, zero_or<V>(c), [c](const zq_wchar *found) {
        return *found == c ? const_cast<zq_wchar *>(found) : nullptr;
    });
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
    if (address(p) & line<V>) {
        if (step(p)) return last;
        p += line<V>;
    }
    // Aligned pairs of lines, as in next_hit. A pair that holds c but no
    // terminator is only remembered; its last c is found once, at the end.
    const char *seen = nullptr;
    for (;; p += 2 * line<V>) {
        const auto z = V::either(any<V>(p, load, end), any<V>(p + line<V>, load, end));
        if (V::mask(z)) break;
        const auto m = V::either(any<V>(p, load, sought), any<V>(p + line<V>, load, sought));
        if (V::mask(m)) seen = p;
    }
    const zq_wchar *before = last; // the last c before the terminator's pair
    if (seen) {
        const uint64_t high = hits<V>(seen + line<V>, load, sought);
        before = high ? units(seen + line<V>) + last_unit<V>(high)
                      : units(seen) + last_unit<V>(hits<V>(seen, load, sought));
    }
    last = before;
    if (!step(p)) step(p + line<V>); // the pair holds the terminator
    return last;
}

// Out of line, like last_after, so that wcsrchr's own path needs no frame.
template <class V>
[[gnu::noinline]] zq_wchar *terminator_of(const zq_wchar *s) {
    return const_cast<zq_wchar *>(s) + scan_wcslen<V>(s);
}

template <class V>
zq_wchar *scan_wcsrchr(const zq_wchar *s, zq_wint c) {
    if (c > 0xFFFF) return nullptr;
    if (c == 0) return terminator_of<V>(s);
    if (address(s) & 1) return portable::wcsrchr(s, c);
    const char *p = bytes(s);
    const zq_wchar *last = nullptr;
    // The first 64 bytes unaligned where they stay in the page, a line at a
    // time, as first_hit reads them; else the line of s.
    constexpr size_t first = 64;
    if ((address(p) & (page - 1)) <= page - first) {
        const auto loadu = [](const char *q) { return V::loadu(q); };
        if constexpr (line_is_block<V>) {
            // Where the first bytes are several lines, the mask of the last
            // one that holds c is kept, and its last c found once, at the end.
            uint64_t seen = 0;
            size_t at = 0;
            for (size_t i = 0; i < first; i += line<V>) {
                const uint64_t z = hits<V>(p + i, loadu, equal_to<V>(0));
                uint64_t m = hits<V>(p + i, loadu, equal_to<V>(c));
                if (z) {
                    m &= before_first(z);
                    if (m) return const_cast<zq_wchar *>(s) + i / 2 + last_unit<V>(m);
                    return seen ? const_cast<zq_wchar *>(s) + at / 2 + last_unit<V>(seen) : nullptr;
                }
                if (m) seen = m, at = i;
            }
            if (seen) last = s + at / 2 + last_unit<V>(seen);
            return const_cast<zq_wchar *>(last_after<V>(line_of<V>(p + first), c, last));
        }
        for (size_t i = 0; i < first; i += line<V>) {
            const uint64_t z = hits<V>(p + i, loadu, equal_to<V>(0));
            uint64_t m = hits<V>(p + i, loadu, equal_to<V>(c));
            if (z) m &= before_first(z);
            if (m) last = s + i / 2 + last_unit<V>(m);
            if (z) return const_cast<zq_wchar *>(last);
        }
        return const_cast<zq_wchar *>(last_after<V>(line_of<V>(p + first), c, last));
    }
    const uint64_t z = from<V>(hits<V>(line_of<V>(p), aligned<V>(), equal_to<V>(0)), p);
    uint64_t m = from<V>(hits<V>(line_of<V>(p), aligned<V>(), equal_to<V>(c)), p);
    if (z) m &= before_first(z);
    if (m) last = s + last_unit<V>(m);
    return const_cast<zq_wchar *>(z ? last : last_after<V>(line_of<V>(p) + line<V>, c, last));
}

// A block is read in the aligned lines that hold its units, as a string is,
// and no further than the line of the first match or of the last unit of
// the count: a count larger than the readable memory is safe when a match
// comes first, as for the plain loop.
template <class V>
zq_wchar *scan_wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    if (c > 0xFFFF || n == 0) return nullptr;
    if (address(s) & 1) return portable::wmemchr(s, c, n);
    constexpr size_t per_line = line_units<V>;
    const auto load = aligned<V>();
    const auto test = equal_to<V>(c);
    const char *p = line_of<V>(bytes(s));
    const size_t first = per_line - offset<V>(bytes(s)) / 2; // units from s to the end of its line
    uint64_t m = from<V>(hits<V>(p, load, test), bytes(s));
    if (n <= first) m &= first_units<V>(n);
    if (m || n <= first) return m ? const_cast<zq_wchar *>(s) + first_unit<V>(m) : nullptr;
    n -= first; // the units left, from the next line on
    p += line<V>;
    // The match in the line at q, `left` units of the count in it.
    const auto found = [&](const char *q, size_t left) {
        const uint64_t h = hits<V>(q, load, test) & first_units<V>(left);
        return h ? units(q) + first_unit<V>(h) : nullptr;
    };
    if ((address(p) & line<V>) && n > per_line) { // on to an aligned pair
        if (V::mask(any<V>(p, load, test))) return found(p, per_line);
        p += line<V>, n -= per_line;
    }
    // Pairs of lines in one page, while the count goes past both.
    for (; n > 2 * per_line; p += 2 * line<V>, n -= 2 * per_line) {
        const auto low = any<V>(p, load, test), high = any<V>(p + line<V>, load, test);
        if (V::mask(V::either(low, high)))
            return V::mask(low) ? found(p, per_line) : found(p + line<V>, per_line);
    }
    // The one or two lines that hold the last unit of the count.
    if (zq_wchar *r = found(p, n)) return r;
    return n > per_line ? found(p + line<V>, n - per_line) : nullptr;
}

} // namespace
} // namespace zq
