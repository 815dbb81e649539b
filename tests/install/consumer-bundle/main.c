// SPDX-License-Identifier: MIT
/* A host run from its bundle; it reports the library file it loaded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#include <libwchar.h>

int main(void) {
    static const zq_wchar name[] = u"MyHost";
    Dl_info info;

    printf("%zu\n", zq_wcslen(name));
    if (dladdr((void *)zq_wcslen, &info) && info.dli_fname)
        printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
