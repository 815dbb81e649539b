// SPDX-License-Identifier: MIT
// The program that bench/count.sh runs under an emulator that logs every
// instruction: it sets up the operands for UNITS units, then makes REPS calls
// of FUNCTION, a zq_ export or the C library's byte routine over the same
// bytes (2 × UNITS).  Run at 0 and at N calls, the counts differ by N calls;
// everything else the program does is the same in both runs.
//
//   libwchar-count FUNCTION UNITS REPS            (linked to the library)
//   libwchar-count FUNCTION UNITS REPS VERSION    (built with
//       LIBWCHAR_COUNT_VERSIONS over the library's objects: the zq_ functions
//       that come in versions run as the version of the list so named)
//
// FUNCTION "none" makes calls of an empty body: the loop's own cost, which
// the script takes off every other count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <libwchar.h>

#if defined(LIBWCHAR_COUNT_VERSIONS)
#include "string/versions.hpp"
#endif

namespace {

// The functions that come in versions: through the export, or as one
// version of the list.
#if defined(LIBWCHAR_COUNT_VERSIONS)
const zq::version *version = nullptr;
#define VERSIONED(fn) version->fn
#else
#define VERSIONED(fn) zq_##fn
#endif

constexpr size_t most = 4096; // units

// Every operand 64-byte aligned, as the benchmark's aligned rows.
alignas(64) zq_wchar a[most + 1], b[most + 1], upper[most + 1], d[2 * most + 1];
alignas(64) char na[2 * most + 1], nb[2 * most + 1], nupper[2 * most + 1], nd[4 * most + 1];
size_t n;

// Results land here, so that no call can be left out.
volatile size_t kept;

void keep(const void *p) {
    kept = reinterpret_cast<size_t>(p);
}
void keep(size_t v) {
    kept = v;
}
void keep(int v) {
    kept = static_cast<size_t>(v);
}

// a: letters ending in 'y'; b: the same ending in 'z'; upper: b in upper
// case; d: a destination that holds a as a string (for the appends) with
// room after it. The narrow operands are the same over 2n bytes.
void set_up(size_t units) {
    n = units;
    const size_t bytes = 2 * units;
    for (size_t i = 0; i < units; i++) a[i] = static_cast<zq_wchar>('a' + i % 24);
    for (size_t i = 0; i < bytes; i++) na[i] = static_cast<char>('a' + i % 24);
    if (units) a[units - 1] = 'y', na[bytes - 1] = 'y';
    std::memcpy(b, a, units * sizeof(zq_wchar));
    std::memcpy(nb, na, bytes);
    if (units) b[units - 1] = 'z', nb[bytes - 1] = 'z';
    for (size_t i = 0; i < units; i++) upper[i] = static_cast<zq_wchar>(b[i] - 32);
    for (size_t i = 0; i < bytes; i++) nupper[i] = static_cast<char>(nb[i] - 32);
    std::memcpy(d, a, units * sizeof(zq_wchar));
    std::memcpy(nd, na, bytes);
}

// The sought unit is the string's last, so every scan walks it all; the
// comparisons differ only at the last unit; the copies copy it all.
struct entry {
    const char *name;
    void (*call)();
};

const entry entries[] = {
    {"none", [] { keep(n); }},
    {"zq_wcslen", [] { keep(VERSIONED(wcslen)(b)); }},
    {"zq_wcschr", [] { keep(VERSIONED(wcschr)(b, 'z')); }},
    {"zq_wcsrchr", [] { keep(VERSIONED(wcsrchr)(b, 'z')); }},
    {"zq_wmemchr", [] { keep(VERSIONED(wmemchr)(b, 'z', n)); }},
    {"zq_wcscmp", [] { keep(VERSIONED(wcscmp)(a, b)); }},
    {"zq_wcsncmp", [] { keep(VERSIONED(wcsncmp)(a, b, n)); }},
    {"zq_wmemcmp", [] { keep(VERSIONED(wmemcmp)(a, b, n)); }},
    {"zq_wcsicmp", [] { keep(VERSIONED(wcsicmp)(a, upper)); }},
    {"zq_wcsnicmp", [] { keep(VERSIONED(wcsnicmp)(a, upper, n)); }},
    {"zq_wcscpy", [] { keep(VERSIONED(wcscpy)(d, b)); }},
    {"zq_wcsncpy", [] { keep(VERSIONED(wcsncpy)(d, b, n)); }},
    {"zq_wcscat",
     [] {
         d[n] = 0;
         keep(VERSIONED(wcscat)(d, b));
     }},
    {"zq_wcsncat",
     [] {
         d[n] = 0;
         keep(VERSIONED(wcsncat)(d, b, n));
     }},
    {"zq_wmemset", [] { keep(VERSIONED(wmemset)(d, 'x', n)); }},
    {"zq_wmemcpy", [] { keep(zq_wmemcpy(d, b, n)); }},
    {"strlen", [] { keep(strlen(nb)); }},
    {"strchr", [] { keep(strchr(nb, 'z')); }},
    {"strrchr", [] { keep(strrchr(nb, 'z')); }},
    {"memchr", [] { keep(memchr(nb, 'z', 2 * n)); }},
    {"strcmp", [] { keep(strcmp(na, nb)); }},
    {"strncmp", [] { keep(strncmp(na, nb, 2 * n)); }},
    {"memcmp", [] { keep(memcmp(na, nb, 2 * n)); }},
    {"strcasecmp", [] { keep(strcasecmp(na, nupper)); }},
    {"strncasecmp", [] { keep(strncasecmp(na, nupper, 2 * n)); }},
    {"strcpy", [] { keep(strcpy(nd, nb)); }},
    {"strncpy", [] { keep(strncpy(nd, nb, 2 * n)); }},
    {"strcat",
     [] {
         nd[2 * n] = 0;
         keep(strcat(nd, nb));
     }},
    {"strncat",
     [] {
         nd[2 * n] = 0;
         keep(strncat(nd, nb, 2 * n));
     }},
    {"memset", [] { keep(memset(nd, 'x', 2 * n)); }},
    {"memcpy", [] { keep(memcpy(nd, nb, 2 * n)); }},
};

} // namespace

int main(int argc, char **argv) {
#if defined(LIBWCHAR_COUNT_VERSIONS)
    if (argc != 5) {
        std::fprintf(stderr, "usage: libwchar-count FUNCTION UNITS REPS VERSION\n");
        return 2;
    }
    for (const zq::version &v : zq::versions)
        if (std::strcmp(v.name, argv[4]) == 0) version = &v;
    if (!version) {
        std::fprintf(stderr, "libwchar-count: no version %s\n", argv[4]);
        return 2;
    }
#else
    if (argc != 4) {
        std::fprintf(stderr, "usage: libwchar-count FUNCTION UNITS REPS\n");
        return 2;
    }
#endif
    const entry *chosen = nullptr;
    for (const entry &e : entries)
        if (std::strcmp(e.name, argv[1]) == 0) chosen = &e;
    const unsigned long units = std::strtoul(argv[2], nullptr, 10);
    const long reps = std::strtol(argv[3], nullptr, 10);
    if (!chosen || units > most || reps < 0) {
        std::fprintf(stderr, "libwchar-count: no function %s, or units above %zu\n", argv[1], most);
        return 2;
    }
    set_up(units);
    void (*const call)() = chosen->call;
    for (long i = 0; i < reps; i++) call();
    return 0;
}
