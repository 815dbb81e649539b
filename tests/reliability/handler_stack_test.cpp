// SPDX-License-Identifier: MIT
// The stack a signal handler needs to call each function: the system's
// signal stack size, sysconf(_SC_SIGSTKSZ), plus the function's own figure
// from the reference. Each function runs its deepest path in a handler on
// an alternate stack of exactly that size with an inaccessible page below,
// so a function that needs more faults; the stack it did use is printed.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include <libwchar.h>

#include "alternate_stack.hpp"
#include "guarded_area.hpp"

using zq::test::guarded_area;
using zq::test::raise_on_alternate_stack;

namespace {

struct stack_case {
    const char *name;
    size_t figure; // bytes, as the reference gives them
    void (*run)();
};

// Outside the stack, so that only the functions' own frames count.
zq_wchar out[600], a[640], b[320];
volatile std::uintptr_t sink;

void keep(const void *p) {
    sink = sink + reinterpret_cast<std::uintptr_t>(p);
}

void tokens() {
    static zq_wchar line[] = u",,alpha,beta\u4E00gamma,,delta\uFFFF";
    zq_wchar *save = nullptr;
    for (zq_wchar *t = zq_wcstok(line, u",\u4E00\uFFFF", &save); t;
         t = zq_wcstok(nullptr, u",\u4E00\uFFFF", &save))
        keep(t);
}
// The floating directives at their longest, and every other kind once.
void formats() {
    static int count;
    keep(out + zq_swprintf(out, 600, u"%.509f", 1e300));
    keep(out + zq_swprintf(out, 600, u"%#.509g|%.509e", 4.9e-324, 2.2250738585072014e-308));
    keep(out + zq_swprintf(out, 600, u"%-+#.400e|%509s|", -1.7976931348623157e308, "x"));
    keep(out + zq_swprintf(out, 600, u"%lld %#llx %p %5.3ls %.2s %c %lc %n", -1LL, ~0ULL,
                           static_cast<void *>(out), u"wide", "narrow", 'c', 0x263A, &count));
}
void numbers() {
    zq_wchar *end = nullptr;
    keep(
        reinterpret_cast<void *>(static_cast<std::intptr_t>(zq_wcstol(u"  -0x7fffFFFF", &end, 0))));
    keep(reinterpret_cast<void *>(static_cast<std::intptr_t>(zq_wtoi(u"99999999999"))));
}
void search() {
    const zq_wchar *hay = u"abababababcabababababababcabababababc";
    keep(zq_wcsstr(hay, u"abababababc"));
    keep(zq_wcsstr(hay, u"cabababababababc"));
}
// Strings long enough for every loop of the vector versions.
void the_rest() {
    for (size_t i = 0; i < 300; i++) a[i] = static_cast<zq_wchar>(u'a' + i % 26);
    a[300] = 0;
    zq_wcscpy(b, a);
    zq_wcscat(b, u"second");
    zq_wcsncat(b, u"third", 3);
    zq_wcsncpy(a + 320, b, 300);
    zq_wmemset(a + 320, u'x', 300);
    zq_wmemmove(a + 1, a, 300);
    zq_wmemcpy(a, b, 300);
    keep(a + zq_mbstowcs(a + 320, "narrow", 10));
    keep(a + zq_mbtowc(a + 330, "z", 1));
    keep(a + zq_wcslen(b) + zq_wcscmp(a, b) + zq_wcsncmp(a, b, 400) + zq_wcsicmp(a, b) +
         zq_wcsnicmp(a, b, 400) + zq_wmemcmp(a, b, 305));
    keep(zq_wcschr(b, u'#'));
    keep(zq_wcsrchr(b, u'a'));
    keep(zq_wmemchr(b, u'#', 300));
    keep(a + zq_iswdigit(u'7') + zq_iswalpha(u'q') + zq_iswspace(u' ') + zq_iswupper(u'Q') +
         zq_towlower(u'Q') + zq_towupper(u'q'));
}

// The figures of the reference's Guarantees.
const stack_case cases[] = {
    {"zq_wcstok", 9216, tokens},
    {"zq_swprintf and zq_vswprintf", 4096, formats},
    {"zq_wcstol and zq_wtoi", 2048, numbers},
    {"zq_wcsstr", 2048, search},
    {"every other function", 2048, the_rest},
};

const stack_case *running = nullptr;
volatile sig_atomic_t handled = 0;

void handler(int) {
    running->run();
    handled = 1;
}

// Runs c in a handler on an alternate stack of `size` bytes that starts right
// above the area's leading guard page; returns the bytes of it written.
size_t run_on_stack(const stack_case &c, const guarded_area &area, size_t size) {
    char *low = area.first<char>();
    std::memset(low, 0xA5, size);
    running = &c;
    handled = 0;
    EXPECT_TRUE(raise_on_alternate_stack(SIGUSR1, handler, low, size));
    size_t untouched = 0;
    while (untouched < size && static_cast<unsigned char>(low[untouched]) == 0xA5) untouched++;
    return size - untouched;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZQ_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZQ_INSTRUMENTED 1
#endif
#endif

TEST(HandlerStack, EachFunctionFitsInTheSystemSizePlusItsFigure) {
#ifdef ZQ_INSTRUMENTED
    GTEST_SKIP() << "sanitizers add to every frame; the figures are for plain builds";
#endif
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "valgrind makes signal frames of its own";
#endif
    const long system = sysconf(_SC_SIGSTKSZ);
    ASSERT_GT(system, 0);
    static const stack_case nothing = {"an empty handler", 0, [] {}};
    guarded_area area(static_cast<size_t>(system) / 4096 + 1);
    ASSERT_TRUE(area.ok());
    const size_t frame = run_on_stack(nothing, area, static_cast<size_t>(system));
    std::printf("sysconf(_SC_SIGSTKSZ) %ld; signal frame and an empty handler: %zu bytes\n", system,
                frame);
    for (const stack_case &c : cases) {
        // Once outside, so that binding the C library's functions on a first
        // call (the loader's cost, not the library's) is done.
        c.run();
        const size_t size = static_cast<size_t>(system) + c.figure;
        guarded_area own((size + 4095) / 4096 + 1);
        ASSERT_TRUE(own.ok());
        const size_t used = run_on_stack(c, own, size);
        EXPECT_EQ(handled, 1) << c.name;
        std::printf("%s: %zu bytes beyond the empty handler (figure %zu)\n", c.name,
                    used > frame ? used - frame : 0, c.figure);
        EXPECT_LE(used, frame + c.figure) << c.name;
    }
}

} // namespace
