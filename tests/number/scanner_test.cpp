// SPDX-License-Identifier: MIT
// The string source's actions and the unsigned scanner over it and over
// other sources.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number/scanner.hpp"
#include "number/string_source.hpp"
#include "printable.hpp"

using namespace zq;

namespace {

// One call of the string source and the state it must leave behind. The source is carried from
// step to step, so position and at_end are running values, not changes made by the step.
struct action_step {
    std::int32_t action, unit;
    std::int32_t result;
    std::ptrdiff_t position; // afterwards, in units from the start
    std::uint32_t at_end;    // afterwards
};

// Plays the steps in order on a single source, so each step starts from the state the one before
// it left. The source only points into text, which therefore has to stay alive and unchanged
// through the loop.
void run_steps(const std::u16string &text, const std::vector<action_step> &steps) {
    string_source source{text.c_str(), 0};
    for (size_t k = 0; k < steps.size(); k++) {
        const action_step &step = steps[k];
        SCOPED_TRACE(testing::Message() << "step " << k << ", action " << step.action);
        // The callback takes the unit before the action, the reverse of the order in action_step.
        EXPECT_EQ(__wStringRead(&source, step.unit, step.action), step.result);
        EXPECT_EQ(source.position - text.c_str(), step.position);
        EXPECT_EQ(source.at_end, step.at_end);
    }
}

// An unget returns the unit it is handed and does not compare it with the text: 'x' comes back
// although "ab" has no such unit. Whether it moves depends on at_end alone, so after the end is
// met it takes two ungets to get from position 2 to 1.
TEST(StringSource, ActionsAtTheTerminator) {
    run_steps(u"ab", {
                         {source_next, 0, 'a', 1, 0},
                         {source_query_end, 0, 0, 1, 0},
                         {source_next, 0, 'b', 2, 0},
                         {source_next, 0, 65535, 2, 1}, // meets the terminator, stays
                         {source_query_end, 0, 1, 2, 1},
                         {source_next, 0, 65535, 2, 1},  // again, without moving
                         {source_unget, 'x', 'x', 2, 0}, // clears at_end only
                         {source_query_end, 0, 0, 2, 0},
                         {source_unget, 'b', 'b', 1, 0}, // now steps back
                         {source_next, 0, 'b', 2, 0},
                     });
}

// Each unknown code is tried in both states, at the start with at_end 0 and at the terminator with
// at_end 1. It must return 0 rather than the 'q' passed in, and leave position and at_end as they
// were.
TEST(StringSource, OtherActionCodesDoNothing) {
    for (std::int32_t action : {3, 4, -1, 1000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(action);
        run_steps(u"7", {
                            {action, 'q', 0, 0, 0},
                            {source_next, 0, '7', 1, 0},
                            {source_next, 0, 65535, 1, 1},
                            {action, 'q', 0, 1, 1},
                            {source_query_end, 0, 1, 1, 1},
                        });
    }
}

// The end is met at position 0, so the unget after it may only clear at_end. A step back here
// would put the position before the start of the string.
TEST(StringSource, EmptyString) {
    run_steps(u"", {
                       {source_next, 0, 65535, 0, 1},
                       {source_unget, 65535, 65535, 0, 0},
                       {source_query_end, 0, 0, 0, 0},
                   });
}

// A read of 65535 is ambiguous by itself: it is either the unit FFFF or the end. Only at_end tells
// them apart, and it also decides the unget: after the genuine unit the position goes back from 1
// to 0, while after the end it would stay.
TEST(StringSource, GenuineUnitFFFFIsNoEnd) {
    run_steps(std::u16string(u"\uFFFF") + u"1", {
                                                    {source_next, 0, 65535, 1, 0},
                                                    {source_query_end, 0, 0, 1, 0},
                                                    {source_unget, 65535, 65535, 0, 0},
                                                    {source_next, 0, 65535, 1, 0},
                                                    {source_next, 0, '1', 2, 0},
                                                    {source_next, 0, 65535, 2, 1},
                                                });
}

// A text with the arguments of one scan and all it must report. The result is the magnitude modulo
// 2^32, with the sign given apart in negative. scanned and position differ when no number is
// found: "0x" in base 16 scans 0 units, yet leaves the source at 2.
struct scan_case {
    std::u16string text;
    std::int32_t base, max_width;
    std::uint32_t result;
    std::int32_t scanned, negative, overflow;
    std::ptrdiff_t position; // where the source stands afterwards
};

// The largest width the parameter can hold, so that in these cases the text ends the scan and not
// the width.
constexpr std::int32_t any_width = 2147483647;

// GoogleTest prints a failing parameter through this operator. It stands in the namespace of
// scan_case so that argument-dependent lookup finds it.
std::ostream &operator<<(std::ostream &out, const scan_case &c) {
    return out << zq::test::printable(c.text) << " base " << c.base << " width " << c.max_width;
}

class Scanner : public testing::TestWithParam<scan_case> {};

// Runs one case over a string source and checks the value, the three out-parameters and where the
// source was left.
TEST_P(Scanner, OverStringSource) {
    const scan_case &c = GetParam();
    // Digits after the terminator would change the result if it were passed.
    std::u16string held = c.text;
    held.push_back(0);
    held += u"999";
    // Taken only after the last append, since growing held could move its units and leave the
    // source pointing at freed memory.
    string_source source{held.c_str(), 0};
    // Sentinels, so that every out-parameter is seen to be stored.
    std::int32_t scanned = -7, negative = -7, overflow = -7;
    const std::uint32_t result =
        __wcstoul(c.base, c.max_width, __wStringRead, &source, &scanned, &negative, &overflow);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(scanned, c.scanned);
    EXPECT_EQ(negative, c.negative);
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(source.position - held.c_str(), c.position);
    // Holds also for texts that run out: the scanner pushes the end back, which clears the flag.
    // With an invalid base or width nothing is read and the flag is never set.
    EXPECT_EQ(source.at_end, 0u);
}

const std::u16string white = u"\t\n\v\f\r ";
const std::u16string forty_digits = u"1234567890123456789012345678901234567890";

// Some values worked out. "0x1f" in base 36 has no prefix, since x is the digit 33: 33 * 1296 + 1
// * 36 + 15 = 42819. In base 33 the digits end at 32, so the scan stops after the 0. "99999999999"
// is 23 * 4294967296 + 1215752191, and the remainder is the result. "08" in base 0 is read as
// octal, where 8 is no digit, so one unit counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scanner,
    testing::Values(
        // Signs and white space, all counted in scanned.
        scan_case{u"  123", 10, any_width, 123, 5, 0, 0, 5},
        scan_case{u"-123", 10, any_width, 123, 4, 1, 0, 4},
        scan_case{u"+123", 10, any_width, 123, 4, 0, 0, 4},
        scan_case{white + u"7", 10, any_width, 7, 7, 0, 0, 7},
        scan_case{u"  +7 ", 10, any_width, 7, 4, 0, 0, 4},
        // Prefixes.
        scan_case{u"0x1A", 0, any_width, 26, 4, 0, 0, 4},
        scan_case{u"0X1a", 16, any_width, 26, 4, 0, 0, 4},
        scan_case{u"  -0x10", 0, any_width, 16, 7, 1, 0, 7},
        scan_case{u"0x", 16, any_width, 0, 0, 0, 0, 2},
        scan_case{u"0x", 0, any_width, 0, 0, 0, 0, 2},
        scan_case{u"0xg", 16, any_width, 0, 0, 0, 0, 2},
        scan_case{u"0xZ", 0, any_width, 0, 0, 0, 0, 2},
        scan_case{u"-0x", 0, any_width, 0, 0, 1, 0, 3},
        scan_case{u"0", 0, any_width, 0, 1, 0, 0, 1}, scan_case{u"08", 0, any_width, 0, 1, 0, 0, 1},
        scan_case{u"017", 0, any_width, 15, 3, 0, 0, 3},
        scan_case{u"00x1", 0, any_width, 0, 2, 0, 0, 2},
        scan_case{u"0x1f", 10, any_width, 0, 1, 0, 0, 1},
        scan_case{u"0x7", 8, any_width, 0, 1, 0, 0, 1},
        scan_case{u"0x1f", 33, any_width, 0, 1, 0, 0, 1},
        scan_case{u"0x1f", 36, any_width, 42819, 4, 0, 0, 4},
        scan_case{u"12", 0, any_width, 12, 2, 0, 0, 2},
        // Digits of the base.
        scan_case{u"12abc", 10, any_width, 12, 2, 0, 0, 2},
        scan_case{u"102", 2, any_width, 2, 2, 0, 0, 2},
        scan_case{u"zz", 36, any_width, 1295, 2, 0, 0, 2},
        scan_case{u"Zz", 36, any_width, 1295, 2, 0, 0, 2},
        scan_case{u"1g", 17, any_width, 33, 2, 0, 0, 2},
        scan_case{u"1g", 16, any_width, 1, 1, 0, 0, 1},
        scan_case{u"x1f", 16, any_width, 0, 0, 0, 0, 0},
        scan_case{u"9", 9, any_width, 0, 0, 0, 0, 0},
        // Units above 127 are no digits, also where their low byte would be.
        scan_case{u"\u0660", 10, any_width, 0, 0, 0, 0, 0},
        scan_case{u"12\u00e9", 36, any_width, 38, 2, 0, 0, 2},
        scan_case{u"1\uff12", 10, any_width, 1, 1, 0, 0, 1},
        scan_case{u"1\u0132", 36, any_width, 1, 1, 0, 0, 1},
        scan_case{u"12\uFFFF3", 10, any_width, 12, 2, 0, 0, 2},
        scan_case{u"\u00a07", 10, any_width, 0, 0, 0, 0, 0},
        // The 32-bit boundary; past it the flag is set and every digit still
        // counts.
        scan_case{u"4294967295", 10, any_width, 4294967295u, 10, 0, 0, 10},
        scan_case{u"4294967296", 10, any_width, 0, 10, 0, 1, 10},
        scan_case{u"99999999999", 10, any_width, 1215752191u, 11, 0, 1, 11},
        scan_case{u"-99999999999", 10, any_width, 1215752191u, 12, 1, 1, 12},
        scan_case{u"ffffffff", 16, any_width, 4294967295u, 8, 0, 0, 8},
        scan_case{u"100000000", 16, any_width, 0, 9, 0, 1, 9},
        scan_case{u"1z141z3", 36, any_width, 4294967295u, 7, 0, 0, 7},
        scan_case{u"1z141z4", 36, any_width, 0, 7, 0, 1, 7},
        scan_case{u"11111111111111111111111111111111", 2, any_width, 4294967295u, 32, 0, 0, 32},
        scan_case{u"100000000000000000000000000000000", 2, any_width, 0, 33, 0, 1, 33},
        scan_case{forty_digits + u"x", 10, any_width, 3460238034u, 40, 0, 1, 40},
        scan_case{u"0xffffffffffffffffffff", 0, any_width, 4294967295u, 22, 0, 1, 22},
        // No number.
        scan_case{u"- 5", 10, any_width, 0, 0, 1, 0, 1},
        scan_case{u"+-5", 10, any_width, 0, 0, 0, 0, 1},
        scan_case{u"--5", 10, any_width, 0, 0, 1, 0, 1},
        scan_case{u"", 10, any_width, 0, 0, 0, 0, 0}, scan_case{u"", 0, any_width, 0, 0, 0, 0, 0},
        scan_case{u"  ", 10, any_width, 0, 0, 0, 0, 2},
        scan_case{u"-", 10, any_width, 0, 0, 1, 0, 1},
        // Invalid bases and widths: nothing read.
        scan_case{u"123", 1, any_width, 0, 0, 0, 0, 0},
        scan_case{u"123", 37, any_width, 0, 0, 0, 0, 0},
        scan_case{u"123", -1, any_width, 0, 0, 0, 0, 0},
        scan_case{u"123", INT32_MIN, any_width, 0, 0, 0, 0, 0},
        scan_case{u"123", INT32_MAX, any_width, 0, 0, 0, 0, 0},
        scan_case{u"123", 10, 0, 0, 0, 0, 0, 0}, scan_case{u"123", 10, -1, 0, 0, 0, 0, 0},
        scan_case{u"123", 10, INT32_MIN, 0, 0, 0, 0, 0},
        // The width counts white space and sign; the unit read beyond it is
        // pushed back.
        scan_case{u"12345", 10, 3, 123, 3, 0, 0, 3}, scan_case{u"12345", 10, 5, 12345, 5, 0, 0, 5},
        scan_case{u"12345", 10, 1, 1, 1, 0, 0, 1},
        scan_case{u"-5", 10, 1, 0, 0, 1, 0, 1}, // the '-' is taken before the width ends
        scan_case{u"-5", 10, 2, 5, 2, 1, 0, 2}, scan_case{u"   9", 10, 3, 0, 0, 0, 0, 3},
        scan_case{u"  12", 10, 3, 1, 3, 0, 0, 3}, scan_case{u"0x5", 16, 1, 0, 1, 0, 0, 1},
        scan_case{u"0x5", 16, 2, 0, 0, 0, 0, 2}, scan_case{u"0x5", 16, 3, 5, 3, 0, 0, 3},
        scan_case{u"99999999999", 10, 10, 1410065407u, 10, 0, 1, 10}));

// Writes v in the given base, 2 to 36, with lower-case letters. Digits come out lowest first and
// are put in front: 255 in base 16 gives 15, then 15, so "ff". The loop tests at its end, so 0
// would still give one digit.
std::u16string in_base(std::uint64_t v, unsigned base) {
    std::u16string digits;
    do {
        const auto d = static_cast<unsigned>(v % base);
        digits.insert(digits.begin(), static_cast<char16_t>(d < 10 ? '0' + d : 'a' + d - 10));
        v /= base;
    } while (v);
    return digits;
}

// In every base the flag rises exactly above 4294967295, whichever of the two
// tests sees it first.
TEST(Scanner, OverflowBoundaryInEveryBase) {
    for (unsigned base = 2; base <= 36; base++) {
        // The largest value that can be multiplied by the base and stay within 32 bits. In base 10
        // it is 429496729: times 10 is 4294967290, which fits, while 429496730 times 10 is
        // 4294967300, which does not. The 64-bit type keeps the products in the table from
        // wrapping.
        const std::uint64_t ceiling = 4294967295u / base;
        const struct {
            std::uint64_t v;
            std::int32_t overflow;
        } cases[] = {
            {4294967295u, 0},
            {4294967296u, 1},
            {ceiling * base, 0},           // the ceiling may take the digit 0
            {(ceiling + 1) * base, 1},     // above the ceiling
            {4294967295ull * base + 1, 1}, // far above, reduced on the way
            {18446744073709551615ull, 1},
        };
        for (const auto &c : cases) {
            const std::u16string text = in_base(c.v, base);
            SCOPED_TRACE(testing::Message() << "base " << base << ": " << c.v);
            string_source source{text.c_str(), 0};
            std::int32_t scanned, negative, overflow;
            const std::uint32_t result =
                __wcstoul(static_cast<std::int32_t>(base), any_width, __wStringRead, &source,
                          &scanned, &negative, &overflow);
            EXPECT_EQ(overflow, c.overflow);
            // Digits after the overflow are still consumed and counted, so the whole text is
            // scanned in every case.
            EXPECT_EQ(scanned, static_cast<std::int32_t>(text.size()));
            // The cast keeps the low 32 bits, which is what multiplying and adding modulo 2^32
            // arrives at, however often the value wrapped on the way.
            EXPECT_EQ(result, static_cast<std::uint32_t>(c.v));
        }
    }
}

// A source that is not a string: serves bytes and records every call, to
// show the scanner keeps to the protocol.
struct byte_source {
    explicit byte_source(const char *b) : bytes(b) {}
    const char *bytes;
    size_t next = 0;
    bool at_end = false;
    std::vector<std::int32_t> actions, units;
};

// Follows the same protocol as the string source: the end gives 0xFFFF without moving, and an
// unget right after it only clears at_end. Each call is recorded before it is acted on, with
// actions and units sharing an index.
std::int32_t read_bytes(void *state, std::int32_t unit, std::int32_t action) {
    auto *s = static_cast<byte_source *>(state);
    s->actions.push_back(action);
    s->units.push_back(unit);
    if (action == source_next) {
        if (!s->bytes[s->next]) {
            s->at_end = true;
            return 0xFFFF;
        }
        // Going through unsigned char keeps a byte from 0x80 up from turning into a negative unit
        // where char is signed.
        return static_cast<unsigned char>(s->bytes[s->next++]);
    }
    if (action == source_unget) {
        // At the end nothing was consumed, so nothing is given back. For the empty text next is 0,
        // and decrementing it would wrap around.
        if (s->at_end)
            s->at_end = false;
        else
            s->next--;
        return unit;
    }
    return action == source_query_end ? s->at_end : 0;
}

// reads counts the call that ends the scan too. " -0x1F;" takes 7 reads: six units belong to the
// number, and the seventh, ';', is pushed back, leaving next at 6. "12345" with width 2 reads a
// third unit, '3', only to return it. After "0x" just the end is pushed back, so next stays at 2
// although nothing was scanned.
TEST(ScannerProtocol, ReadsOnlyThroughTheCallbackAndPushesBackOnce) {
    struct {
        const char *bytes;
        std::int32_t base, max_width;
        std::uint32_t result;
        std::int32_t scanned;
        size_t reads;
        std::int32_t pushed_back;
        size_t next_after;
    } cases[] = {
        {" -0x1F;", 0, any_width, 31, 6, 7, ';', 6}, {"42", 10, any_width, 42, 2, 3, 0xFFFF, 2},
        {"0x", 16, any_width, 0, 0, 3, 0xFFFF, 2},   {"12345", 10, 2, 12, 2, 3, '3', 2},
        {"", 10, any_width, 0, 0, 1, 0xFFFF, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        byte_source source{c.bytes};
        std::int32_t scanned, negative, overflow;
        EXPECT_EQ(
            __wcstoul(c.base, c.max_width, read_bytes, &source, &scanned, &negative, &overflow),
            c.result);
        EXPECT_EQ(scanned, c.scanned);
        // The reads plus one unget are all the calls there may be, so the scanner never asks
        // source_query_end. This is an assertion that stops the test, because the loop below
        // indexes by c.reads.
        ASSERT_EQ(source.actions.size(), c.reads + 1);
        for (size_t k = 0; k < c.reads; k++) {
            EXPECT_EQ(source.actions[k], source_next);
            EXPECT_EQ(source.units[k], 0);
        }
        EXPECT_EQ(source.actions.back(), source_unget);
        EXPECT_EQ(source.units.back(), c.pushed_back);
        EXPECT_EQ(source.next, c.next_after);
        EXPECT_FALSE(source.at_end);
    }
}

// Bases 1, 37 and -2 and widths 0 and -3 are turned down before the source is touched. The
// out-parameters are stored all the same: each goes from -1 to 0.
TEST(ScannerProtocol, InvalidArgumentsMakeNoCall) {
    for (auto [base, width] : {std::pair{1, 5}, {37, 5}, {-2, 5}, {10, 0}, {10, -3}}) {
        byte_source source{"123"};
        std::int32_t scanned = -1, negative = -1, overflow = -1;
        EXPECT_EQ(__wcstoul(base, width, read_bytes, &source, &scanned, &negative, &overflow), 0u);
        EXPECT_EQ(scanned, 0);
        EXPECT_EQ(negative, 0);
        EXPECT_EQ(overflow, 0);
        EXPECT_TRUE(source.actions.empty());
    }
}

// A long run of white space or digits is bounded only by the width.
TEST(Scanner, LongInputs) {
    std::u16string text(100000, u' ');
    text += u"-";
    text += std::u16string(100000, u'7');
    string_source source{text.c_str(), 0};
    std::int32_t scanned, negative, overflow;
    // The value is not checked here, only that all 100000 spaces, the sign and all 100000 digits
    // are counted: 200001.
    __wcstoul(10, any_width, __wStringRead, &source, &scanned, &negative, &overflow);
    EXPECT_EQ(scanned, 200001);
    EXPECT_EQ(negative, 1);
    EXPECT_EQ(overflow, 1);
    // The source stands on the terminator, not past it: meeting the end does not move it, and
    // neither does pushing the end back.
    EXPECT_EQ(source.position, text.c_str() + text.size());

    // The first scan left the source at the end of the text, so it is set back to the start.
    source = {text.c_str(), 0};
    // A width of 100003 leaves room for 100000 spaces, the sign and two digits, hence 77. The
    // overflow flag, still 1 from the first scan, must be stored as 0 again.
    EXPECT_EQ(__wcstoul(10, 100003, __wStringRead, &source, &scanned, &negative, &overflow), 77u);
    EXPECT_EQ(scanned, 100003);
    EXPECT_EQ(overflow, 0);
}

} // namespace
