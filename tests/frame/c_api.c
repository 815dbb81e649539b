/* The public header compiled as C11, calling into the shared library. */
#include <libwchar.h>

#include <stdio.h>

/* Counts the checks that failed. main returns only whether it is nonzero, so the exit status is 0
   or 1 however many fail. */
static int failures;

/* The do-while makes the macro one statement that takes a semicolon. A failed check is printed and
   counted, and the later ones still run. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                             \
            failures++;                                                                            \
        }                                                                                          \
    } while (0)

int main(void) {
    const zq_wchar abc[] = u"abc";
    zq_wchar buf[8] = {0};

    CHECK(sizeof(zq_wchar) == 2);
    /* True only for an unsigned type: -1 becomes 65535, where a signed one would stay -1. */
    CHECK((zq_wchar)-1 > 0);
    CHECK(sizeof(zq_wint) == 4);
    CHECK(zq_wcslen(abc) == 3);
    CHECK(zq_wcscpy(buf, abc) == buf && zq_wcscmp(buf, abc) == 0);
    CHECK(zq_towupper('a') == 'A');
    CHECK(zq_wcschr(abc, 'c') == abc + 2);
    return failures != 0;
}
