// SPDX-License-Identifier: MIT
// Searching strings for a unit, by the plain loops (exports.cpp chooses
// among the versions), or for a string.
#include <libwchar.h>

#include "string/scan.hpp"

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

bool same(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return false;
    return true;
}

// The two-way search: the needle is cut where its greatest suffixes under
// both orders begin; the right part is matched forwards, then the left part
// backwards, and each mismatch moves on by as much as the cut allows. It
// finds the first occurrence, as trying every position does, in time linear
// in both lengths and with a few words of state. The haystack is measured
// only as far as a window needs it. The needle has two units at least.
zq_wchar *two_way(const zq_wchar *haystack, const zq_wchar *needle) {
    const zq_wchar *x = needle, *y = haystack;
    const size_t m = zq::wcslen(x);
    const suffix less = greatest_suffix(x, m, false), more = greatest_suffix(x, m, true);
    const suffix cut = less.start > more.start ? less : more;
    const size_t ms = cut.start;
    // With a periodic needle, the units a shift by the period keeps in the
    // window are known to match: `memory` of them.
    const bool periodic = same(x, x + cut.period, ms);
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

} // namespace

// The first windows are tried one after the other, as the plain search does,
// each found by a look at the next few units and then by wcschr: for a short
// haystack, a rare first unit or an early match that is quicker than the
// two-way search's work on the needle. After 32 windows, or once 128 units
// were compared in them, the two-way search goes on from the next position,
// so the whole stays linear.
zq_wchar *zq_wcsstr(const zq_wchar *haystack, const zq_wchar *needle) {
    if (!needle[0]) return const_cast<zq_wchar *>(haystack);
    if (!needle[1]) return zq::wcschr(haystack, needle[0]);
    const zq_wchar *y = haystack;
    for (size_t windows = 0, compared = 0; windows < 32 && compared < 128; windows++, y++) {
        for (int k = 0; k < 8 && *y != needle[0]; k++, y++)
            if (!*y) return nullptr;
        if (*y != needle[0] && !(y = zq::wcschr(y, needle[0]))) return nullptr;
        size_t k = 1;
        while (needle[k] && y[k] == needle[k]) k++;
        if (!needle[k]) return const_cast<zq_wchar *>(y);
        if (!y[k]) return nullptr; // the haystack ends within the window
        compared += k;
    }
    return two_way(y, needle);
}
