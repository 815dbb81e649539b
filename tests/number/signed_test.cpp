// SPDX-License-Identifier: MIT
// zq_wcstol and zq_wtoi: results, end positions and errno.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "number/scanner.hpp"
#include "number/string_source.hpp"
#include "guarded_area.hpp"
#include "huge_area.hpp"
#include "printable.hpp"

namespace {

// errno holds this before each call, so that a call which must leave errno
// alone is seen to do so.
constexpr int errno_sentinel = 12345;

struct wcstol_case {
    std::u16string text;
    int base;
    std::int32_t result;
    std::ptrdiff_t end; // units from the start
    bool erange;
};

std::ostream &operator<<(std::ostream &out, const wcstol_case &c) {
    return out << zq::test::printable(c.text) << " base " << c.base;
}

class Wcstol : public testing::TestWithParam<wcstol_case> {};

TEST_P(Wcstol, ResultEndAndErrno) {
    const wcstol_case &c = GetParam();
    const zq_wchar *s = c.text.c_str();
    zq_wchar *end = nullptr;
    errno = errno_sentinel;
    EXPECT_EQ(zq_wcstol(s, &end, c.base), c.result);
    EXPECT_EQ(errno, c.erange ? ERANGE : errno_sentinel);
    EXPECT_EQ(end, s + c.end);

    // The same without an end pointer.
    errno = errno_sentinel;
    EXPECT_EQ(zq_wcstol(s, nullptr, c.base), c.result);
    EXPECT_EQ(errno, c.erange ? ERANGE : errno_sentinel);

    // zq_wtoi is the base-10 conversion.
    if (c.base == 10) {
        errno = errno_sentinel;
        EXPECT_EQ(zq_wtoi(s), c.result);
        EXPECT_EQ(errno, c.erange ? ERANGE : errno_sentinel);
    }
}

const std::u16string forty_digits = u"1234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Cases, Wcstol,
    testing::Values(wcstol_case{u"123", 10, 123, 3, false},
                    wcstol_case{u"-123", 10, -123, 4, false}, wcstol_case{u"  -0", 10, 0, 4, false},
                    wcstol_case{u" \t+42z", 10, 42, 5, false},
                    // The signed range and the clamping table.
                    wcstol_case{u"2147483647", 10, INT32_MAX, 10, false},
                    wcstol_case{u"2147483648", 10, INT32_MAX, 10, true},
                    wcstol_case{u"-2147483648", 10, INT32_MIN, 11, false},
                    wcstol_case{u"-2147483649", 10, INT32_MIN, 11, true},
                    wcstol_case{u"4294967295", 10, INT32_MAX, 10, true},
                    wcstol_case{u"-4294967295", 10, INT32_MIN, 11, true},
                    wcstol_case{u"4294967296", 10, INT32_MAX, 10, true},
                    wcstol_case{u"-4294967296", 10, INT32_MIN, 11, true},
                    wcstol_case{u"99999999999", 10, INT32_MAX, 11, true},
                    wcstol_case{u"-99999999999", 10, INT32_MIN, 12, true},
                    wcstol_case{forty_digits + u";", 10, INT32_MAX, 40, true},
                    wcstol_case{u"-" + forty_digits, 10, INT32_MIN, 41, true},
                    wcstol_case{u"ffffffff", 16, INT32_MAX, 8, true},
                    wcstol_case{u"7fffffff", 16, INT32_MAX, 8, false},
                    wcstol_case{u"-80000000", 16, INT32_MIN, 9, false},
                    wcstol_case{u"-80000001", 16, INT32_MIN, 9, true},
                    wcstol_case{u"  0x7FFFFFFF", 0, INT32_MAX, 12, false},
                    wcstol_case{u"0x80000000", 0, INT32_MAX, 10, true},
                    wcstol_case{u"-0x80000000", 0, INT32_MIN, 11, false},
                    wcstol_case{u"-020000000000", 0, INT32_MIN, 13, false},
                    wcstol_case{u"017", 0, 15, 3, false}, wcstol_case{u"z", 36, 35, 1, false},
                    wcstol_case{u"-1010", 2, -10, 5, false},
                    // No number: 0 at the start, errno untouched.
                    wcstol_case{u"abc", 10, 0, 0, false}, wcstol_case{u"", 10, 0, 0, false},
                    wcstol_case{u"-", 10, 0, 0, false}, wcstol_case{u"   ", 10, 0, 0, false},
                    wcstol_case{u"- 1", 10, 0, 0, false}, wcstol_case{u"-0x", 16, 0, 0, false},
                    wcstol_case{u"0x", 0, 0, 0, false}, wcstol_case{u"0xg", 16, 0, 0, false},
                    wcstol_case{u"\u0661", 10, 0, 0, false},
                    // Invalid bases.
                    wcstol_case{u"12", 1, 0, 0, false}, wcstol_case{u"12", 37, 0, 0, false},
                    wcstol_case{u"12", -5, 0, 0, false},
                    wcstol_case{u"99999999999", 99, 0, 0, false}));

// Base 10 has a way of its own for short numbers. On every text of up to
// five units of spaces, signs, digits and others, and on numbers of seven to
// eleven digits, results, ends and errno agree with the scanner's own
// reading of the text.
TEST(Wcstol, BaseTenAgreesWithTheScanner) {
    const auto scanned = [](const std::u16string &text, zq_wchar **end) {
        // The scanner's own reading of base 10, with the range rules.
        zq::string_source source{text.c_str(), 0};
        size_t count;
        std::int32_t negative, overflow;
        const std::uint32_t v = zq::scan_unsigned<size_t>(10, SIZE_MAX, zq::__wStringRead, &source,
                                                          &count, &negative, &overflow);
        *end = const_cast<zq_wchar *>(text.c_str()) + count;
        const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
        if (overflow || v > limit) return std::pair{negative ? INT32_MIN : INT32_MAX, true};
        return std::pair{static_cast<std::int32_t>(negative ? 0u - v : v), false};
    };
    std::vector<std::u16string> texts{u""};
    const std::u16string alphabet = u" \t+-019x\xFFFF";
    for (size_t at = 0; texts[at].size() < 5; at++)
        for (char16_t c : alphabet) texts.push_back(texts[at] + c);
    for (std::u16string digits = u"1234567"; digits.size() < 12; digits += u'8')
        for (const char16_t *lead : {u"", u"-", u" +", u"-000"})
            for (const char16_t *tail : {u"", u"9", u"x"}) texts.push_back(lead + digits + tail);
    texts.push_back(u"2147483647");
    texts.push_back(u"-2147483648");
    texts.push_back(u"999999999");
    // Ten digits, whose range the base-10 way checks itself.
    for (const char16_t *ten : {u"1000000000", u"2147483648", u"-2147483649", u"4294967295",
                                u"4294967296", u"9999999999", u"-9999999999", u"0000000009",
                                u"-0000000000", u" +2147483647x"})
        texts.push_back(ten);
    for (const std::u16string &text : texts) {
        zq_wchar *end = nullptr, *expected_end = nullptr;
        const auto [expected, erange] = scanned(text, &expected_end);
        errno = errno_sentinel;
        ASSERT_EQ(zq_wcstol(text.c_str(), &end, 10), expected) << wcstol_case{text, 10, 0, 0, false};
        ASSERT_EQ(end, expected_end) << wcstol_case{text, 10, 0, 0, false};
        ASSERT_EQ(errno, erange ? ERANGE : errno_sentinel) << wcstol_case{text, 10, 0, 0, false};
        ASSERT_EQ(zq_wtoi(text.c_str()), expected) << wcstol_case{text, 10, 0, 0, false};
    }
}

TEST(Wcstol, ErrnoIsNeverCleared) {
    errno = ERANGE;
    EXPECT_EQ(zq_wcstol(u"5", nullptr, 10), 5);
    EXPECT_EQ(errno, ERANGE);
    errno = ERANGE;
    EXPECT_EQ(zq_wtoi(u"x"), 0);
    EXPECT_EQ(errno, ERANGE);
}

TEST(Wtoi, Cases) {
    struct {
        const char16_t *text;
        std::int32_t result;
        bool erange;
    } cases[] = {
        {u"42", 42, false},
        {u"  -17x", -17, false},
        {u"0x10", 0, false}, // base 10 stops at the 'x'
        {u"010", 10, false},
        {u"99999999999", INT32_MAX, true},
        {u"-99999999999", INT32_MIN, true},
        {u"", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        errno = errno_sentinel;
        EXPECT_EQ(zq_wtoi(c.text), c.result);
        EXPECT_EQ(errno, c.erange ? ERANGE : errno_sentinel);
    }
}

// A text whose terminator is the last unit before an inaccessible page: a
// read past the unit that ends the number would fault. Results and ends are
// those of the same text anywhere else.
TEST(Wcstol, TextEndingAtAPageEdge) {
    zq::test::guarded_area area;
    ASSERT_TRUE(area.ok());
    for (const std::u16string text :
         {u"", u"7", u"-7", u"  +42", u"123456789", u"-123456789", u"1234567890", u"12x",
          u"0x1f", u"-", u"99999999999"}) {
        SCOPED_TRACE(zq::test::printable(text));
        const zq_wchar *at = area.place_last(text.c_str(), text.size() + 1);
        for (int base : {10, 0, 16}) {
            zq_wchar *end = nullptr, *expected_end = nullptr;
            const std::int32_t expected = zq_wcstol(text.c_str(), &expected_end, base);
            EXPECT_EQ(zq_wcstol(at, &end, base), expected) << "base " << base;
            EXPECT_EQ(end - at, expected_end - text.c_str()) << "base " << base;
        }
        EXPECT_EQ(zq_wtoi(at), zq_wtoi(text.c_str()));
    }
}

} // namespace

#if defined(__linux__) && SIZE_MAX > 0xFFFFFFFFu
// 2^31 units of one kind, then a short tail and its 0: one 2 MiB chunk of the
// units mapped again and again, so that the text costs 2 MiB of memory.
class HugeNumberText : public testing::Test {
  protected:
    static constexpr std::size_t length = std::size_t{1} << 31; // units

    // The text of 2^31 units `fill` followed by `tail`; null if it could not
    // be mapped.
    const zq_wchar *make(zq_wchar fill, std::u16string_view tail) {
        area_.emplace(length * sizeof(zq_wchar), fill, (tail.size() + 1) * sizeof(zq_wchar));
        if (!area_->ok()) return nullptr;
        std::copy(tail.begin(), tail.end(), area_->tail<zq_wchar>());
        return area_->begin<const zq_wchar>();
    }

    std::optional<zq::test::huge_area> area_;
};

// The whole text is read, and the end lies past 2^31 units, as for a short
// text: leading zeros are digits, leading white space is skipped.
TEST_F(HugeNumberText, LeadingZerosPastTwoToThe31) {
    const zq_wchar *s = make(u'0', u"1");
    ASSERT_NE(s, nullptr);
    zq_wchar *end = nullptr;
    errno = errno_sentinel;
    EXPECT_EQ(zq_wcstol(s, &end, 10), 1);
    EXPECT_EQ(end, s + length + 1);
    EXPECT_EQ(errno, errno_sentinel);
}

TEST_F(HugeNumberText, LeadingSpacesPastTwoToThe31) {
    const zq_wchar *s = make(u' ', u"7x");
    ASSERT_NE(s, nullptr);
    zq_wchar *end = nullptr;
    EXPECT_EQ(zq_wcstol(s, &end, 0), 7);
    EXPECT_EQ(end, s + length + 1);
    EXPECT_EQ(zq_wtoi(s), 7);
}
#endif
