// SPDX-License-Identifier: MIT
/* The host's program named memory_test: it calls its own wchar library and
 * libwchar, and reports which copy of libwchar it loaded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#include <libwchar.h>

int host_wchar_answer(void);

int main(void) {
    zq_wchar units[4];
    Dl_info info;

    zq_wmemset(units, 'x', 3);
    units[3] = 0;
    printf("%d %zu\n", host_wchar_answer(), zq_wcslen(units));
    if (dladdr((void *)zq_wcslen, &info) && info.dli_fname)
        printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
