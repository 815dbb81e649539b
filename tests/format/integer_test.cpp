// SPDX-License-Identifier: MIT
// long2str and longlong2str: the text of every integer conversion, built
// backwards from the end of the buffer, and the 509 limit.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "directive_fields.hpp"
#include "format/integer.hpp"
#include "printable.hpp"

using namespace zq;
using zq::test::printable;

namespace {

constexpr char16_t unwritten = 0xBEEF;

// Runs a converter into a 512-unit buffer filled with a marker and checks
// that it wrote exactly its text and the 0 at the end. Returns the text, or
// "<null>" when the converter refused.
template <typename Converter, typename Value>
std::u16string convert(Converter converter, Value value, const format_spec &fields) {
    zq_wchar buffer[conversion_buffer_units];
    for (auto &u : buffer) u = unwritten;
    zq_wchar *const end = buffer + conversion_buffer_units;
    const zq_wchar *text = converter(value, end, fields);
    EXPECT_EQ(end[-1], 0);
    if (!text) return u"<null>";
    EXPECT_GE(text, buffer);
    EXPECT_LT(text, end);
    for (const zq_wchar *p = buffer; p < text; p++)
        if (*p != unwritten) ADD_FAILURE() << "unit " << (p - buffer) << " written";
    return std::u16string(text, static_cast<std::size_t>(end - 1 - text));
}

std::u16string text32(const char16_t *directive, std::uint32_t value) {
    return convert(long2str, value, fields_of(directive));
}
std::u16string text64(const char16_t *directive, std::uint64_t value) {
    return convert(longlong2str, value, fields_of(directive));
}

struct case32 {
    const char16_t *directive;
    std::uint32_t value;
    const char16_t *text;
};

const case32 cases32[] = {
    {u"d", 0, u"0"},
    {u".0d", 0, u""},
    {u"+.0d", 0, u""},
    {u"+ #.0x", 0, u""},
    {u"#.0o", 0, u"0"},
    {u"#.0x", 0, u""},
    {u".0d", 7, u"7"},
    {u"#x", 0, u"0x0"},
    {u"#X", 255, u"0XFF"},
    {u"x", 255, u"ff"},
    {u"X", 11259375, u"ABCDEF"},
    {u"x", 0xFEDCBA98u, u"fedcba98"},
    {u"#o", 8, u"010"},
    {u"#o", 0, u"0"},
    {u"o", 8, u"10"},
    {u"#.5o", 8, u"00010"},
    {u"#.3o", 8, u"010"},
    {u"#.2o", 8, u"010"},
    {u"d", 0x80000000u, u"-2147483648"},
    {u"i", 0xFFFFFFFFu, u"-1"},
    {u"d", 2147483647, u"2147483647"},
    {u"u", 0xFFFFFFFFu, u"4294967295"},
    {u"o", 0xFFFFFFFFu, u"37777777777"},
    {u"+u", 5, u"5"},
    {u"+o", 5, u"5"},
    {u"+x", 5, u"5"},
    {u" X", 5, u"5"},
    {u"+d", 5, u"+5"},
    {u" d", 5, u" 5"},
    {u"+ d", 5, u"+5"},
    {u"+d", 0xFFFFFFFBu, u"-5"},
    {u".3d", 0xFFFFFFFBu, u"-005"},
    {u".3d", 5, u"005"},
    {u".1d", 12345, u"12345"},
    // Zero fill replaces the precision by the width, less the sign and "0x".
    {u"05d", 0xFFFFFFD6u, u"-0042"},
    {u"05d", 42, u"00042"},
    {u" 05d", 42, u" 0042"},
    {u"+05d", 42, u"+0042"},
    {u"05u", 42, u"00042"},
    {u"+05u", 42, u"00042"},
    {u"#08x", 255, u"0x0000ff"},
    {u"#08o", 8, u"00000010"},
    {u"+0d", 7, u"+7"},
    {u"03d", 12345, u"12345"},
    {u"p", 0, u"0x00000000"}, // long2str for a 32-bit pointer
    {u"p", 4660, u"0x00001234"},
    {u"05p", 4660, u"0x1234"},
    {u"-12p", 4660, u"0x00001234"},
};

TEST(Long2str, Texts) {
    for (const case32 &c : cases32) {
        SCOPED_TRACE(printable(c.directive));
        EXPECT_EQ(text32(c.directive, c.value), c.text) << c.value;
    }
}

struct case64 {
    const char16_t *directive;
    std::uint64_t value;
    const char16_t *text;
};

const case64 cases64[] = {
    {u"lld", 0x8000000000000000u, u"-9223372036854775808"},
    {u"lld", 0x7FFFFFFFFFFFFFFFu, u"9223372036854775807"},
    {u"llx", 0xFFFFFFFFFFFFFFFFu, u"ffffffffffffffff"},
    {u"#llo", 0xFFFFFFFFFFFFFFFFu, u"01777777777777777777777"},
    {u"llu", 0xFFFFFFFFFFFFFFFFu, u"18446744073709551615"},
    {u"+lld", 12345678901234u, u"+12345678901234"},
    {u"lli", 0xFFFFFFFFFFFFFFFFu, u"-1"},
    {u"#llX", 0xDEADBEEFCAFEu, u"0XDEADBEEFCAFE"},
    {u".0lld", 0, u""},
    {u"#.0llo", 0, u"0"},
    {u"020lld", 0xFFFFFFFFFFFFFFFFu, u"-0000000000000000001"},
    {u"p", 0x00007FFF12345678u, u"0x7fff12345678"},
    {u"p", 0, u"0x00000000"},
};

TEST(Longlong2str, Texts) {
    for (const case64 &c : cases64) {
        SCOPED_TRACE(printable(c.directive));
        EXPECT_EQ(text64(c.directive, c.value), c.text) << c.value;
    }
}

// The limit: precision plus digits plus the terminator may reach 509.
TEST(IntegerText, LimitOf509) {
    EXPECT_EQ(text32(u".507d", 5), std::u16string(506, u'0') + u"5");
    EXPECT_EQ(text32(u".508d", 5), u"<null>");
    EXPECT_EQ(text32(u"0507d", 5), std::u16string(506, u'0') + u"5");
    EXPECT_EQ(text32(u"0508d", 5), u"<null>");
    EXPECT_EQ(text32(u"0508d", 0xFFFFFFFBu), u"-" + std::u16string(506, u'0') + u"5");
    EXPECT_EQ(text32(u"0509d", 0xFFFFFFFBu), u"<null>");
    EXPECT_EQ(text32(u"+0508d", 5), u"+" + std::u16string(506, u'0') + u"5");
    EXPECT_EQ(text32(u"#0508x", 255), u"0x" + std::u16string(504, u'0') + u"ff");
    EXPECT_EQ(text32(u"#0509x", 255), u"<null>");
    EXPECT_EQ(text32(u".497o", 0xFFFFFFFFu), std::u16string(486, u'0') + u"37777777777");
    EXPECT_EQ(text32(u".498o", 0xFFFFFFFFu), u"<null>");
    EXPECT_EQ(text32(u"#.497o", 0xFFFFFFFFu), u"<null>"); // the octal prefix counts
    EXPECT_EQ(text32(u"#.496o", 0xFFFFFFFFu), std::u16string(484, u'0') + u"037777777777");
    // A directive whose value has 20 digits: 488 zeros are the most.
    EXPECT_EQ(text64(u".488llu", 0xFFFFFFFFFFFFFFFFu),
              std::u16string(468, u'0') + u"18446744073709551615");
    EXPECT_EQ(text64(u".489llu", 0xFFFFFFFFFFFFFFFFu), u"<null>");
    // The longest texts: 507 digits and zeros with a sign or "0x".
    EXPECT_EQ(text32(u"+.507d", 1).size(), 508u);
    EXPECT_EQ(text32(u"#.507x", 1).size(), 509u);
}

// The sum is taken without wrapping.
TEST(IntegerText, HugePrecisionFailsForEveryValue) {
    format_spec fields = fields_of(u"d");
    fields.precision = INT_MAX;
    EXPECT_EQ(convert(long2str, 0u, fields), u"<null>");
    EXPECT_EQ(convert(long2str, 0xFFFFFFFFu, fields), u"<null>");
    EXPECT_EQ(convert(longlong2str, 0xFFFFFFFFFFFFFFFFu, fields), u"<null>");
    fields.precision = INT_MAX - 1;
    EXPECT_EQ(convert(longlong2str, 1u, fields), u"<null>");
}

// Records the parser never produces still follow the steps.
TEST(IntegerText, ZeroFillReplacesAnyPrecision) {
    format_spec fields = fields_of(u"05d");
    fields.precision = 0;
    EXPECT_EQ(convert(long2str, 0u, fields), u""); // the empty text comes first
    fields.precision = 300;
    EXPECT_EQ(convert(long2str, 3u, fields), u"00003");
    fields.field_width = 0;
    fields.sign_option = sign_mode::sign_space;
    EXPECT_EQ(convert(long2str, 3u, fields), u" 3");
}

// Decimal digits go out two at a time: every value up to 1,000, and each
// power of ten and its neighbours in both widths, against the library of
// the language.
TEST(IntegerText, DecimalDigitsOfEveryLength) {
    auto u16 = [](const std::string &s) { return std::u16string(s.begin(), s.end()); };
    for (std::uint32_t v = 0; v <= 1000; v++) {
        ASSERT_EQ(text32(u"u", v), u16(std::to_string(v)));
        ASSERT_EQ(text32(u"d", 0 - v), u16(std::to_string(-static_cast<std::int64_t>(v))));
    }
    for (std::uint64_t p = 10; p <= 10000000000000000000u; p *= 10) {
        for (std::uint64_t v : {p - 1, p, p + 1}) {
            ASSERT_EQ(text64(u"llu", v), u16(std::to_string(v)));
            if (v <= UINT32_MAX) {
                ASSERT_EQ(text32(u"u", static_cast<std::uint32_t>(v)), u16(std::to_string(v)));
            }
        }
        if (p == 10000000000000000000u) break;
    }
    ASSERT_EQ(text64(u"llu", UINT64_MAX), u"18446744073709551615");
}

// Hexadecimal digits go out a byte at a time: every value up to 0x1000, and
// every single nibble in every place, in both cases.
TEST(IntegerText, HexadecimalDigitsOfEveryLength) {
    auto hex = [](std::uint64_t v, bool upper) {
        char s[20];
        std::snprintf(s, sizeof s, upper ? "%llX" : "%llx", static_cast<unsigned long long>(v));
        return std::u16string(s, s + std::strlen(s));
    };
    for (std::uint32_t v = 0; v <= 0x1000; v++) {
        ASSERT_EQ(text32(u"x", v), hex(v, false));
        ASSERT_EQ(text32(u"X", v), hex(v, true));
    }
    for (unsigned shift = 0; shift < 64; shift += 4) {
        for (std::uint64_t nibble = 1; nibble < 16; nibble++) {
            const std::uint64_t v = nibble << shift;
            ASSERT_EQ(text64(u"llx", v), hex(v, false));
            ASSERT_EQ(text64(u"llX", v | 1), hex(v | 1, true));
            if (v <= UINT32_MAX) {
                ASSERT_EQ(text32(u"x", static_cast<std::uint32_t>(v)), hex(v, false));
            }
        }
    }
}

} // namespace
