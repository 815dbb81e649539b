// SPDX-License-Identifier: MIT
// Searching strings for a unit, by the plain loops (exports.cpp chooses
// among the versions), or for a string.
#include "string/search.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include <libwchar.h>

#include "string/scan.hpp"
#if ZQ_VECTOR
#include "string/vector/windows.hpp"
#endif

zq_wchar *zq::portable::wcschr(const zq_wchar *s, zq_wint c) {
    for (;; s++) {
        if (*s == c) return const_cast<zq_wchar *>(s);
        if (!*s) return nullptr;
    }
}

zq_wchar *zq::portable::wcsrchr(const zq_wchar *s, zq_wint c) {
    const zq_wchar *last = nullptr;
    for (;; s++) {
        if (*s == c) last = s;
        if (!*s) return const_cast<zq_wchar *>(last);
    }
}

namespace {

// The start of the lexicographically greatest suffix of x[0, m) (with the
// order reversed when `reversed`) and the period of that suffix.
struct suffix {
    size_t start, period;
};

suffix greatest_suffix(const zq_wchar *x, size_t m, bool reversed) {
    size_t i = 0, j = 1, k = 0, p = 1; // i: best so far, j: its rival, k: units matched
    while (j + k < m) {
        const zq_wchar a = x[i + k], b = x[j + k];
        if (a == b) {
            if (++k == p) {
                j += p;
                k = 0;
            }
        } else if (reversed ? b < a : b > a) {
            i = j++;
            k = 0;
            p = 1;
        } else {
            j += k + 1;
            k = 0;
            p = j - i;
        }
    }
    return {i, p};
}

std::uint64_t four_units(const zq_wchar *p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t two_units(const zq_wchar *p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first index from k on where stop holds, four tests a turn, so that
// the loop's own step and test come once in four units.
template <class Stop>
[[gnu::always_inline]] inline size_t first_index(size_t k, Stop stop) {
    for (;; k += 4) {
        if (stop(k)) return k;
        if (stop(k + 1)) return k + 1;
        if (stop(k + 2)) return k + 2;
        if (stop(k + 3)) return k + 3;
    }
}

// n when a[0, n) and b[0, n) are equal; otherwise a count of equal units
// from the first, rounded down to a block of four. Four units a compare.
[[gnu::always_inline]] inline size_t equal_units(const zq_wchar *a, const zq_wchar *b, size_t n) {
    if (n < 4) {
        if (n < 2) return n && a[0] != b[0] ? 0 : n;
        return two_units(a) == two_units(b) && two_units(a + n - 2) == two_units(b + n - 2) ? n : 0;
    }
    size_t i = 0;
    for (; i + 4 < n; i += 4)
        if (four_units(a + i) != four_units(b + i)) return i;
    return four_units(a + n - 4) == four_units(b + n - 4) ? n : i;
}

// The units from p on up to the first that is `unit`, sixteen by hand, then
// by wcschr; null where the string ends first.
const zq_wchar *find_unit(const zq_wchar *p, zq_wchar unit) {
    for (int k = 0; k < 4; k++, p += 4) {
        if (p[0] == unit) return p;
        if (!p[0]) return nullptr;
        if (p[1] == unit) return p + 1;
        if (!p[1]) return nullptr;
        if (p[2] == unit) return p + 2;
        if (!p[2]) return nullptr;
        if (p[3] == unit) return p + 3;
        if (!p[3]) return nullptr;
    }
    return zq::wcschr(p, unit);
}

zq::search_state finished(const zq_wchar *found) {
    return {true, found, nullptr, 0};
}

// Each window is found by its last unit and compared: quick where that unit
// is rare, as the last unit of a word or of a near miss mostly is. Once the
// work (16 units a window besides the units compared) outgrows the units
// passed by 16, the search is handed on, so that it stays linear.
[[gnu::always_inline]] inline zq::search_state by_last_unit(const zq_wchar *y, const zq_wchar *p,
                                                            const zq_wchar *x, size_t m) {
    const zq_wchar last = x[m - 1];
    size_t work = 0;
    for (;;) {
        if (!(p = find_unit(p, last))) return finished(nullptr);
        // y[0, p] holds no 0: the window can be compared in any order.
        const zq_wchar *window = p - (m - 1);
        const size_t i = equal_units(window, x, m - 1);
        if (i == m - 1) return finished(window);
        work += i + 32;
        p++;
        if (work > static_cast<size_t>(p - y) + 16) return {false, nullptr, window + 1, m - 1};
    }
}

// Each window is found by its first unit and compared from there, the
// haystack read no further than the window: quick where the last unit is
// frequent but the first is rare. Handed on as the last-unit search is.
[[gnu::always_inline]] inline zq::search_state by_first_unit(const zq_wchar *y, const zq_wchar *p,
                                                             const zq_wchar *x, size_t m) {
    size_t work = 0;
    for (;;) {
        if (!(p = find_unit(p, x[0]))) return finished(nullptr);
        size_t k = 1;
        while (k < m && p[k] == x[k]) k++; // x holds no 0, so this stops at one in y
        if (k == m) return finished(p);
        if (!p[k]) return finished(nullptr);
        work += k + 32;
        p++;
        if (work > static_cast<size_t>(p - y) + 16) return {false, nullptr, p, k};
    }
}

} // namespace

// The two-way search: the needle is cut where its greatest suffixes under
// both orders begin; the right part is matched forwards, then the left part
// backwards, and each mismatch moves on by as much as the cut allows. It
// finds the first occurrence, as trying every position does, in time linear
// in both lengths and with a few words of state. The haystack is measured
// only as far as a window needs it.
zq_wchar *zq::two_way_search(const zq_wchar *haystack, const zq_wchar *needle) {
    const zq_wchar *x = needle, *y = haystack;
    const size_t m = zq::wcslen(x);
    const suffix less = greatest_suffix(x, m, false), more = greatest_suffix(x, m, true);
    const suffix cut = less.start > more.start ? less : more;
    const size_t ms = cut.start;
    // With a periodic needle, the units a shift by the period keeps in the
    // window are known to match: `memory` of them.
    const bool periodic = equal_units(x, x + cut.period, ms) == ms;
    const size_t period = periodic ? cut.period : (ms > m - ms ? ms : m - ms) + 1;
    size_t j = 0, known = 0, memory = 0; // y[0, known) holds no 0
    for (;;) {
        for (; known < j + m; known++)
            if (!y[known]) return nullptr;
        // Until y[j + at] is x[at], every window fails on that unit: move
        // to the next one, a few steps by hand, then by vector. The plain
        // search would have moved on by one at a time.
        size_t at = m;
        if (!memory && y[j] != x[0])
            at = 0;
        else if (memory <= ms && y[j + ms] != x[ms])
            at = ms;
        if (at < m) {
            const zq_wchar *p = y + j + at + 1;
            for (int k = 0; k < 8 && *p != x[at]; k++, p++)
                if (!*p) return nullptr;
            if (*p != x[at] && !(p = zq::wcschr(p, x[at]))) return nullptr;
            j = static_cast<size_t>(p - y) - at;
            if (known <= j + at) known = j + at + 1;
            memory = 0;
            continue;
        }
        size_t i = ms > memory ? ms : memory;
        while (i < m && x[i] == y[j + i]) i++;
        if (i < m) {
            j += i - ms + 1;
            memory = 0;
            continue;
        }
        // The left part, in any order; from the start, where near misses of
        // a needle like baaa fail first.
        for (i = memory; i < ms && x[i] == y[j + i]; i++) {
        }
        if (i >= ms) return const_cast<zq_wchar *>(y + j);
        j += period;
        memory = periodic ? m - period : 0;
    }
}

zq::search_state zq::last_unit_search(const zq_wchar *y, const zq_wchar *p, const zq_wchar *x,
                                      size_t m) {
    return by_last_unit(y, p, x, m);
}

zq::search_state zq::first_unit_search(const zq_wchar *y, const zq_wchar *p, const zq_wchar *x,
                                       size_t m) {
    return by_first_unit(y, p, x, m);
}

// The shift-or search over the units' low 6 bits: bit i of `state` is 0
// where the last i + 1 units may be x[0, i]. Eight units a step with no
// branch on the text, so that text of a few letters, where windows match a
// unit or two again and again, costs what random text does. The candidates
// are compared whole; once that has cost more than the units passed, and
// 64 more, the search is handed on. The haystack is measured ahead in
// chunks by wcsnlen, which reads no unit past the terminator.
namespace {

template <class bits>
zq::search_state bit_parallel(const zq_wchar *y, size_t known, const zq_wchar *x, size_t m) {
    bits masks[64];
    for (bits &mask : masks) mask = (bits{1} << m) - 1; // above bit m - 1, 0
    for (size_t i = 0; i < m; i++) masks[x[i] & 63] &= ~(bits{1} << i);
    const auto mask = [&](zq_wchar u) { return masks[u & 63]; };
    const bits ends = bits{0xFF} << (m - 1); // the windows that end in the last 8 units
    bits state = ~bits{0};
    size_t t = 0, chunk = 256, compared = 0; // t: the units read
    bool ended = false;
    for (;;) {
        while (t + 8 <= known) {
            const zq_wchar *u = y + t;
            const bits front = mask(u[0]) << 3 | mask(u[1]) << 2 | mask(u[2]) << 1 | mask(u[3]);
            const bits back = mask(u[4]) << 3 | mask(u[5]) << 2 | mask(u[6]) << 1 | mask(u[7]);
            state = state << 8 | (front << 4 | back);
            t += 8;
            if (~state & ends) break;
        }
        if (~state & ends) {
            for (bits hits = ~state & ends; hits;) {
                // The highest bit, the earliest window: it ends `back` units
                // before unit t - 1.
                const int top = std::numeric_limits<bits>::digits - 1 - std::countl_zero(hits);
                const size_t back = static_cast<size_t>(top) - (m - 1);
                const zq_wchar *window = y + t - back - m;
                if (equal_units(window, x, m) == m) return finished(window);
                compared += m;
                hits &= ~(bits{1} << top);
            }
            state |= ends; // done with; bits above m - 1 feed no lower one
            if (compared > t + 64) return {false, nullptr, y + t + 1 - m, m - 1};
            continue;
        }
        if (!ended) {
            const size_t n = zq::wcsnlen(y + known, chunk);
            known += n;
            ended = n < chunk;
            if (chunk < 4096) chunk *= 2;
            continue;
        }
        for (; t < known; t++) {
            state = state << 1 | mask(y[t]);
            if (!(state >> (m - 1) & 1) && equal_units(y + t + 1 - m, x, m) == m)
                return finished(y + t + 1 - m);
        }
        return finished(nullptr);
    }
}

} // namespace

// Masks of 32 bits where the needle and 7 more fit, which halves the table.
zq::search_state zq::bit_parallel_search(const zq_wchar *y, size_t known, const zq_wchar *x,
                                         size_t m) {
    return m + 7 <= 32 ? bit_parallel<std::uint32_t>(y, known, x, m)
                       : bit_parallel<std::uint64_t>(y, known, x, m);
}

// A block of windows at a time where blocks are built: the tests of the
// first and last units, which fail or hold at random on text of few
// letters, then take no branch of their own.
const zq_wchar *zq::window_by_window(const zq_wchar *y, size_t n, const zq_wchar *x, size_t m) {
    if (n < m) return nullptr;
    const auto same = [x, m](const zq_wchar *w) {
        return equal_units(w + 1, x + 1, m - 2) == m - 2;
    };
#if ZQ_VECTOR
    return zq::windows_by_blocks<zq::base_blocks>(y, n, x, m, same);
#else
    const zq_wchar first = x[0], last = x[m - 1];
    for (const zq_wchar *w = y, *const end = y + (n - m); w <= end; w++)
        if (w[0] == first && w[m - 1] == last && same(w)) return w;
    return nullptr;
#endif
}

namespace {

// The stages after the last-unit search, out of the way of the short path.
// Where the last unit is frequent the first may be rare.
[[gnu::noinline]] zq_wchar *hand_on(const zq_wchar *y, zq::search_state s, const zq_wchar *x,
                                    size_t m) {
    s = by_first_unit(y, s.resume, x, m);
    if (s.done) return const_cast<zq_wchar *>(s.found);
    // A rest of a few windows is measured and tried window by window: the
    // bit-parallel search would spend more on its table.
    size_t known = s.known;
    if (known < m + zq::few_windows) {
        known += zq::wcsnlen(s.resume + known, m + zq::few_windows - known);
        if (known < m + zq::few_windows)
            return const_cast<zq_wchar *>(zq::window_by_window(s.resume, known, x, m));
    }
    if (m <= zq::bit_parallel_longest) s = zq::bit_parallel_search(s.resume, known, x, m);
    return s.done ? const_cast<zq_wchar *>(s.found) : zq::two_way_search(s.resume, x);
}

[[gnu::noinline]] zq_wchar *search_on(const zq_wchar *y, const zq_wchar *p, const zq_wchar *x,
                                      size_t m) {
    const zq::search_state s = by_last_unit(y, p, x, m);
    return s.done ? const_cast<zq_wchar *>(s.found) : hand_on(y, s, x, m);
}

// The first of the 16 units from q on that is `last` or 0, or q + 16.
[[gnu::always_inline]] inline const zq_wchar *last_or_end_by_hand(const zq_wchar *q,
                                                                  zq_wchar last) {
    const auto found = [last](zq_wchar u) { return (u == last) | (u == 0); };
    for (const zq_wchar *const end = q + 16; q < end; q += 4) {
        if (found(q[0])) return q;
        if (found(q[1])) return q + 1;
        if (found(q[2])) return q + 2;
        if (found(q[3])) return q + 3;
    }
    return q;
}

// The windows from p + 1 on, where y[0, p + m) holds no 0 and the windows
// up to p failed: the next found by its last unit and compared, then the
// later stages. Its last unit is looked for in the aligned block that holds
// p + m at once, where the address is even and the lanes hold units (the
// first set lane comes before any past the terminator, which decide
// nothing), else in 16 units by hand.
[[gnu::always_inline]] inline zq_wchar *after_first_window(const zq_wchar *y, const zq_wchar *p,
                                                           const zq_wchar *x, size_t m) {
    const zq_wchar last = x[m - 1];
    const zq_wchar *q = p + m;
#if ZQ_VECTOR
    if (!(zq::address(q) & 1)) [[likely]] {
        using V = zq::base_blocks;
        const size_t off = zq::address(q) & (V::bytes - 1);
        const V::vec u = V::load(zq::bytes(q) - off);
        const uint64_t hits =
            V::mask(V::either(V::equal(u, V::splat(last)), V::equal(u, V::zero()))) >>
            off * V::mask_bits;
        if (!hits) return search_on(y, q + (V::bytes - off) / 2, x, m);
        q += zq::first_unit<V>(hits);
    } else
#endif
    {
        const zq_wchar *const from = q;
        q = last_or_end_by_hand(q, last);
        if (q == from + 16) return search_on(y, q, x, m);
    }
    if (!*q) return nullptr;
    const zq_wchar *window = q - (m - 1);
    if (equal_units(window, x, m - 1) == m - 1) return const_cast<zq_wchar *>(window);
    return search_on(y, q + 1, x, m);
}

} // namespace

// The first window is found by the needle's first unit and compared, a block
// at a time where it can be, which measures the needle as far as it matches:
// the whole search where that unit is rare or the needle is found at once.
// Then the needle is measured and the next window found by its last unit, a
// block or a few units ahead, and compared; then the stages from the quickest
// on easy text to the one with a bound of its own: windows by their last unit,
// by their first, the bit-parallel search and the two-way search. Each starts
// where the one before handed on, within a budget of the units passed, so the
// whole is linear in both lengths.
[[gnu::aligned(64)]] zq_wchar *zq_wcsstr(const zq_wchar *haystack, const zq_wchar *needle) {
    const zq_wchar *y = haystack, *x = needle;
    if (!x[0]) return const_cast<zq_wchar *>(y);
    if (!x[1]) return zq::wcschr(y, x[0]);
    const zq_wchar *p = find_unit(y, x[0]);
    if (!p) return nullptr;
    // One test a unit, the cases told apart once the loop stops.
    const auto stop = [](zq_wchar u, zq_wchar v) { return (u != v) | (v == 0); };
    const auto ends = [](zq_wchar u, zq_wchar v) { return (u == 0) | (v == 0); };
    size_t k;
#if ZQ_VECTOR
    // Where the window and the needle lie at one offset in their blocks,
    // their first blocks are compared at once, in the aligned blocks that
    // hold p and x; the units after those blocks one at a time, as below.
    // (The offsets are tested first and alone, which costs the other paths
    // least; an odd needle's units straddle the lanes.) Lanes past a
    // terminator hold whatever follows it and decide nothing (a memory
    // checker takes them for unset): a mask is tested whole only where a set
    // lane comes before them or none lies past a terminator, and else at its
    // first set lane.
    using V = zq::base_blocks;
    if (!((zq::address(p) - zq::address(x)) & (V::bytes - 1)) &&
        __builtin_expect(!(zq::address(x) & 1), 1)) [[unlikely]] {
        const size_t off = zq::address(x) & (V::bytes - 1), n = (V::bytes - off) / 2;
        const auto in_block = [off](uint64_t mask) { return mask >> off * V::mask_bits; };
        const V::vec u = V::load(zq::bytes(p) - off), v = V::load(zq::bytes(x) - off);
        const V::vec needle_zeros = V::equal(v, V::zero()), haystack_zeros = V::equal(u, V::zero());
        if (const uint64_t stops =
                in_block(V::mask(V::either(needle_zeros, V::equal(V::equal(u, v), V::zero()))))) {
            if (!x[zq::first_unit<V>(stops)]) return const_cast<zq_wchar *>(p);
            // The window fails within the block, where either string may end.
            if (in_block(V::mask(V::either(needle_zeros, haystack_zeros)))) {
                const uint64_t needle_ends = in_block(V::mask(needle_zeros));
                const uint64_t haystack_ends = in_block(V::mask(haystack_zeros));
                if (!needle_ends) return nullptr; // the haystack ends first
                const size_t m = zq::first_unit<V>(needle_ends);
                if (haystack_ends && zq::first_unit<V>(haystack_ends) < m) return nullptr;
                return after_first_window(y, p, x, m);
            }
            const size_t m = first_index(n, [&](size_t i) { return ends(x[i], p[i]); });
            if (x[m]) return nullptr;
            return after_first_window(y, p, x, m);
        }
        k = first_index(n, [&](size_t i) { return stop(p[i], x[i]); });
    } else {
        k = first_index(1, [&](size_t i) { return stop(p[i], x[i]); });
    }
#else
    k = first_index(1, [&](size_t i) { return stop(p[i], x[i]); });
#endif
    if (!x[k]) return const_cast<zq_wchar *>(p);
    if (!p[k]) return nullptr;
    // y[0, p + k] holds no 0. The rest of the needle is measured, and the
    // haystack checked as far, up to where the next window ends, p + m.
    const size_t m = first_index(k + 1, [&](size_t i) { return ends(x[i], p[i]); });
    if (x[m]) return nullptr;
    return after_first_window(y, p, x, m);
}
