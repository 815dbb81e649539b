// SPDX-License-Identifier: MIT
/* A minimal host application: it carries libwchar in its bundle
 * (bin/wchar-host, Frameworks/libwchar.so.1) and reports which copy of the
 * library it loaded, so the bundle can be checked after it is moved. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#include <libwchar.h>

static void put_units(const zq_wchar *s) {
    for (; *s; s++) putchar(*s < 128 ? (int)*s : '?');
}

int main(void) {
    static const zq_wchar greeting[] = {'h', 'e', 'l', 'l', 'o', ',', ' ',
                                        'w', 'o', 'r', 'l', 'd', 0};
    zq_wchar shout[sizeof greeting / sizeof greeting[0]];
    Dl_info info;

    zq_wcscpy(shout, greeting);
    for (zq_wchar *p = shout; *p; p++) *p = (zq_wchar)zq_towupper(*p);

    put_units(shout);
    printf(" (%zu units)\n", zq_wcslen(shout));
    if (dladdr((void *)zq_wcslen, &info) && info.dli_fname)
        printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
