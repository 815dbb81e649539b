// SPDX-License-Identifier: MIT
// Exact and case-insensitive comparison of strings: the plain loops
// (exports.cpp chooses among the versions).
#include <libwchar.h>

#include "string/scan.hpp"

// The loops walk both strings in step until the first differing unit, taken exactly or through
// zq_towlower, decides the sign; equal strings end at their shared terminator or the count.
int zq::portable::wcscmp(const zq_wchar *a, const zq_wchar *b) {
    for (; *a == *b && *a; a++, b++) {
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int zq::portable::wcsncmp(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        // The units are equal here, so a zero ends both strings.
        if (!a[i]) break;
    }
    return 0;
}

static int compare_folded(zq_wchar a, zq_wchar b) {
    zq_wint la = zq_towlower(a), lb = zq_towlower(b);
    // Only the order is kept: 'a' against 'C' gives -1, not -2.
    return (la > lb) - (la < lb);
}

int zq::portable::wcsicmp(const zq_wchar *a, const zq_wchar *b) {
    for (;; a++, b++) {
        int r = compare_folded(*a, *b);
        if (r || !*a) return r;
    }
}

int zq::portable::wcsnicmp(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        int r = compare_folded(a[i], b[i]);
        if (r || !a[i]) return r;
    }
    // Also reached with n 0, where neither pointer is read.
    return 0;
}

