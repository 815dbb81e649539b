// SPDX-License-Identifier: MIT
// The digit counts and digit writers the driver writes integers with.
#include <cstdint>

#include <gtest/gtest.h>

#include "format/integer.hpp"

using namespace zq;

namespace {

// The digit counts the driver sizes a field by, at every power of ten and
// of two and beside each, in both widths, against counting by division.
template <typename Word>
void check_digit_counts() {
    const auto by_division = [](Word v, Word radix) {
        int n = 1;
        for (; v >= radix; v /= radix) n++;
        return n;
    };
    const auto check = [&](Word v) {
        for (const Word w : {static_cast<Word>(v - 1), v, static_cast<Word>(v + 1)}) {
            ASSERT_EQ(digits::decimal_count(w), by_division(w, 10)) << w;
            ASSERT_EQ(digits::hex_count(w), by_division(w, 16)) << w;
        }
    };
    check(0); // and the largest value, below it
    for (Word p = 10;; p *= 10) {
        check(p);
        if (p > static_cast<Word>(-1) / 10) break;
    }
    for (unsigned shift = 1; shift < 8 * sizeof(Word); shift++) check(Word{1} << shift);
}

TEST(IntegerDigits, CountsAtEveryPowerOfTenAndTwo) {
    check_digit_counts<std::uint32_t>();
    check_digit_counts<std::uint64_t>();
}

} // namespace
