// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"

using namespace std::literals;
using zq::test::guarded;
using zq::test::wide_count;

namespace {

// Stands for a null result in the tables; a match gives an offset of 0 or more, so the two can't
// be confused.
constexpr std::ptrdiff_t none = -1;

// The character is compared at its full width: 65536 has the low 16 bits of a 0 unit and 65536 + 7
// those of a 7, yet neither may match. The count decides as well, since the 7 at offset 2 is found
// with 3 units and not with 2.
TEST(Wmemchr, FirstOfCountUnitsEqualToTheCharacter) {
    struct {
        std::u16string_view block;
        zq_wint c;
        size_t n;
        std::ptrdiff_t found;
    } const cases[] = {
        {u"\0\x0005\x0007"sv, 7, 3, 2},    {u"\0\x0005\x0007"sv, 7, 2, none},
        {u"\0\x0005\x0007"sv, 0, 3, 0},    {u"\x0005\x0007\0"sv, 0, 3, 2}, // 0 is an ordinary unit
        {u"\x0005\x0007\0"sv, 0, 2, none}, {u"\0\0"sv, 65536, 2, none},
        {u"\x0007"sv, 65536 + 7, 1, none}, {u"\x0007"sv, 4294967295, 1, none},
        {u"a\xFFFF"sv, 0xFFFF, 2, 1},      {u"aba"sv, u'a', 3, 0},
    };
    for (const auto &c : cases) {
        const zq_wchar *found = zq_wmemchr(c.block.data(), c.c, c.n);
        // The null test comes first because only a pointer into the block can be subtracted. The
        // row number in the message relies on `c` being a reference into `cases`; a copy would
        // have an unrelated address.
        EXPECT_EQ(found ? found - c.block.data() : none, c.found) << "case " << &c - cases;
    }
}

TEST(Wmemchr, CountZeroReadsNothing) {
    // With a null block, a version that loaded a unit before testing the count would crash.
    EXPECT_EQ(zq_wmemchr(nullptr, 0, 0), nullptr);
}

// The exact difference is expected, not just its sign, and units count as unsigned: 0xFFFF against
// 1 gives 65535 - 1 = 65534, where signed 16-bit units would give -2.
TEST(Wmemcmp, DifferenceOfTheFirstDifferingUnits) {
    struct {
        std::u16string_view a, b;
        size_t n;
        int expected;
    } const cases[] = {
        {u"\x0001\xFFFF"sv, u"\x0001\x0001"sv, 2, 65534},
        {u"\x0001\x0001"sv, u"\x0001\xFFFF"sv, 2, -65534},
        {u"\x0001\xFFFF"sv, u"\x0001\x0001"sv, 1, 0},
        {u"\x0001\xFFFF"sv, u"\x0001\x0001"sv, 0, 0},
        {u"\0\x0001"sv, u"\0\x0002"sv, 2, -1}, // goes on past units 0
        {u"\0\0\x0009"sv, u"\0\0\x0002"sv, 3, 7},
        {u"abc"sv, u"abc"sv, 3, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zq_wmemcmp(c.a.data(), c.b.data(), c.n), c.expected) << "case " << &c - cases;
    }
    EXPECT_EQ(zq_wmemcmp(nullptr, nullptr, 0), 0);
}

TEST(CountedBlocks, UseAllBitsOfTheCount) {
    // The second unit decides both results: with a count cut to 1, the search would return null
    // and the comparison 0, as the first units are equal.
    const zq_wchar a[] = {1, 2}, b[] = {1, 3};
    EXPECT_EQ(zq_wmemchr(a, 2, wide_count(1)), a + 1);
    EXPECT_EQ(zq_wmemcmp(a, b, wide_count(1)), -1);
}

// Unlike the search, the fill drops the high bits: 65601 is 0x10041 and stores 0x41, the letter A.
// In the row with count 0 the `unit` value plays no part.
TEST(Wmemset, StoresTheLow16BitsIntoCountUnits) {
    struct {
        zq_wint c;
        size_t n;
        zq_wchar unit;
    } const cases[] = {
        {65601, 3, u'A'}, {4294967295, 2, 0xFFFF},  {0, 4, 0}, {u'x', 1, u'x'},
        {u'x', 0, 0},     {0x12345678, 40, 0x5678},
    };
    for (const auto &c : cases) {
        guarded buf;
        EXPECT_EQ(zq_wmemset(buf.dst(), c.c, c.n), buf.dst());
        EXPECT_EQ(buf.head(c.n), std::u16string(c.n, c.unit)) << "case " << &c - cases;
        EXPECT_TRUE(buf.fill_outside(c.n)) << "case " << &c - cases;
    }
}

TEST(Wmemcpy, CopiesExactlyCountUnitsZerosIncluded) {
    const std::u16string_view src = u"a\0b\0\xFFFF\0\0c"sv;
    // Count 2 ends right after a 0 and 5 goes past two of them, so a copy that stopped at a 0
    // would fail.
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, src.size()}) {
        guarded buf;
        EXPECT_EQ(zq_wmemcpy(buf.dst(), src.data(), n), buf.dst());
        EXPECT_EQ(buf.head(n), src.substr(0, n));
        EXPECT_TRUE(buf.fill_outside(n)) << "count " << n;
    }
}

// Each of the first two rows defeats one order of copying unit by unit: from the low end the first
// would become aaaaaf, and from the high end the second would become eeeeef.
TEST(Wmemmove, OverlapInEitherDirection) {
    struct {
        size_t to, from, n;
        std::u16string_view result;
    } const cases[] = {
        {1, 0, 4, u"aabcdf"sv}, // units 0 to 3 onto 1 to 4
        {0, 1, 4, u"bcdeef"sv}, // units 1 to 4 onto 0 to 3
        {2, 0, 3, u"ababcf"sv}, {0, 0, 6, u"abcdef"sv}, {3, 0, 0, u"abcdef"sv},
    };
    for (const auto &c : cases) {
        // A fresh buffer for each row, as the move changes the block that it reads from.
        guarded buf(u"abcdef"sv);
        zq_wchar *const block = buf.dst();
        EXPECT_EQ(zq_wmemmove(block + c.to, block + c.from, c.n), block + c.to);
        EXPECT_EQ(buf.head(6), c.result) << "case " << &c - cases;
        EXPECT_TRUE(buf.fill_outside(6)) << "case " << &c - cases;
    }
}

// Counts in each size class of the moves made in registers (1, 2 to 3, 4
// to 7, 8 to 16, 17 to 32 units) and past them, overlapping by a few units
// and by most of the count in either direction; wmemcpy over the same
// counts without overlap.
TEST(Wmemmove, EverySizeClassOverlappingEitherWay) {
    // The furthest unit touched is at shift 20 plus count 40, so 80 leaves at least 20 letters
    // behind every move to show a stray write.
    constexpr size_t room = 80;
    std::u16string letters(room, 0);
    // Every unit gets its own value, 0x100 to 0x14F, so that a unit moved to the wrong place can't
    // pass for the right one.
    for (size_t i = 0; i < room; i++) letters[i] = static_cast<char16_t>(0x100 + i);
    for (size_t n : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 16u, 17u, 24u, 32u, 33u, 40u}) {
        for (size_t shift : {1u, 3u, 8u, 20u}) {
            for (bool forward : {true, false}) {
                // Forward puts the destination above the source. The ranges overlap only where
                // shift is less than n; the other pairs check moves between separate ranges.
                const size_t to = forward ? shift : 0, from = forward ? 0 : shift;
                guarded buf(letters, room);
                zq_wchar *const block = buf.dst();
                EXPECT_EQ(zq_wmemmove(block + to, block + from, n), block + to);
                std::u16string want = letters;
                // The units come from the untouched `letters`, which gives the result of reading
                // the whole source before writing: for n 4 and shift 1 forward, units 1 to 4
                // become 0x100 to 0x103 and unit 5 stays 0x105.
                want.replace(to, n, letters.substr(from, n));
                EXPECT_EQ(buf.head(room), want) << n << " " << shift << " " << forward;
                EXPECT_TRUE(buf.fill_outside(room)) << n << " " << shift << " " << forward;
            }
        }
        guarded buf;
        EXPECT_EQ(zq_wmemcpy(buf.dst(), letters.data(), n), buf.dst());
        EXPECT_EQ(buf.head(n), letters.substr(0, n)) << n;
        EXPECT_TRUE(buf.fill_outside(n)) << n;
    }
}

TEST(Wmemmove, CopiesZerosAndWritesOnlyCountUnits) {
    const std::u16string_view src = u"\0x\0\xFFFF"sv;
    guarded buf;
    // The count of 3 leaves out the 0xFFFF, the source's fourth unit, which would show up outside
    // the head if it were copied.
    EXPECT_EQ(zq_wmemmove(buf.dst(), src.data(), 3), buf.dst());
    EXPECT_EQ(buf.head(3), src.substr(0, 3));
    EXPECT_TRUE(buf.fill_outside(3));
}

} // namespace
