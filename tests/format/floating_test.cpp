// SPDX-License-Identifier: MIT
#include "format/floating.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "guarded_units.hpp"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double min_subnormal = std::numeric_limits<double>::denorm_min();
const double max_double = std::numeric_limits<double>::max();

constexpr zq_wchar guard = 0xA5A5;

std::u16string widen(const std::string &text) {
    return {text.begin(), text.end()};
}

std::string narrow(const zq_wchar *text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; i++) out += static_cast<char>(text[i]);
    return out;
}

struct Formatted {
    int result;
    std::string text;
};

// Formats one value into a buffer with guard units after it; the guards and
// the terminator are checked here.
template <typename Value>
Formatted format(const char *format_text, Value value) {
    const std::u16string format16 = widen(format_text);
    const unsigned capacity = 690;
    zq::test::guarded buffer({}, capacity);
    const int result = zq_swprintf(buffer.dst(), capacity, format16.c_str(), value);
    EXPECT_TRUE(buffer.fill_outside(capacity)) << format_text;
    if (result < 0) return {result, ""};
    EXPECT_EQ(buffer.dst()[result], 0) << format_text;
    return {result, narrow(buffer.dst(), static_cast<size_t>(result))};
}

struct Case {
    const char *format;
    double value;
    std::string expected;
};

void check(const Case &c) {
    const Formatted out = format(c.format, c.value);
    EXPECT_EQ(out.text, c.expected) << c.format << " of " << c.value;
    EXPECT_EQ(out.result, static_cast<int>(c.expected.size())) << c.format << " of " << c.value;
}

TEST(FloatingFormat, Exponential) {
    const Case cases[] = {
        {"%e", 1.0, "1.000000e+00"},
        {"%E", -123.456, "-1.234560E+02"},
        {"%e", 1e300, "1.000000e+300"},
        {"%e", min_subnormal, "4.940656e-324"},
        {"%e", max_double, "1.797693e+308"},
        {"%e", 1e-10, "1.000000e-10"},
        {"%.3e", 999999.6, "1.000e+06"},
        {"%.0e", 8.5, "8e+00"},
        {"%.0e", 9.5, "1e+01"},
        {"%.0e", 0.0, "0e+00"},
        {"%+e", 0.0, "+0.000000e+00"},
        {"%#.0e", 1.0, "1.e+00"},
        {"%.2e", 12345.0, "1.23e+04"},
        {"%.10e", 0.1, "1.0000000000e-01"},
        {"%.35e", 0.1, "1.00000000000000005551115123125780000e-01"},
        {"%le", 2.5, "2.500000e+00"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, Fixed) {
    const Case cases[] = {
        {"%f", 0.1, "0.100000"},
        {"%f", 1e20, "100000000000000000000.000000"},
        {"%F", 1.0, "1.000000"},
        {"%f", 2.25, "2.250000"},
        {"%.1f", 2.25, "2.2"},
        {"%.0f", 0.5, "0"},
        {"%.0f", 1.5, "2"},
        {"%.0f", 2.5, "2"},
        {"%.0f", -0.5, "-0"},
        {"%.1f", 0.35, "0.3"},
        {"%.2f", 1.005, "1.00"},
        {"%.2f", 0.005, "0.01"},
        {"%.3f", 9.9995, "9.999"},
        {"%.2f", 0.0004, "0.00"},
        {"%.2f", -0.0004, "-0.00"},
        {"%.2f", 0.996, "1.00"},
        {"%.3f", 0.0123, "0.012"},
        {"%.6f", 1e-7, "0.000000"},
        {"%.8f", 1.5e-7, "0.00000015"},
        {"% f", -0.0, "-0.000000"},
        {"%f", 0.0, "0.000000"},
        {"%#.0f", 1.0, "1."},
        {"%.0f", 123.0, "123"},
        {"%.40f", 0.1, "0.1000000000000000055511151231257800000000"},
        {"%.0f", 1e300, "10000000000000000525047602552043" + std::string(269, '0')},
        {"%lf", 1.25, "1.250000"},
        {"%hhf", 1.25, "1.250000"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, General) {
    const Case cases[] = {
        {"%g", 0.0001, "0.0001"},
        {"%g", 1e-5, "1e-05"},
        {"%g", 100000.0, "100000"},
        {"%g", 1e6, "1e+06"},
        {"%g", 1234567.0, "1.23457e+06"},
        {"%G", 1e-100, "1E-100"},
        {"%g", 999999.5, "1e+06"},
        {"%g", 999999.4, "999999"},
        {"%g", 0.000099999999, "0.0001"},
        {"%.2g", 9.9999, "10"},
        {"%.1g", 15.0, "2e+01"},
        {"%.1g", 25.0, "2e+01"},
        {"%.0g", 2.5, "2"},
        {"%g", 0.0, "0"},
        {"%#g", 0.0, "0.00000"},
        {"%#.3g", 0.0, "0.00"},
        {"%#g", 1.0, "1.00000"},
        {"%.3g", 100.0, "100"},
        {"%#.3g", 100.0, "100."},
        {"%#.0g", 1.5, "2."},
        {"%#g", 1e-5, "1.00000e-05"},
        {"%g", 0.5, "0.5"},
        {"%g", -2.5e-300, "-2.5e-300"},
        {"%.17g", 0.1, "0.10000000000000001"},
        {"%.17g", 1.0 / 3, "0.33333333333333331"},
        {"%.17g", 1e23, "9.9999999999999992e+22"},
        {"%.32g", 0.1, "0.10000000000000000555111512312578"},
        {"%.40g", 0.1, "0.10000000000000000555111512312578"},
        {"%#.40g", 0.1, "0.1000000000000000055511151231257800000000"},
        {"%lg", 3.0, "3"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, SignsInfinityAndNaN) {
    const Case cases[] = {
        {"%+.2f", 1.0, "+1.00"},  {"% .2f", 1.0, " 1.00"},  {"%+ .2f", 1.0, "+1.00"},
        {"% +.2f", 1.0, "+1.00"}, {"%+.2f", -1.0, "-1.00"}, {"% g", 2.0, " 2"},
        {"%+f", inf, "inf"},      {"% e", inf, "inf"},      {"%f", -inf, "-inf"},
        {"%E", inf, "INF"},       {"%F", inf, "INF"},       {"%G", -inf, "-INF"},
        {"%e", -inf, "-inf"},     {"%g", nan, "NaN"},       {"%G", -nan, "NaN"},
        {"% G", nan, "NaN"},      {"%+f", -nan, "NaN"},     {"%#.3e", inf, "inf"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, Fields) {
    const Case cases[] = {
        {"[%10.3f]", -3.14159, "[    -3.142]"},
        {"%010.2f", -1.5, "-000001.50"},
        {"%012.4e", -0.000123456, "-01.2346e-04"},
        {"%-8.3g|", 3.14159, "3.14    |"},
        {"%06f", -inf, "-00inf"},
        {"%012f", nan, "000000000NaN"},
        {"% 08.2f", 2.0, " 0002.00"},
        {"%+08.2f", 2.0, "+0002.00"},
        {"%-+8.1f|", 2.0, "+2.0    |"},
        {"%3f", 1.0, "1.000000"},
        {"x=%5.1f%%", 2.25, "x=  2.2%"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, LongDouble) {
    // Converted to the nearest double first.
    EXPECT_EQ(format("%Lf", 1.5L + 1e-20L).text, "1.500000");
    EXPECT_EQ(format("%.20Le", 1.0L / 3).text, "3.33333333333333314830e-01");
    EXPECT_EQ(format("%LG", -static_cast<long double>(inf)).text, "-INF");
}

TEST(FloatingFormat, InvalidSizes) {
    const char *formats[] = {"%hf", "%llf", "%hhe", "%hg", "%hG", "%hhg", "%lle", "%a", "%A"};
    for (const char *f : formats) {
        // Written literally from the '%' on.
        const std::string text = std::string("<") + f + ">";
        check({text.c_str(), 1.0, text});
    }
}

TEST(FloatingFormat, Limits) {
    const Case cases[] = {
        {"%.509f", 1.0, "1." + std::string(509, '0')},
        {"A%.510fB", 1.0, "A%.510fB"},
        {"A%.509fB", -1.0, "A%.509fB"},
        {"A%.300fB", 1e300, "A%.300fB"},
        {"%.209f", 1e300,
         "10000000000000000525047602552043" + std::string(269, '0') + "." + std::string(209, '0')},
        {"A%.210fB", 1e300, "A%.210fB"},
        {"%.505e", 1.0, "1." + std::string(505, '0') + "e+00"},
        {"A%.506eB", 1.0, "A%.506eB"},
        {"%.504e", -1.0, "-1." + std::string(504, '0') + "e+00"},
        {"A%.505eB", -1.0, "A%.505eB"},
        {"A%.505eB", 1e100, "A%.505eB"},
        {"%#.506g", 1.0, "1." + std::string(505, '0')},
        {"%.509g", 0.1, "0.10000000000000000555111512312578"},
        {"A%.510gB", 0.1, "A%.510gB"},
        {"%509.1f", 1.0, std::string(506, ' ') + "1.0"},
        // The directive is invalid and ends the call: what follows is literal.
        {"%.510f%d", 1.0, "%.510f%d"},
    };
    for (const Case &c : cases) check(c);
}

TEST(FloatingFormat, TextSitsAtTheEndOfTheConversionBuffer) {
    struct Direct {
        double value;
        zq_wchar conversion;
        int precision;
        std::string expected; // empty for an invalid directive
    } const cases[] = {
        {2.25, u'f', 1, "2.2"}, {-inf, u'f', 6, "-inf"},
        {nan, u'E', 6, "NaN"},  {1.0, u'f', 509, "1." + std::string(509, '0')},
        {-1.0, u'f', 509, ""},  {1.0, u'e', 510, ""},
    };
    for (const Direct &c : cases) {
        zq_wchar buffer[zq::conversion_buffer_units + 8];
        std::fill(std::begin(buffer), std::end(buffer), guard);
        zq_wchar *const end = buffer + 4 + zq::conversion_buffer_units;
        zq::format_spec fields{};
        fields.justification = zq::justify_mode::justify_right;
        fields.conversion = c.conversion;
        fields.precision = c.precision;
        fields.precision_given = 1;
        zq_wchar *first = zq::format_floating(c.value, end, fields);
        for (zq_wchar *p = buffer; p < (first ? first : end); p++) ASSERT_EQ(*p, guard);
        for (zq_wchar *p = end; p < std::end(buffer); p++) ASSERT_EQ(*p, guard);
        if (c.expected.empty()) {
            EXPECT_EQ(first, nullptr) << c.precision;
            EXPECT_EQ(end[-1], guard);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(end - 1 - first, static_cast<std::ptrdiff_t>(c.expected.size()));
        EXPECT_EQ(narrow(first, c.expected.size()), c.expected);
    }
}

// Random doubles of every magnitude and everyday values: 17 significant
// digits read back give the same double.
TEST(FloatingFormat, SeventeenDigitsReadBack) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> everyday(-1000.0, 1000.0);
    for (int round = 0; round < 100000; round++) {
        double value;
        if (round % 2) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        } else {
            value = std::round(everyday(random) * 1000) / 1000;
        }
        const Formatted out = format("%.17g", value);
        ASSERT_GT(out.result, 0);
        ASSERT_EQ(std::strtod(out.text.c_str(), nullptr), value) << out.text;
    }
}

} // namespace
