// SPDX-License-Identifier: MIT
#include "format/floating.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/digit_pair.hpp"
#include "guarded_units.hpp"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double min_subnormal = std::numeric_limits<double>::denorm_min();
const double max_double = std::numeric_limits<double>::max();

// The text conversions expected here is ASCII, so none of it can be mistaken for this unit, and a
// guard found changed means something was written there.
constexpr zq_wchar guard = 0xA5A5;

// Each char becomes one unit, which is right for ASCII only. The format strings of these tests
// keep to that.
std::u16string widen(const std::string &text) {
    return {text.begin(), text.end()};
}

// The length is explicit, so the text needs no 0 after it. The cast keeps only the low byte: a
// stray unit 0x0131 would come out as '1', so this suits only output expected to be ASCII.
std::string narrow(const zq_wchar *text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; i++) out += static_cast<char>(text[i]);
    return out;
}

// A negative result goes with an empty text, so look at the result to tell a failed call from an
// empty output.
struct Formatted {
    int result;
    std::string text;
};

// Formats one value into a buffer with guard units after it; the guards and
// the terminator are checked here.
template <typename Value>
Formatted format(const char *format_text, Value value) {
    const std::u16string format16 = widen(format_text);
    // This must exceed the longest expected text plus its 0, or the call answers -1. The longest
    // here is 511 units, such as "1." and 509 zeros for "%.509f".
    const unsigned capacity = 690;
    zq::test::guarded buffer({}, capacity);
    // The value goes through the variable arguments with its deduced type, so a caller using 'L'
    // must pass a long double and all others a double.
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

// The count is compared as well as the text: a failed call yields "" with -1, which only the
// second check would tell from a true empty output.
void check(const Case &c) {
    const Formatted out = format(c.format, c.value);
    EXPECT_EQ(out.text, c.expected) << c.format << " of " << c.value;
    EXPECT_EQ(out.result, static_cast<int>(c.expected.size())) << c.format << " of " << c.value;
}

TEST(FloatingFormat, Exponential) {
    // Exact ties go to the even digit: 8.5 with no decimals gives 8, while 9.5 gives 10, and that
    // carry moves the exponent to "1e+01". The exponent has at least two digits and takes a third
    // when needed. With "%.35e", 0.1 shows 32 significant digits and then zeros, although the
    // exact value of the double goes on.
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
    // Rounding follows the stored double, not the decimal in the source. 2.25 is exact, so it is a
    // tie and goes to the even 2.2; 0.35 is stored slightly below and gives 0.3; 0.005 is stored
    // slightly above and gives 0.01. A negative value that rounds to zero keeps its sign, and
    // 0.996 carries across the point to 1.00.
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
    // The choice between the two styles uses the exponent after rounding. At 6 digits 999999.5
    // becomes 1000000, whose exponent 6 is no longer below the precision, so it prints as 1e+06,
    // while 999999.4 stays 999999. Likewise 0.000099999999 rounds up to exponent -4 and prints as
    // 0.0001. Trailing zeros go unless '#' is given.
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
    // '+' wins over the space in either order, but neither adds anything to an infinity or a NaN.
    // Infinity follows the case of the conversion letter and keeps its minus; "NaN" has one
    // spelling and no sign.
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
    // Zero padding goes between the sign and the text and counts toward the width, and it applies
    // to infinity and NaN too: "%06f" of -inf is the minus, two zeros and "inf". With '-' the
    // padding is spaces on the right.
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
    // The 1 after sixteen 3s is where the double nearest to 1/3 leaves the true value. Where long
    // double is more precise, formatting it directly would give more 3s.
    EXPECT_EQ(format("%.20Le", 1.0L / 3).text, "3.33333333333333314830e-01");
    EXPECT_EQ(format("%LG", -static_cast<long double>(inf)).text, "-INF");
}

TEST(FloatingFormat, InvalidSizes) {
    const char *formats[] = {"%hf", "%llf", "%hhe", "%hg", "%hG", "%hhg", "%lle", "%a", "%A"};
    for (const char *f : formats) {
        // Written literally from the '%' on.
        const std::string text = std::string("<") + f + ">";
        // Format and expected output are the same string, and the closing '>' shows that the text
        // after the refused directive goes out as well.
        check({text.c_str(), 1.0, text});
    }
}

TEST(FloatingFormat, Limits) {
    // The cases sit on both sides of 511 units, sign included. "1." with 509 decimals is 511 and
    // passes; the minus of -1.0 makes 512 and is refused. 1e300 has 301 digits, so 209 decimals
    // reach 511 and 210 do not. The exponent counts too: 1e100 needs three exponent digits, so
    // "%.505e" passes for 1.0 but not for it. "%.510g" of 0.1 is refused although its trimmed text
    // would be short.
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
        // The 8 extra units leave 4 guards before the conversion area and 4 after it.
        zq_wchar buffer[zq::conversion_buffer_units + 8];
        std::fill(std::begin(buffer), std::end(buffer), guard);
        zq_wchar *const end = buffer + 4 + zq::conversion_buffer_units;
        zq::format_spec fields{};
        fields.justification = zq::justify_mode::justify_right;
        fields.conversion = c.conversion;
        fields.precision = c.precision;
        // No parser runs here, so the test must fill in the fields itself; those not set stay
        // zero.
        fields.precision_given = 1;
        zq_wchar *first = zq::format_floating(c.value, end, fields);
        // Nothing before the returned start may be touched, so the converter cannot use the front
        // of the area as scratch. For a refused directive the loop runs up to the end, which
        // proves that nothing at all was written.
        for (zq_wchar *p = buffer; p < (first ? first : end); p++) ASSERT_EQ(*p, guard);
        for (zq_wchar *p = end; p < std::end(buffer); p++) ASSERT_EQ(*p, guard);
        if (c.expected.empty()) {
            EXPECT_EQ(first, nullptr) << c.precision;
            EXPECT_EQ(end[-1], guard);
            continue;
        }
        ASSERT_NE(first, nullptr);
        // One unit after the text is kept before the end, hence the -1: "2.2" starts at end - 4.
        EXPECT_EQ(end - 1 - first, static_cast<std::ptrdiff_t>(c.expected.size()));
        EXPECT_EQ(narrow(first, c.expected.size()), c.expected);
    }
}

// Random doubles of every magnitude and everyday values: 17 significant
// digits read back give the same double.
TEST(FloatingFormat, SeventeenDigitsReadBack) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> everyday(-1000.0, 1000.0);
    for (int round = 0; round < 100000; round++) {
        double value;
        if (round % 2) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            // Infinities and NaN are skipped, since a NaN would compare unequal even to itself.
            if (!std::isfinite(value)) continue;
        } else {
            // Rounding to thousandths gives values of the kind people write, such as 12.346.
            value = std::round(everyday(random) * 1000) / 1000;
        }
        const Formatted out = format("%.17g", value);
        ASSERT_GT(out.result, 0);
        ASSERT_EQ(std::strtod(out.text.c_str(), nullptr), value) << out.text;
    }
}

// The short path against the engine. The doubles: for every binary exponent
// its smallest, largest and two random significands (and the subnormals'
// every leading bit); random bit patterns; and short binary fractions,
// powers of ten and their neighbours, where the ties and the carries into a
// new digit are. FLOATING_AGREEMENT_SAMPLES sets the number of random ones.
std::vector<double> agreement_values() {
    std::mt19937_64 random(20261226);
    std::vector<double> values;
    const auto add = [&](std::uint64_t bits) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    };
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
    // Stopping below 0x7ff leaves out infinities and NaN. The sign alternates with the exponent,
    // so both signs occur without doubling the list.
    for (std::uint64_t biased = 0; biased < 0x7ff; biased++) {
        const std::uint64_t sign = (biased % 2) << 63;
        for (const std::uint64_t fraction :
             {std::uint64_t{0}, fraction_mask, random() & fraction_mask, random() & fraction_mask})
            if (biased || fraction) add(sign | biased << 52 | fraction);
    }
    for (int bit = 0; bit < 52; bit++) {
        // With a biased exponent of 0 the highest set fraction bit sets the magnitude, so this
        // covers each size of subnormal, once bare and once with random lower bits.
        add(std::uint64_t{1} << bit);
        add((std::uint64_t{1} << bit) | (random() & ((std::uint64_t{1} << bit) - 1)));
    }
    const char *setting = std::getenv("FLOATING_AGREEMENT_SAMPLES");
    // A setting that is not a number reads as 0 and leaves only the systematic values.
    const long samples = setting ? std::atol(setting) : 8000;
    for (long i = 0; i < samples; i++) add(random());
    for (int k = 1; k < 4096; k += 7)
        for (int j = 0; j <= 12; j++) values.push_back(std::ldexp(k, -j));
    // The ends overrun the range on purpose or harmlessly: 10^-325 is too small for a double, and
    // 9.5 times 10^308 overflows to infinity, which the conversions must handle as well.
    for (int x = -325; x <= 308; x++) {
        const double power = std::pow(10.0, x);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, inf));
        values.push_back(9.5 * power);
        values.push_back(-0.95 * power);
    }
    for (const double v : {0.0, -0.0, 0.5, 1.5, 2.5, 999999.5, 0.000099999999, 1e23, 1.005, 0.35,
                           9.9995, min_subnormal, max_double, inf, -inf, nan})
        values.push_back(v);
    return values;
}

std::optional<std::string> converted(zq_wchar *(*convert)(double, zq_wchar *,
                                                          const zq::format_spec &),
                                     double value, const zq::format_spec &fields) {
    // The array is exactly the size converters are promised, and the text is copied out before it
    // goes away. An empty optional means that the converter gave no text.
    zq_wchar buffer[zq::conversion_buffer_units];
    zq_wchar *const end = buffer + zq::conversion_buffer_units;
    const zq_wchar *first = convert(value, end, fields);
    if (!first) return std::nullopt;
    return narrow(first, static_cast<size_t>(end - 1 - first));
}

// Whether the short path takes the directive: at most 17 digits kept, by
// the exponent of the engine's first digit.
bool short_path_expected(double value, const zq::format_spec &fields) {
    zq::decimal_record record;
    if (zq::decimal_of(value, &record) != zq::value_class::finite) return false;
    const int p = fields.precision;
    switch (fields.conversion) {
    case u'e':
    case u'E': return p + 1 <= zq::rounded_digits_max;
    case u'f':
    // The exponent plus 1 is the number of digits before the point. 123.45 has exponent 2, so 14
    // decimals make 17 digits and are expected to be taken, but 15 make 18. For values below 1 the
    // sum shrinks, since leading zeros are not kept digits.
    case u'F': return p <= 100 && record.exponent + 1 + p <= zq::rounded_digits_max;
    default: return p <= zq::rounded_digits_max;
    }
}

TEST(FloatingShortPath, GivesTheEnginesTextOrDeclines) {
    const std::vector<double> values = agreement_values();
    const zq_wchar conversions[] = {u'e', u'E', u'f', u'F', u'g', u'G'};
    long compared = 0, declined[6][41] = {}, taken = 0;
    for (size_t v = 0; v < values.size(); v++) {
        const double value = values[v];
        for (int c = 0; c < 6; c++) {
            for (int precision = 0; precision <= 40; precision++) {
                zq::format_spec fields{};
                fields.conversion = conversions[c];
                // The parser gives 'g' a precision of 1 for 0.
                fields.precision = c >= 4 && precision == 0 ? 1 : precision;
                // The '#' flag and the sign mode vary with the value's index and the precision, so
                // their combinations are met without multiplying the number of runs.
                fields.alternate_form =
                    static_cast<std::uint8_t>((v + static_cast<size_t>(precision)) % 2);
                fields.sign_option =
                    static_cast<zq::sign_mode>((v / 2 + static_cast<size_t>(precision)) % 3);
                const auto engine = converted(zq::floating_detail::format_by_engine, value, fields);
                const auto fast = converted(zq::floating_detail::format_short, value, fields);
                compared++;
                if (!fast) {
                    declined[c][precision]++;
                    // This works one way only: the short path may not decline what it is expected
                    // to take, but it may take more, as long as the text agrees.
                    ASSERT_FALSE(short_path_expected(value, fields))
                        << "declined " << static_cast<char>(fields.conversion) << " precision "
                        << fields.precision << " of " << value;
                    continue;
                }
                taken++;
                // A text from the short path where the engine refuses would be a disagreement, and
                // the optional must hold a value before it is read below.
                ASSERT_TRUE(engine);
                ASSERT_EQ(*fast, *engine)
                    << static_cast<char>(fields.conversion) << " precision " << fields.precision
                    << (fields.alternate_form ? " with '#'" : "") << " of " << value;
            }
        }
    }
    // The counts, for the record; the asserts above are the test.
    std::printf("%ld directives over %zu doubles: %ld by the short path\n", compared, values.size(),
                taken);
    for (int c = 0; c < 6; c++) {
        std::printf("declined %%%c by precision:", static_cast<char>(conversions[c]));
        for (int precision = 0; precision <= 40; precision++)
            std::printf(" %ld", declined[c][precision]);
        std::printf("\n");
    }
    // This floor keeps the comparison from passing with hardly any texts compared.
    EXPECT_GT(taken, compared / 4);
}

} // namespace
