// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"

using namespace std::literals;
using zq::test::guarded;
using zq::test::wide_count;

namespace {

// The sv suffix keeps units after an embedded 0 in the view, so the row ab\0cd holds five units
// and still expects a length of 2.
TEST(Wcslen, CountsUnitsBeforeTheFirstZero) {
    struct {
        std::u16string_view s;
        size_t length;
    } const cases[] = {
        {u""sv, 0},       {u"\xFFFF"sv, 1}, {u"abc"sv, 3},
        {u"ab\0cd"sv, 2}, {u"\0ab"sv, 0},   {u"\x0001\x8000\xFFFF"sv, 3},
    };
    for (const auto &c : cases) {
        const std::u16string s(c.s); // terminated after the view's last unit
        EXPECT_EQ(zq_wcslen(s.c_str()), c.length) << c.s.size();
    }
    // Far longer than the table's rows, so that a scan that advances by several units at a time
    // has to go round many times.
    const std::u16string longer(1000, u'x');
    EXPECT_EQ(zq_wcslen(longer.c_str()), 1000u);
}

TEST(Wcscpy, CopiesTheSourceAndItsTerminatorOnly) {
    for (auto src : {u""sv, u"a"sv, u"abc"sv, u"\xFFFF\x0001"sv}) {
        const std::u16string source(src);
        guarded buf;
        EXPECT_EQ(zq_wcscpy(buf.dst(), source.c_str()), buf.dst());
        // The sum has the terminator as a counted unit, so abc is compared over 4 units and a
        // missing 0 fails here. An empty source still writes one unit.
        EXPECT_EQ(buf.head(src.size() + 1), source + u'\0');
        EXPECT_TRUE(buf.fill_outside(src.size() + 1));
    }
}

// The count is exact, neither a limit nor a size that reserves room for a terminator: ab with 5
// gets three zeros of padding, abcdef with 3 is cut and stays unterminated.
TEST(Wcsncpy, WritesExactlyCountUnits) {
    struct {
        std::u16string_view src;
        size_t n;
        std::u16string_view written;
    } const cases[] = {
        {u""sv, 0, u""sv},
        {u"abc"sv, 0, u""sv},
        {u"ab"sv, 5, u"ab\0\0\0"sv},
        {u"abcdef"sv, 3, u"abc"sv}, // no terminator, unit 3 keeps its value
        {u"abc"sv, 4, u"abc\0"sv},
        {u"abc"sv, 3, u"abc"sv},
        {u""sv, 3, u"\0\0\0"sv},
        {u"\xFFFF"sv, 2, u"\xFFFF\0"sv},
    };
    for (const auto &c : cases) {
        const std::u16string source(c.src);
        guarded buf;
        EXPECT_EQ(zq_wcsncpy(buf.dst(), source.c_str(), c.n), buf.dst());
        // Each row's `written` spells out all n units, padding included; a new row must do so too.
        EXPECT_EQ(buf.head(c.n), c.written) << "count " << c.n;
        EXPECT_TRUE(buf.fill_outside(c.n)) << "count " << c.n;
    }
}

TEST(Wcscat, AppendsAtTheTerminator) {
    struct {
        std::u16string_view dst, src, result;
    } const cases[] = {
        {u""sv, u"abc"sv, u"abc"sv},
        {u"xy"sv, u"abc"sv, u"xyabc"sv},
        {u"xy"sv, u""sv, u"xy"sv},
        {u""sv, u""sv, u""sv},
        {u"\xFFFF"sv, u"\x0001"sv, u"\xFFFF\x0001"sv},
    };
    for (const auto &c : cases) {
        // The 0 is added by hand because a string's own terminator lies outside its size, and
        // zq_wcscat needs one among the buffer's units to find where to append.
        const std::u16string source(c.src), initial = std::u16string(c.dst) + u'\0';
        guarded buf(initial);
        EXPECT_EQ(zq_wcscat(buf.dst(), source.c_str()), buf.dst());
        EXPECT_EQ(buf.head(c.result.size() + 1), std::u16string(c.result) + u'\0');
        EXPECT_TRUE(buf.fill_outside(c.result.size() + 1));
    }
}

TEST(Wcscat, OntoAnEmptyStringIsWcscpy) {
    const std::u16string source = u"hello";
    // The literal is a view of one unit, a 0, which makes `cat` an empty string; zq_wcscpy needs
    // no such start.
    guarded cat(u"\0"sv), cpy;
    zq_wcscat(cat.dst(), source.c_str());
    zq_wcscpy(cpy.dst(), source.c_str());
    // The whole buffers are compared, so units past the terminator must agree as well.
    EXPECT_EQ(cat.head(cat.size()), cpy.head(cpy.size()));
}

// The count limits the units taken from the source, not the total, and the terminator comes on
// top: xy with abc and 2 stores a, b and 0 at units 2 to 4. SIZE_MAX catches an end computed as
// position plus count, which would wrap.
TEST(Wcsncat, AppendsAtMostCountUnitsAndOneTerminator) {
    struct {
        std::u16string_view dst, src;
        size_t n;
        std::u16string_view result;
    } const cases[] = {
        {u"xy"sv, u"abc"sv, 2, u"xyab"sv},
        {u"xy"sv, u"abc"sv, 0, u"xy"sv},
        {u"xy"sv, u"abc"sv, 1, u"xya"sv},
        {u"xy"sv, u"abc"sv, 3, u"xyabc"sv},
        {u"xy"sv, u"abc"sv, 10, u"xyabc"sv},
        {u"xy"sv, u"abc"sv, SIZE_MAX, u"xyabc"sv},
        {u""sv, u"abc"sv, 2, u"ab"sv},
        {u"xy"sv, u""sv, 5, u"xy"sv},
        {u""sv, u""sv, 0, u""sv},
    };
    for (const auto &c : cases) {
        const std::u16string source(c.src), initial = std::u16string(c.dst) + u'\0';
        guarded buf(initial);
        EXPECT_EQ(zq_wcsncat(buf.dst(), source.c_str(), c.n), buf.dst());
        EXPECT_EQ(buf.head(c.result.size() + 1), std::u16string(c.result) + u'\0')
            << "count " << c.n;
        EXPECT_TRUE(buf.fill_outside(c.result.size() + 1)) << "count " << c.n;
    }
}

TEST(Wcsncat, KeepsUnitsAfterTheNewTerminator) {
    // Units that followed the old terminator stay, except the ones appended
    // over and the one new terminator.
    guarded buf(u"xy\0zzzz"sv);
    const std::u16string source = u"ab";
    zq_wcsncat(buf.dst(), source.c_str(), 1);
    // The a replaces the old terminator at unit 2, the new 0 replaces the first z, and three of
    // the four z remain.
    EXPECT_EQ(buf.head(7), u"xya\0zzz"sv);
    EXPECT_TRUE(buf.fill_outside(7));
}

TEST(Wcsncat, UsesAllBitsOfTheCount) {
    guarded buf(u"xy\0"sv);
    const std::u16string source = u"abc";
    zq_wcsncat(buf.dst(), source.c_str(), wide_count(1));
    // All of abc arrives only if the count in effect is at least 3; a count cut to 1 would leave
    // xya.
    EXPECT_EQ(buf.head(6), u"xyabc\0"sv);
    EXPECT_TRUE(buf.fill_outside(6));
}

} // namespace
