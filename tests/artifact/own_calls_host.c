// SPDX-License-Identifier: MIT
// A host that defines functions of its own under the library's names, each
// of which aborts: the library's functions must still reach the library's
// own code for every call they make to one another.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <libwchar.h>

// Puts aborting functions under the library's names into the program, where ELF symbol lookup
// finds them before those of a shared library. main then calls functions that are not replaced
// here, such as zq_wcsstr and zq_swprintf. If one of them reaches a replacement, taken prints its
// name and aborts at once; a wrong result is only counted by check, and the run goes on. The host
// must not call the replaced functions either, so it compares strings with its own same.
static _Noreturn void taken(const char *name) {
    fprintf(stderr, "the library called the host's %s\n", name);
    abort();
}

// Every function the library calls inside itself.
size_t zq_wcslen(const zq_wchar *s) {
    (void)s;
    // No return statement is needed here or in the functions below, because taken is _Noreturn.
    taken("zq_wcslen");
}
zq_wchar *zq_wcschr(const zq_wchar *s, zq_wint c) {
    (void)s, (void)c;
    taken("zq_wcschr");
}
zq_wchar *zq_wcsrchr(const zq_wchar *s, zq_wint c) {
    (void)s, (void)c;
    taken("zq_wcsrchr");
}
int zq_wcscmp(const zq_wchar *a, const zq_wchar *b) {
    (void)a, (void)b;
    taken("zq_wcscmp");
}
zq_wchar *zq_wmemchr(const zq_wchar *s, zq_wint c, size_t n) {
    (void)s, (void)c, (void)n;
    taken("zq_wmemchr");
}
int zq_wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n) {
    (void)a, (void)b, (void)n;
    taken("zq_wmemcmp");
}
zq_wchar *zq_wcscpy(zq_wchar *d, const zq_wchar *s) {
    (void)d, (void)s;
    taken("zq_wcscpy");
}
zq_wchar *zq_wmemcpy(zq_wchar *d, const zq_wchar *s, size_t n) {
    (void)d, (void)s, (void)n;
    taken("zq_wmemcpy");
}
zq_wint zq_towlower(zq_wint c) {
    (void)c;
    taken("zq_towlower");
}
zq_wint zq_towupper(zq_wint c) {
    (void)c;
    taken("zq_towupper");
}
int zq_iswspace(zq_wint c) {
    (void)c;
    taken("zq_iswspace");
}
int zq_iswdigit(zq_wint c) {
    (void)c;
    taken("zq_iswdigit");
}
int zq_iswalpha(zq_wint c) {
    (void)c;
    taken("zq_iswalpha");
}
int zq_iswupper(zq_wint c) {
    (void)c;
    taken("zq_iswupper");
}
int zq_mbtowc(zq_wchar *d, const char *s, size_t n) {
    (void)d, (void)s, (void)n;
    taken("zq_mbtowc");
}
size_t zq_mbstowcs(zq_wchar *d, const char *s, size_t n) {
    (void)d, (void)s, (void)n;
    taken("zq_mbstowcs");
}
int zq_vswprintf(zq_wchar *b, size_t n, const zq_wchar *f, va_list a) {
    (void)b, (void)n, (void)f, (void)a;
    taken("zq_vswprintf");
}
int32_t zq_wcstol(const zq_wchar *s, zq_wchar **end, int base) {
    (void)s, (void)end, (void)base;
    taken("zq_wcstol");
}

static int failures;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAIL: %s\n", what);
        failures++;
    }
}

// Returns 1 only when both strings reach their terminator together. For "ab" and "abc" the third
// units, 0 and 'c', differ, so the loop ends before it reads past the shorter one.
static int same(const zq_wchar *a, const zq_wchar *b) {
    for (; *a == *b; a++, b++)
        if (!*a) return 1;
    return 0;
}

int main(void) {
    zq_wchar buffer[64] = u"ab";
    check(zq_wcscat(buffer, u"cd") == buffer && same(buffer, u"abcd"), "zq_wcscat");
    check(zq_wcsncat(buffer, u"efg", 2) == buffer && same(buffer, u"abcdef"), "zq_wcsncat");
    const zq_wchar *hay = u"a needle in a haystack";
    check(zq_wcsstr(hay, u"needle") == hay + 2, "zq_wcsstr");
    check(zq_wcsstr(hay, u"y") == hay + 16, "zq_wcsstr of one unit");
    // After case folding the first difference is c against d, hence -1; a count of 2 stops before
    // it.
    check(zq_wcsicmp(u"ABC", u"abd") == -1 && zq_wcsnicmp(u"ABC", u"abd", 2) == 0, "zq_wcsicmp");
    check(zq_wtoi(u"  -42x") == -42, "zq_wtoi");

    zq_wchar out[128];
    // 2.25 is exact in binary and lies midway between 2.2 and 2.3; the expected text has the even
    // digit, 2.2.
    const int n = zq_swprintf(out, 128, u"%ls|%.3ls|%s|%c|%.1f|%E|%d|%x", u"wide", u"precision",
                              "narrow", 'c', 2.25, 1.5, -7, 255u);
    // The pieces with their bars have 5, 4, 7, 2, 4, 13, 3 and 2 units, 40 in all without the
    // terminator.
    check(n == 40 && same(out, u"wide|pre|narrow|c|2.2|1.500000E+00|-7|ff"), "zq_swprintf");
    return failures ? 1 : 0;
}
