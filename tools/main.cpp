// SPDX-License-Identifier: MIT
// zq-printf: prints its arguments under the control of FORMAT, as printf(1)
// does, with libwchar doing the formatting.
#include <cstdio>
#include <cstring>

#include "help.hpp"
#include "printer.hpp"

#ifndef ZQ_PRINTF_VERSION
#error "ZQ_PRINTF_VERSION must be defined by the build"
#endif

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(zq_printf::help::text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zq-printf " ZQ_PRINTF_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (first >= argc) {
        std::fputs("zq-printf: missing FORMAT\nTry 'zq-printf --help' for more information.\n",
                   stderr);
        return 1;
    }
    return zq_printf::printer(argv[first], argv + first + 1, argc - first - 1).run();
}
