// SPDX-License-Identifier: MIT
/* Built by hand with the flags of `pkg-config --cflags --libs libwchar`. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#include <libwchar.h>

int main(void) {
    zq_wchar wide[8];
    size_t n = zq_mbstowcs(wide, "abc", 8);
    printf("%zu %d %d\n", n, zq_wcscmp(wide, u"abc"), zq_iswdigit('7'));

    Dl_info info;
    if (dladdr((void *)zq_mbstowcs, &info) && info.dli_fname)
        printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
