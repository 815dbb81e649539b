// SPDX-License-Identifier: MIT
#include <cstdint>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "ctype/ctype_tables.hpp"

namespace {

// The entries of the class table, written out as ranges of values.
struct class_range {
    // Both ends belong to the range.
    unsigned first, last;
    std::uint16_t entry;
};

// The ranges must ascend and cover 0 to 127 without a gap. Letters are split after 70 and 102
// because 0x0400 is set just for the hexadecimal digits: 65 to 70 have 0x0651, 71 to 90 have
// 0x0251.
constexpr class_range class_entries[] = {
    {0, 8, 0x0004},   {9, 9, 0x0106},    {10, 13, 0x0104},   {14, 31, 0x0004},   {32, 32, 0x0142},
    {33, 47, 0x00D0}, {48, 57, 0x0458},  {58, 64, 0x00D0},   {65, 70, 0x0651},   {71, 90, 0x0251},
    {91, 96, 0x00D0}, {97, 102, 0x0471}, {103, 122, 0x0071}, {123, 126, 0x00D0}, {127, 127, 0x0004},
};

std::uint16_t expected_entry(unsigned v) {
    for (const auto &r : class_entries)
        if (v >= r.first && v <= r.last) return r.entry;
    // ADD_FAILURE lets the function go on to return a value, which a fatal ASSERT could not do
    // here.
    ADD_FAILURE() << v << " is in no range";
    return 0;
}

TEST(ClassTable, EveryEntry) {
    // The value at which the next range has to start: after {0, 8} it is 9. The ranges are checked
    // before the table, since expected_entry relies on them.
    unsigned next = 0;
    for (const auto &r : class_entries) {
        ASSERT_EQ(r.first, next) << "ranges must follow each other";
        next = r.last + 1;
    }
    ASSERT_EQ(next, 128u);
    for (unsigned v = 0; v < 128; v++)
        EXPECT_EQ(zq::__wctype_mapC[v], expected_entry(v)) << "value " << v;
}

TEST(CaseMaps, EveryEntry) {
    for (unsigned v = 0; v < 128; v++) {
        // Only the 26 letters move, by 32: 90 becomes 122, while 91 stays 91.
        const unsigned lower = v >= 65 && v <= 90 ? v + 32 : v;
        const unsigned upper = v >= 97 && v <= 122 ? v - 32 : v;
        EXPECT_EQ(zq::__wlower_mapC[v], lower) << "value " << v;
        EXPECT_EQ(zq::__wupper_mapC[v], upper) << "value " << v;
        EXPECT_EQ(zq_towlower(v), lower) << "value " << v;
        EXPECT_EQ(zq_towupper(v), upper) << "value " << v;
    }
}

// A predicate returns the class bit itself and not 1, so a digit gives 8 and a space 256. For 'A'
// the entry 0x0651 holds 0x0001 and 0x0200, so zq_iswalpha gives 1 and zq_iswupper 512.
TEST(Predicates, AnswerTheirOwnClassBit) {
    for (unsigned v = 0; v < 128; v++) {
        const unsigned entry = expected_entry(v);
        EXPECT_EQ(zq_iswalpha(v), entry & 0x0001 ? 1 : 0) << "value " << v;
        EXPECT_EQ(zq_iswdigit(v), entry & 0x0008 ? 8 : 0) << "value " << v;
        EXPECT_EQ(zq_iswspace(v), entry & 0x0100 ? 256 : 0) << "value " << v;
        EXPECT_EQ(zq_iswupper(v), entry & 0x0200 ? 512 : 0) << "value " << v;
    }
}

TEST(Predicates, NamedValues) {
    EXPECT_EQ(zq_iswdigit(55), 8);
    EXPECT_EQ(zq_iswalpha(97), 1);
    EXPECT_EQ(zq_iswupper(90), 512);
    EXPECT_EQ(zq_iswupper(122), 0);
    for (zq_wint c : {9u, 10u, 11u, 12u, 13u, 32u}) EXPECT_EQ(zq_iswspace(c), 256) << c;
    // 28 is a control character that is no space, and 160, the no-break space, lies above the
    // table.
    for (zq_wint c : {0u, 28u, 160u}) EXPECT_EQ(zq_iswspace(c), 0) << c;
    for (zq_wint c = 48; c <= 57; c++) EXPECT_EQ(zq_iswalpha(c), 0) << c;
    EXPECT_EQ(zq_iswalpha(95), 0);
}

// Values above 127 as unsigned 32-bit numbers, some of them a letter, digit
// or space in their low 16 or 8 bits.
constexpr zq_wint above_127[] = {128,        160,        233,        255,   0xFFFF,     65536 + 32,
                                 65536 + 48, 65536 + 65, 65536 + 97, 65601, 0x80000041, 4294967295};

TEST(AboveAsciiRange, NoClassAndNoOtherCase) {
    // The whole 32-bit value has to be compared with the table's size: 65601 cut to 16 bits would
    // be 65, a letter, and 0x80000041 taken as signed would be negative and pass a test for less
    // than 128.
    for (zq_wint c : above_127) {
        EXPECT_EQ(zq_iswdigit(c), 0) << c;
        EXPECT_EQ(zq_iswalpha(c), 0) << c;
        EXPECT_EQ(zq_iswspace(c), 0) << c;
        EXPECT_EQ(zq_iswupper(c), 0) << c;
        EXPECT_EQ(zq_towlower(c), c);
        EXPECT_EQ(zq_towupper(c), c);
    }
}

TEST(CaseMaps, NamedValues) {
    EXPECT_EQ(zq_towlower(65), 97u);
    EXPECT_EQ(zq_towlower(91), 91u);
    EXPECT_EQ(zq_towlower(97), 97u);
    EXPECT_EQ(zq_towupper(122), 90u);
    EXPECT_EQ(zq_towupper(123), 123u);
    EXPECT_EQ(zq_towupper(255), 255u);
    EXPECT_EQ(zq_towlower(65601), 65601u);
    EXPECT_EQ(zq_towupper(4294967295), 4294967295u);
}

} // namespace
