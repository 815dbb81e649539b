// SPDX-License-Identifier: MIT
// zq_swprintf called from a signal handler, also one that interrupts the
// program in the middle of its own zq_swprintf calls, gives the text it gives
// outside: the library takes no lock, allocates nothing and keeps no state.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/time.h>

#include <libwchar.h>

#include "alternate_stack.hpp"
#include "guarded_area.hpp"

using zq::test::guarded_area;
using zq::test::raise_on_alternate_stack;

namespace {

constexpr size_t room = 256;

// Integer and floating directives; the second format differs, so that the
// handler and the interrupted call do not share one output by chance.
int format_one(zq_wchar *out) {
    return zq_swprintf(out, room, u"%d|%-6x|%#llo|%+.3f|%e|%.17g|%G|%s", -12345, 0xfaceu,
                       01234567012345670ULL, 3.14159, -1e-300, 0.1, 1e21, "end");
}
int format_two(zq_wchar *out) {
    return zq_swprintf(out, room, u"%010.4f %g %lld %5.1e", -2.5, 123456789.0, -(1LL << 50), 9.95);
}

zq_wchar expected[room], in_handler[room];
int expected_length;
volatile sig_atomic_t handled = 0, mismatches = 0;

void handler(int) {
    const int r = format_one(in_handler);
    if (r != expected_length || zq_wmemcmp(in_handler, expected, size_t(r) + 1) != 0)
        mismatches = mismatches + 1;
    handled = handled + 1;
}

void install(int signal, void (*action)(int)) {
    struct sigaction sa {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sigaction(signal, &sa, nullptr);
}

TEST(Signals, FormattingInAHandlerGivesTheSameText) {
    // Made outside any handler.
    expected_length = format_one(expected);
    ASSERT_GT(expected_length, 40);
    zq_wchar second[room];
    const int second_length = format_two(second);
    ASSERT_GT(second_length, 20);

    handled = 0;
    mismatches = 0;
    install(SIGUSR1, handler);
    for (int i = 0; i < 20; i++) {
        std::fill(in_handler, in_handler + room, zq_wchar{0x5A5A});
        std::raise(SIGUSR1);
    }
    install(SIGUSR1, SIG_DFL);
    EXPECT_EQ(handled, 20);
    EXPECT_EQ(mismatches, 0);

    // A timer interrupts a loop of formatting calls wherever they stand; the
    // interrupted calls must still give their own text.
    handled = 0;
    mismatches = 0;
    int interrupted_mismatches = 0;
    install(SIGALRM, handler);
    itimerval every{{0, 200}, {0, 200}};
    setitimer(ITIMER_REAL, &every, nullptr);
    for (long i = 0; i < 2000000 && handled < 200; i++) {
        zq_wchar out[room];
        const int r = format_two(out);
        if (r != second_length || zq_wmemcmp(out, second, size_t(r) + 1) != 0)
            interrupted_mismatches++;
    }
    itimerval stop{};
    setitimer(ITIMER_REAL, &stop, nullptr);
    // A tick may still be on its way (valgrind delivers signals late); it
    // must not end the program.
    install(SIGALRM, SIG_IGN);
    EXPECT_GE(handled, 200);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(interrupted_mismatches, 0);
}

// A handler on a small alternate stack with an inaccessible page below it:
// formatting floating directives and splitting a string fit in 32 KiB, or
// the handler faults instead of overrunning.
volatile sig_atomic_t on_alternate_stack = 0;
const char *stack_low = nullptr, *stack_high = nullptr;

// The tokens of a line, each followed by '|', into out; no allocation, so
// that the handler may call it.
size_t split_line(zq_wchar (&out)[64]) {
    zq_wchar line[] = u",,alpha,beta gamma,,delta";
    size_t n = 0;
    zq_wchar *save = nullptr;
    for (zq_wchar *t = zq_wcstok(line, u", ", &save); t; t = zq_wcstok(nullptr, u", ", &save)) {
        const size_t length = zq_wcslen(t);
        zq_wmemcpy(out + n, t, length);
        n += length;
        out[n++] = u'|';
    }
    return n;
}

zq_wchar split_in_handler[64];
size_t split_in_handler_length = 0;

void small_stack_handler(int) {
    const char here = 0;
    on_alternate_stack = &here > stack_low && &here < stack_high;
    handler(SIGUSR2);
    split_in_handler_length = split_line(split_in_handler);
}

TEST(Signals, AHandlerOnASmallAlternateStackFormatsAndSplits) {
    expected_length = format_one(expected);
    zq_wchar split_expected[64];
    const size_t split_expected_length = split_line(split_expected);
    guarded_area stack(8);
    ASSERT_TRUE(stack.ok());
    stack_low = stack.first<char>();
    stack_high = stack_low + stack.bytes();

    handled = 0;
    mismatches = 0;
    ASSERT_TRUE(
        raise_on_alternate_stack(SIGUSR2, small_stack_handler, stack.first<char>(), stack.bytes()));

    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(on_alternate_stack);
    EXPECT_EQ(mismatches, 0);
    using units = std::u16string;
    EXPECT_EQ(units(split_in_handler, split_in_handler_length),
              units(split_expected, split_expected_length));
    EXPECT_EQ(units(split_expected, split_expected_length), u"alpha|beta|gamma|delta|");
}

} // namespace
