// SPDX-License-Identifier: MIT
// Running a signal handler on a stack of the test's own.
#pragma once

#include <csignal>
#include <cstddef>

namespace zq::test {

// Raises sig once with handler run on the `size` bytes at `low` as its
// alternate stack, then puts back the default action and the thread's own
// stack. False when the alternate stack could not be set.
inline bool raise_on_alternate_stack(int sig, void (*handler)(int), char *low, size_t size) {
    stack_t alternate{};
    alternate.ss_sp = low;
    alternate.ss_size = size;
    if (sigaltstack(&alternate, nullptr) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    std::raise(sig);
    signal(sig, SIG_DFL);
    alternate.ss_flags = SS_DISABLE;
    sigaltstack(&alternate, nullptr);
    return true;
}

} // namespace zq::test
