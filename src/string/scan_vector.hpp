// SPDX-License-Identifier: MIT
// The vector scans, written once over a block type `V` (16 or 32 bytes):
// included by scan_sse2.cpp and scan_avx2.cpp, each compiled for its own
// instruction set. Everything here has internal linkage, so the two copies
// never mix.
//
// Strings are read in aligned 64-byte lines, several blocks at a time. A
// line that holds a unit of the string (its terminator included) is
// readable, since it lies in the same page as that unit. So a line is read
// only once the lines before it were seen to hold no terminator, and
// reading on to the end of the line that holds the terminator never touches
// a page the plain loop would not. An unaligned read stays within the page
// (4096 bytes at least) of its first byte unless the string was seen to go
// on into the next page. wmemchr reads a block in the same aligned lines, up
// to the line of its first match or of the last unit of its count, and the
// comparisons read no page past the one that holds their first difference,
// terminator or last unit of the count. Each unit is compared whole: masks
// hold two bits per unit, one for each of its bytes, and an odd address,
// whose units straddle the lanes, takes the plain loop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ctype/ctype_tables.hpp"
#include "string/copy.hpp"
#include "string/scan.hpp"

namespace zq {
namespace {

constexpr size_t line = 64, page = 4096;

inline uintptr_t address(const void *p) {
    return reinterpret_cast<uintptr_t>(p);
}
inline const char *bytes(const zq_wchar *p) {
    return reinterpret_cast<const char *>(p);
}
inline zq_wchar *units(const char *p) {
    return const_cast<zq_wchar *>(reinterpret_cast<const zq_wchar *>(p));
}
inline size_t offset(const char *p) {
    return address(p) & (line - 1);
}
inline const char *line_of(const char *p) {
    return p - offset(p);
}

inline size_t first_unit(uint64_t mask) {
    return static_cast<size_t>(__builtin_ctzll(mask)) / 2;
}
inline size_t last_unit(uint64_t mask) {
    return static_cast<size_t>(63 - __builtin_clzll(mask)) / 2;
}

// test(v) maps a block to the lanes that hit. any: the hits of the 64 bytes
// at p folded into one block, for a cheap "none" test; hits: their exact mask.
template <class V, class Load, class Test>
typename V::vec any(const char *p, Load load, Test test) {
    auto v = test(load(p));
    for (size_t i = V::bytes; i < line; i += V::bytes) v = V::either(v, test(load(p + i)));
    return v;
}
template <class V, class Load, class Test>
uint64_t hits(const char *p, Load load, Test test) {
    uint64_t m = 0;
    for (size_t i = 0; i < line; i += V::bytes) m |= uint64_t{V::mask(test(load(p + i)))} << i;
    return m;
}

template <class V>
auto aligned() {
    return [](const char *p) { return V::load(p); };
}
// Tests hold the unit they look for as a number, not a block: a block in a
// closure that is passed out of line would need a realigned stack frame.
template <class V>
auto equal_to(zq_wint c) {
    return [c](typename V::vec v) { return V::equal(v, V::splat(c)); };
}
// The terminator or the character c.
template <class V>
auto zero_or(zq_wint c) {
    return [c](typename V::vec v) {
        return V::either(V::equal(v, V::zero()), V::equal(v, V::splat(c)));
    };
}

// Whether the 64 bytes from p run into the next page.
inline bool crosses_page(const char *p) {
    return (address(p) & (page - 1)) > page - line;
}

// The hits of the units of the string at s in its first 64 bytes, in order
// from s: one unaligned read where it stays in the page, else the line of s.
template <class V, class Test>
uint64_t first_hits(const zq_wchar *s, Test test) {
    const char *p = bytes(s);
    if (crosses_page(p)) return hits<V>(line_of(p), aligned<V>(), test) >> offset(p);
    return hits<V>(
        p, [](const char *q) { return V::loadu(q); }, test);
}

// The first unit that hits after the first 64 bytes at s, which held none.
// The lines after them are read in aligned pairs: both lie in one page.
template <class V, class Test>
[[gnu::noinline]] const zq_wchar *next_hit(const zq_wchar *s, Test test) {
    const auto load = aligned<V>();
    const char *p = line_of(bytes(s)) + line;
    if (address(p) & line) {
        if (V::mask(any<V>(p, load, test))) return units(p) + first_unit(hits<V>(p, load, test));
        p += line;
    }
    for (;; p += 2 * line) {
        const auto low = any<V>(p, load, test), high = any<V>(p + line, load, test);
        if (V::mask(V::either(low, high))) {
            if (!V::mask(low)) p += line;
            return units(p) + first_unit(hits<V>(p, load, test));
        }
    }
}

// Inline wherever it is used, so that the copies measure a short string
// without a call; the lines after the first 64 bytes are out of line.
template <class V>
[[gnu::always_inline]] inline size_t scan_wcslen(const zq_wchar *s) {
    if (address(s) & 1) return portable::wcslen(s);
    const auto test = equal_to<V>(0);
    if (uint64_t m = first_hits<V>(s, test)) return first_unit(m);
    return static_cast<size_t>(next_hit<V>(s, test) - s);
}

template <class V>
zq_wchar *scan_wcschr(const zq_wchar *s, zq_wint c) {
    if (c > 0xFFFF) return nullptr; // no unit equals it, and reading finds nothing else
    if (address(s) & 1) return portable::wcschr(s, c);
    const auto test = zero_or<V>(c);
    const uint64_t m = first_hits<V>(s, test);
    const zq_wchar *found = m ? s + first_unit(m) : next_hit<V>(s, test);
    return *found == c ? const_cast<zq_wchar *>(found) : nullptr;
}

inline uint64_t before_first(uint64_t z) {
    return (z & (0 - z)) - 1; // the units before the first one of z
}

// The last c from the line after the first 64 bytes at s on, or `last`.
// Out of line, so that short strings take no stack frame.
template <class V>
[[gnu::noinline]] const zq_wchar *last_after(const zq_wchar *s, zq_wint c, const zq_wchar *last) {
    const auto load = aligned<V>();
    const auto end = equal_to<V>(0), sought = equal_to<V>(c);
    // One line: whether it ends the string, with `last` brought up to it.
    const auto step = [&](const char *p) {
        if (V::mask(any<V>(p, load, end))) {
            const uint64_t m = hits<V>(p, load, sought) & before_first(hits<V>(p, load, end));
            if (m) last = units(p) + last_unit(m);
            return true;
        }
        if (V::mask(any<V>(p, load, sought))) last = units(p) + last_unit(hits<V>(p, load, sought));
        return false;
    };
    const char *p = line_of(bytes(s)) + line;
    if (address(p) & line) {
        if (step(p)) return last;
        p += line;
    }
    // Aligned pairs of lines, as in next_hit. A pair that holds c but no
    // terminator is only remembered; its last c is found once, at the end.
    const char *seen = nullptr;
    for (;; p += 2 * line) {
        const auto z = V::either(any<V>(p, load, end), any<V>(p + line, load, end));
        if (V::mask(z)) break;
        const auto m = V::either(any<V>(p, load, sought), any<V>(p + line, load, sought));
        if (V::mask(m)) seen = p;
    }
    const zq_wchar *before = last; // the last c before the terminator's pair
    if (seen) {
        const uint64_t high = hits<V>(seen + line, load, sought);
        before = high ? units(seen + line) + last_unit(high)
                      : units(seen) + last_unit(hits<V>(seen, load, sought));
    }
    last = before;
    if (!step(p)) step(p + line); // the pair holds the terminator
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
    const uint64_t z = first_hits<V>(s, equal_to<V>(0));
    uint64_t m = first_hits<V>(s, equal_to<V>(c));
    if (z) m &= before_first(z);
    const zq_wchar *last = m ? s + last_unit(m) : nullptr;
    return const_cast<zq_wchar *>(z ? last : last_after<V>(s, c, last));
}

// The first k units of a line, as mask bits: all of them from k = 32 on.
inline uint64_t first_units(size_t k) {
    return k >= line / 2 ? ~uint64_t{0} : (uint64_t{1} << 2 * k) - 1;
}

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

// The comparison unit by unit, for what the vectors cannot take.
template <bool strings, bool folded>
int plain(const zq_wchar *a, const zq_wchar *b, size_t n) {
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

template <bool folded>
int difference(const char *pa, const char *pb, uint64_t m) {
    const size_t i = first_unit(m);
    return order<folded>(units(pa)[i], units(pb)[i]);
}

// The stops of the `size` bytes at pa and at pb; both may be unaligned.
template <class V, bool strings, bool folded, size_t size = line>
auto stops(const char *pa, const char *pb) {
    if constexpr (size == line) {
        uint64_t m = 0;
        for (size_t i = 0; i < line; i += V::bytes)
            m |= uint64_t{V::mask(stop<V, strings, folded>(V::loadu(pa + i), V::loadu(pb + i)))}
                 << i;
        return m;
    } else {
        auto m = stop<V, strings, folded>(V::loadu(pa), V::loadu(pb));
        for (size_t i = V::bytes; i < size; i += V::bytes)
            m = V::either(m, stop<V, strings, folded>(V::loadu(pa + i), V::loadu(pb + i)));
        return V::mask(m) != 0;
    }
}

// The units from p to the end of its page, where the 64 bytes at p cross it.
inline size_t to_page_end(const char *p) {
    return crosses_page(p) ? (page - (address(p) & (page - 1))) / 2 : line / 2;
}

// Every comparison in one: strings (wcscmp, and with a count wcsncmp) or
// blocks (wmemcmp), exact or folded (wcsicmp, wcsnicmp). The first stop
// within the count decides (strings without a count have SIZE_MAX), and no
// read goes into a page past the one that holds it, whatever n is.
// a is read in its aligned lines after the first 64 bytes, b wherever that
// puts it. Where b's 64 bytes cross a page, b's line up to the edge is
// compared first, against the units of a that start in a's line before;
// only when it holds no stop does the read go on across the edge.
template <class V, bool strings, bool folded>
int compare(const zq_wchar *a, const zq_wchar *b, size_t n) {
    if (!n) return 0;
    if ((address(a) | address(b)) & 1) return plain<strings, folded>(a, b, n);
    constexpr size_t per_line = line / 2;
    // One block of each first, where neither runs into the next page: a
    // short string or count ends there.
    const auto in_page = [](const zq_wchar *p) {
        return (address(p) & (page - 1)) <= page - V::bytes;
    };
    if (in_page(a) && in_page(b)) {
        const uint64_t m = V::mask(stop<V, strings, folded>(V::loadu(a), V::loadu(b)));
        if (uint64_t k = m & first_units(n)) return difference<folded>(bytes(a), bytes(b), k);
        if (n <= V::bytes / 2) return 0;
    }
    // First, one by one up to the edge of a page that the first 64 bytes of
    // either would cross: fewer than 32 units, twice at most.
    while (crosses_page(bytes(a)) || crosses_page(bytes(b))) {
        const size_t k = std::min({to_page_end(bytes(a)), to_page_end(bytes(b)), n});
        const size_t i = first_stop<strings, folded>(a, b, k);
        if (i < k) return order<folded>(a[i], b[i]);
        a += k, b += k, n -= k;
        if (!n) return 0;
    }
    const char *pa = bytes(a), *pb = bytes(b);
    const auto within = [&n](uint64_t m) { return m & first_units(n); };
    if (uint64_t m = within(stops<V, strings, folded>(pa, pb)))
        return difference<folded>(pa, pb, m);
    if (n <= per_line) return 0;
    const size_t step = line - offset(pa);
    pa += step, pb += step, n -= step / 2;
    for (;; pa += line, pb += line, n -= per_line) {
        // Two lines of a at once where they are an aligned pair, so in one
        // page, and the same 128 bytes of b stay in its page.
        if (!(address(pa) & line) && (address(pb) & (page - 1)) <= page - 2 * line &&
            n >= 2 * per_line && !stops<V, strings, folded, 2 * line>(pa, pb)) {
            pa += line, pb += line, n -= per_line;
            if (n == per_line) return 0;
            continue;
        }
        if (crosses_page(pb)) {
            const size_t o = offset(pb);
            if (uint64_t m = within(stops<V, strings, folded>(pa - o, pb - o) >> o))
                return difference<folded>(pa, pb, m);
            if (n <= (line - o) / 2) return 0;
        }
        if (uint64_t m = within(stops<V, strings, folded>(pa, pb)))
            return difference<folded>(pa, pb, m);
        if (n <= per_line) return 0;
    }
}

// zq_wmemset: the low 16 bits of c in each of the n units at s, each unit
// stored once or, where two stores overlap, twice with the same value:
// unaligned stores at both ends, aligned ones between.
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

// A block is read in the aligned lines that hold its units, as a string is,
// and no further than the line of the first match or of the last unit of
// the count: a count larger than the readable memory is safe when a match
// comes first, as for the plain loop.
template <class V>
zq_wchar *scan_wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    if (c > 0xFFFF || n == 0) return nullptr;
    if (address(s) & 1) return portable::wmemchr(s, c, n);
    constexpr size_t per_line = line / 2;
    const auto load = aligned<V>();
    const auto test = equal_to<V>(c);
    const char *p = line_of(bytes(s));
    const size_t first = per_line - offset(bytes(s)) / 2; // units from s to the end of its line
    uint64_t m = hits<V>(p, load, test) >> offset(bytes(s));
    if (n <= first) m &= first_units(n);
    if (m || n <= first) return m ? const_cast<zq_wchar *>(s) + first_unit(m) : nullptr;
    n -= first; // the units left, from the next line on
    p += line;
    // The match in the line at q, `left` units of the count in it.
    const auto found = [&](const char *q, size_t left) {
        const uint64_t h = hits<V>(q, load, test) & first_units(left);
        return h ? units(q) + first_unit(h) : nullptr;
    };
    if ((address(p) & line) && n > per_line) { // on to an aligned pair
        if (V::mask(any<V>(p, load, test))) return found(p, per_line);
        p += line, n -= per_line;
    }
    // Pairs of lines in one page, while the count goes past both.
    for (; n > 2 * per_line; p += 2 * line, n -= 2 * per_line) {
        const auto low = any<V>(p, load, test), high = any<V>(p + line, load, test);
        if (V::mask(V::either(low, high)))
            return V::mask(low) ? found(p, per_line) : found(p + line, per_line);
    }
    // The one or two lines that hold the last unit of the count.
    if (zq_wchar *r = found(p, n)) return r;
    return n > per_line ? found(p + line, n - per_line) : nullptr;
}

// The copies with the scans inlined: a short string costs no further call.
template <class V>
using vector_strings = strings_over<scan_wcslen<V>, length_within<scan_wmemchr<V>>>;

} // namespace
} // namespace zq

// Defines zq::<ns>::wcslen and the rest over the block type V.
#define ZQ_DEFINE_SCANS(ns, V)                                                                     \
    size_t zq::ns::wcslen(const zq_wchar *s) {                                                     \
        return scan_wcslen<V>(s);                                                                  \
    }                                                                                              \
    zq_wchar *zq::ns::wcscpy(zq_wchar *d, const zq_wchar *s) {                                     \
        return vector_strings<V>::wcscpy(d, s);                                                    \
    }                                                                                              \
    zq_wchar *zq::ns::wcsncpy(zq_wchar *d, const zq_wchar *s, size_t n) {                          \
        return vector_strings<V>::wcsncpy(d, s, n);                                                \
    }                                                                                              \
    zq_wchar *zq::ns::wcscat(zq_wchar *d, const zq_wchar *s) {                                     \
        return vector_strings<V>::wcscat(d, s);                                                    \
    }                                                                                              \
    zq_wchar *zq::ns::wcsncat(zq_wchar *d, const zq_wchar *s, size_t n) {                          \
        return vector_strings<V>::wcsncat(d, s, n);                                                \
    }                                                                                              \
    zq_wchar *zq::ns::wcschr(const zq_wchar *s, zq_wint c) {                                       \
        return scan_wcschr<V>(s, c);                                                               \
    }                                                                                              \
    zq_wchar *zq::ns::wcsrchr(const zq_wchar *s, zq_wint c) {                                      \
        return scan_wcsrchr<V>(s, c);                                                              \
    }                                                                                              \
    int zq::ns::wcscmp(const zq_wchar *a, const zq_wchar *b) {                                     \
        return compare<V, true, false>(a, b, SIZE_MAX);                                            \
    }                                                                                              \
    int zq::ns::wcsncmp(const zq_wchar *a, const zq_wchar *b, size_t n) {                          \
        return compare<V, true, false>(a, b, n);                                                   \
    }                                                                                              \
    int zq::ns::wcsicmp(const zq_wchar *a, const zq_wchar *b) {                                    \
        return compare<V, true, true>(a, b, SIZE_MAX);                                             \
    }                                                                                              \
    int zq::ns::wcsnicmp(const zq_wchar *a, const zq_wchar *b, size_t n) {                         \
        return compare<V, true, true>(a, b, n);                                                    \
    }                                                                                              \
    zq_wchar *zq::ns::wmemset(zq_wchar *s, zq_wint c, size_t n) {                                  \
        return fill<V>(s, c, n);                                                                   \
    }                                                                                              \
    zq_wchar *zq::ns::wmemchr(const zq_wchar *s, zq_wint c, size_t n) {                            \
        return scan_wmemchr<V>(s, c, n);                                                           \
    }                                                                                              \
    int zq::ns::wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n) {                          \
        return compare<V, false, false>(a, b, n);                                                  \
    }
