// SPDX-License-Identifier: MIT
// zq-printf: prints its arguments under the control of FORMAT, as printf(1)
// does, with libwchar doing the formatting.
#include <cstdio>
#include <cstring>

#include "printer.hpp"

#ifndef ZQ_PRINTF_VERSION
#error "ZQ_PRINTF_VERSION must be defined by the build"
#endif

namespace {

constexpr char usage[] = R"(Usage: zq-printf FORMAT [ARGUMENT]...
  or:  zq-printf --help | --version
Print the ARGUMENTs under the control of FORMAT, as printf(1) does, with the
formatting done by libwchar.  FORMAT and the ARGUMENTs are UTF-8; bytes that
do not form UTF-8, typed or made by escapes, print as U+FFFD.  "--" before
FORMAT lets it begin with "-".

Escapes in FORMAT and in a %b argument:
  \n \t \\ \a \b \e \f \r \v \"   as in C (\e is ESC)
  \NNN           the byte of octal value NNN (one to three digits; in a %b
                 argument also \0NNN)
  \xHH           the byte HH (one or two hex digits): \xc3\xa9 makes "é"
  \uHHHH         the character U+HHHH
  \UHHHHHHHH     the character U+HHHHHHHH
  \c             no further output

Directives: %[flags][width][.precision][size]conversion
  flags  - 0 + space #     width, precision  digits, or * for an argument
  sizes  hh h l ll L       conversions  d i o u x X p e E f F g G c s b %
  Integers are read in decimal, as 0x hex, as 0 octal, or as 'c (the value of
  the character c).  Without a size they are 64-bit; hh, h, l and ll give the
  C types int, short, long and long long.  Floating values are doubles, read
  as strtod reads them (inf and nan included); L passes a long double.
  %s prints the argument's characters; width and precision count 16-bit
  units, one for each character up to U+FFFF and two beyond.  %b is %s with
  the argument's escapes expanded.  %c prints the argument's first character
  up to U+FFFF (%lc the same; %s prints any), %ls is %s.  %n is refused.
  %#s takes the low 8 bits of the first character as the length of the text
  after it.
  A missing argument counts as 0 or empty; surplus arguments reuse FORMAT.
  A directive that is invalid, or whose value the library refuses, prints with
  the rest of FORMAT as it stands, and the run ends there.

Where it differs from coreutils printf: floating values are doubles, and NaN
prints as NaN; widths and precisions count 16-bit units, not bytes; %c takes
a character, not a byte; a size in FORMAT keeps its meaning; %#x of 0 is 0x0;
%b takes a field, within which a \0 of its argument ends the text; %q, %zd,
%'d and %1$s are refused.

Exit status: 0, or 1 after a refused directive, a bad escape in FORMAT, a
bad argument or a write error.  A bad argument is named on standard error
and counts as what could be read of it (0 when nothing could), and the run
goes on.
)";

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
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
