// SPDX-License-Identifier: MIT
/* A minimal host application: it carries libwchar in its bundle
 * (bin/wchar-host, Frameworks/libwchar.so.1), formats a line with
 * zq_swprintf, and reports which copy of the library it loaded, so the bundle
 * can be checked after it is moved. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#include <libwchar.h>

static void put_units(const zq_wchar *s) {
    for (; *s; s++) putchar(*s < 128 ? (int)*s : '?');
}

int main(void) {
    zq_wchar shout[16], line[64];
    Dl_info info;

    zq_wcscpy(shout, u"hello, world");
    for (zq_wchar *p = shout; *p; p++) *p = (zq_wchar)zq_towupper(*p);
    if (zq_swprintf(line, sizeof line / sizeof line[0], u"%ls (%d units, %#x)", shout,
                    (int)zq_wcslen(shout), 255u) < 0)
        return 1;

    put_units(line);
    putchar('\n');
    if (dladdr((void *)zq_wcslen, &info) && info.dli_fname)
        printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
