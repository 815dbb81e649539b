// SPDX-License-Identifier: MIT
// Uses the installed header and library, and says which library file it
// loaded, so the test can tell the installed copy from the build tree's.
#include <dlfcn.h>

#include <cstdio>

#include <libwchar.h>

int main() {
    zq_wchar text[16];
    zq_wcscpy(text, u"Hello");
    zq_wcscat(text, u", World");
    for (zq_wchar *p = text; *p; p++) *p = static_cast<zq_wchar>(zq_towlower(*p));
    std::printf("%zu %d\n", zq_wcslen(text), zq_wcscmp(text, u"hello, world"));

    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(zq_wcslen), &info) && info.dli_fname)
        std::printf("libwchar: %s\n", info.dli_fname);
    return 0;
}
