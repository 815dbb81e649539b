// SPDX-License-Identifier: MIT
/* The public header compiled as C11: every function called from C through
 * the shared library. */
#include <libwchar.h>

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>

// Calls the library from C on small fixed inputs and compares results, buffer contents and errno.
// CHECK prints a condition that fails and adds to this count without stopping, so one run reports
// each mismatch, and main turns the count into the exit status. The checks in main depend on their
// order, since buf carries text from one to the next.
static int failures;

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                             \
            failures++;                                                                            \
        }                                                                                          \
    } while (0)

static int format_list(zq_wchar *out, size_t n, const zq_wchar *format, ...) {
    va_list args;
    va_start(args, format);
    const int r = zq_vswprintf(out, n, format, args);
    va_end(args);
    return r;
}

int main(void) {
    const zq_wchar abc[] = u"abc";
    zq_wchar buf[8] = {0};

    CHECK(sizeof(zq_wchar) == 2);
    // Holds only for an unsigned type: -1 becomes 65535 in 16 bits.
    CHECK((zq_wchar)-1 > 0);
    CHECK(sizeof(zq_wint) == 4);
    CHECK(zq_wcslen(abc) == 3);
    CHECK(zq_wcscpy(buf, abc) == buf && zq_wcscmp(buf, abc) == 0);
    CHECK(zq_towupper('a') == 'A');
    CHECK(zq_wcschr(abc, 'c') == abc + 2);
    const zq_wchar abca[] = u"abca";
    CHECK(zq_wcsrchr(abca, 'a') == abca + 3);
    CHECK(zq_wcsncpy(buf, abc, 5) == buf && buf[3] == 0 && buf[4] == 0);
    CHECK(zq_wcscat(buf, u"d") == buf && zq_wcscmp(buf, u"abcd") == 0);
    CHECK(zq_wcsncat(buf, u"efg", 1) == buf && zq_wcscmp(buf, u"abcde") == 0);
    CHECK(zq_wcsncmp(buf, u"abX", 2) == 0);
    CHECK(zq_wcsicmp(u"ABC", abc) == 0 && zq_wcsnicmp(u"ABx", abc, 2) == 0);
    CHECK(zq_wcsstr(buf, u"cd") == buf + 2);
    CHECK(zq_wmemchr(abc, 'b', 3) == abc + 1 && zq_wmemcmp(abc, buf, 3) == 0);
    CHECK(zq_wmemset(buf, 'z', 2) == buf && buf[1] == 'z');
    // The ranges overlap: buf starts with a, b, c, and copying upward from the first unit would
    // overwrite b before it is read, leaving 'a' in buf[2].
    CHECK(zq_wmemcpy(buf, abc, 3) == buf && zq_wmemmove(buf + 1, buf, 2) == buf + 1 &&
          buf[2] == 'b');
    CHECK(zq_iswdigit('7') && zq_iswalpha('q') && zq_iswspace(' ') && zq_iswupper('Q'));
    CHECK(zq_towlower('Q') == 'q');

    // An array and not a literal, since the tokenizer writes a terminator over the comma; save
    // carries the place to the second call.
    zq_wchar line[] = u"a,b";
    zq_wchar *save = NULL;
    CHECK(zq_wcstok(line, u",", &save) == line && zq_wcstok(NULL, u",", &save) == line + 2);

    zq_wchar *end = NULL;
    // Cleared first because a successful conversion leaves errno as it was.
    errno = 0;
    CHECK(zq_wcstol(u" -42x", &end, 10) == -42 && *end == 'x' && errno == 0);
    CHECK(zq_wtoi(u"99999999999") == 2147483647 && errno == ERANGE);

    zq_wchar out[16];
    CHECK(zq_swprintf(out, 16, u"%d|%s", -5, "hi") == 5 && zq_wcscmp(out, u"-5|hi") == 0);
    CHECK(format_list(out, 16, u"%.2f", 2.5) == 4 && zq_wcscmp(out, u"2.50") == 0);

    zq_wchar unit = 0;
    CHECK(zq_mbtowc(&unit, "\xE9", 1) == 1 && unit == 0xE9);
    CHECK(zq_mbstowcs(NULL, "abc", 0) == 3 && zq_mbstowcs(out, "abc", 4) == 3 &&
          zq_wcscmp(out, abc) == 0);
    // Not the count itself: an exit status keeps 8 bits, so 256 failures would read as 0.
    return failures != 0;
}
