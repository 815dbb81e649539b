// SPDX-License-Identifier: MIT
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"

using namespace std::literals;
using zq::test::wide_count;

namespace {

// Views may hold units after an embedded 0: the functions must not look at
// them. The strings handed over are terminated after the view's last unit.
struct compare_case {
    std::u16string_view a, b;
    // The exact difference in the zq_wcscmp and zq_wcsncmp tests, but just -1, 0 or 1 in the tests
    // that ignore case.
    int expected;
};

struct counted_case {
    std::u16string_view a, b;
    size_t n;
    int expected;
};

// Units are subtracted as unsigned 16-bit values, so 0xFFFF against 1 gives 65534, not a negative
// number. The terminator takes part as 0: "ab" against "abc" gives 0 - 99 = -99.
TEST(Wcscmp, DifferenceOfTheFirstDifferingUnits) {
    const compare_case cases[] = {
        {u"\xFFFF"sv, u"\x0001"sv, 65534},
        {u"\x0001"sv, u"\xFFFF"sv, -65534},
        {u"\x8000"sv, u"\x7FFF"sv, 1},
        {u"abc"sv, u"abd"sv, -1},
        {u"ab"sv, u"abc"sv, -99},
        {u"abc"sv, u"ab"sv, 99},
        {u""sv, u""sv, 0},
        {u"abc"sv, u"abc"sv, 0},
        {u"_"sv, u"A"sv, 30},
        {u"A"sv, u"a"sv, -32},
        {u"ab\0x"sv, u"ab\0y"sv, 0},
    };
    for (const auto &c : cases) {
        // The copies supply the terminator that a view lacks, and they keep units after an
        // embedded 0, so a comparison that ran past it would see x against y and not return 0.
        const std::u16string a(c.a), b(c.b);
        EXPECT_EQ(zq_wcscmp(a.c_str(), b.c_str()), c.expected) << "case " << &c - cases;
    }
}

// The count may exceed both lengths, even as SIZE_MAX: a difference or the terminator ends the
// comparison first.
TEST(Wcsncmp, ComparesAtMostCountUnits) {
    const counted_case cases[] = {
        {u"abc"sv, u"abd"sv, 2, 0},
        {u"abc"sv, u"abd"sv, 3, -1},
        {u"abc"sv, u"abd"sv, SIZE_MAX, -1},
        {u"a"sv, u"b"sv, 0, 0},
        {u"a"sv, u"b"sv, 1, -1},
        {u"ab"sv, u"abc"sv, 5, -99},
        {u"ab\0x"sv, u"ab\0y"sv, 5, 0},
        {u"\xFFFF"sv, u"\x0001"sv, 1, 65534},
        {u"\x0001"sv, u"\xFFFF"sv, 4, -65534},
    };
    for (const auto &c : cases) {
        const std::u16string a(c.a), b(c.b);
        EXPECT_EQ(zq_wcsncmp(a.c_str(), b.c_str(), c.n), c.expected) << "case " << &c - cases;
    }
}

// Null pointers show that the count is tested before the first unit is loaded.
TEST(Wcsncmp, CountZeroReadsNothing) {
    EXPECT_EQ(zq_wcsncmp(nullptr, nullptr, 0), 0);
}

// The underscore row fixes the direction of folding: with upper case it would be 95 against 65 and
// give 1.
TEST(Wcsicmp, MinusOneZeroOrOneOverLowerCase) {
    const compare_case cases[] = {
        {u"HELLO"sv, u"hello"sv, 0},
        {u"abc"sv, u"ABD"sv, -1},
        {u"b"sv, u"A"sv, 1},
        {u"_"sv, u"A"sv, -1}, // 95 against 97
        {u"["sv, u"a"sv, -1},
        {u"Z"sv, u"a"sv, 1},
        {u"ab"sv, u"abc"sv, -1},
        {u"abc"sv, u"AB"sv, 1},
        {u""sv, u""sv, 0},
        {u"\x0001"sv, u"\xFFFF"sv, -1},
        {u"\xFFFF"sv, u"\x0001"sv, 1},
        {u"\xFFFF"sv, u"a"sv, 1},
        {u"\x00C0"sv, u"\x00E0"sv, -1}, // no case above 127
        {u"Ab\0x"sv, u"aB\0y"sv, 0},
    };
    for (const auto &c : cases) {
        const std::u16string a(c.a), b(c.b);
        EXPECT_EQ(zq_wcsicmp(a.c_str(), b.c_str()), c.expected) << "case " << &c - cases;
    }
}

// With count 3 the last units stay out and the result is 0; with 4, x (120) meets y (121) and
// gives -1.
TEST(Wcsnicmp, MinusOneZeroOrOneOverAtMostCountUnits) {
    const counted_case cases[] = {
        {u"abcX"sv, u"ABCy"sv, 3, 0},
        {u"abcX"sv, u"ABCy"sv, 4, -1},
        {u"abcX"sv, u"ABCy"sv, SIZE_MAX, -1},
        {u"a"sv, u"b"sv, 0, 0},
        {u"B"sv, u"a"sv, 1, 1},
        {u"_"sv, u"A"sv, 1, -1},
        {u"ab"sv, u"ABC"sv, 3, -1},
        {u"Ab\0x"sv, u"aB\0y"sv, 10, 0},
        {u"\x0001"sv, u"\xFFFF"sv, 1, -1},
        {u"\xFFFF"sv, u"\x0001"sv, 2, 1},
    };
    for (const auto &c : cases) {
        const std::u16string a(c.a), b(c.b);
        EXPECT_EQ(zq_wcsnicmp(a.c_str(), b.c_str(), c.n), c.expected) << "case " << &c - cases;
    }
}

TEST(Wcsnicmp, CountZeroReadsNothing) {
    EXPECT_EQ(zq_wcsnicmp(nullptr, nullptr, 0), 0);
}

TEST(CountedCompare, UsesAllBitsOfTheCount) {
    // The first units are equal, so a count cut down to 1 would make both calls return 0.
    const std::u16string a = u"ab", b = u"aC";
    // The second units decide: 98 - 67 = 31.
    EXPECT_EQ(zq_wcsncmp(a.c_str(), b.c_str(), wide_count(1)), u'b' - u'C');
    EXPECT_EQ(zq_wcsnicmp(a.c_str(), b.c_str(), wide_count(1)), -1);
}

} // namespace
