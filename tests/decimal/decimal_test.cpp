// SPDX-License-Identifier: MIT
#include "decimal/engine.hpp"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/digit_pair.hpp"
#include "decimal/power_table.hpp"

namespace {

using zq::decimal_record;

// The digits of a record as text, whatever their form.
std::string digits_of(const decimal_record &r) {
    std::string text;
    for (int i = 0; i < r.digit_count; i++) {
        const int d = r.digits[i];
        text += static_cast<char>(d < 10 ? '0' + d : d);
    }
    return text;
}

// A record in character form, as round_decimal takes it.
decimal_record chars(const char *text, int exponent) {
    decimal_record r{};
    r.exponent = static_cast<std::int16_t>(exponent);
    r.digit_count = static_cast<std::uint8_t>(std::strlen(text));
    std::memcpy(r.digits, text, r.digit_count);
    return r;
}

decimal_record values(const char *text, int exponent) {
    decimal_record r{};
    zq::__str2dec(&r, text, exponent);
    return r;
}

bool same(const decimal_record &a, const decimal_record &b) {
    return a.sign == b.sign && a.exponent == b.exponent && a.digit_count == b.digit_count &&
           std::memcmp(a.digits, b.digits, a.digit_count) == 0;
}

// An exact unsigned integer, nine decimal digits a limb, least significant
// limb first: the independent computation the engine's records are held to.
struct big {
    std::vector<std::uint32_t> limbs{0};
};

big big_of(const std::string &digits) {
    big n;
    n.limbs.clear();
    for (auto end = static_cast<std::ptrdiff_t>(digits.size()); end > 0; end -= 9) {
        const std::ptrdiff_t begin = end > 9 ? end - 9 : 0;
        n.limbs.push_back(static_cast<std::uint32_t>(std::stoul(
            digits.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)))));
    }
    return n;
}

big operator*(const big &a, const big &b) {
    std::vector<std::uint64_t> sum(a.limbs.size() + b.limbs.size(), 0);
    for (size_t i = 0; i < a.limbs.size(); i++) {
        std::uint64_t carry = 0;
        for (size_t j = 0; j < b.limbs.size(); j++) {
            const std::uint64_t t = sum[i + j] + std::uint64_t{a.limbs[i]} * b.limbs[j] + carry;
            sum[i + j] = t % 1000000000;
            carry = t / 1000000000;
        }
        sum[i + b.limbs.size()] += carry;
    }
    big product;
    product.limbs.assign(sum.begin(), sum.end());
    while (product.limbs.size() > 1 && product.limbs.back() == 0) product.limbs.pop_back();
    return product;
}

big big_power(std::uint32_t base, int exponent) {
    big n = big_of("1");
    const big factor = big_of(std::to_string(base));
    for (int i = 0; i < exponent; i++) n = n * factor;
    return n;
}

std::string text_of(const big &n) {
    std::string text = std::to_string(n.limbs.back());
    for (size_t i = n.limbs.size() - 1; i-- > 0;) {
        char limb[10];
        std::snprintf(limb, sizeof limb, "%09u", static_cast<unsigned>(n.limbs[i]));
        text += limb;
    }
    return text;
}

// A record (value form) of the digit text whose first digit stands at 10 to
// the exponent, rounded to 32 digits half to even.
decimal_record rounded_record(std::string text, int exponent) {
    if (text.size() > 32) {
        const std::string dropped = text.substr(32);
        text.resize(32);
        const bool rest = dropped.find_first_not_of('0', 1) != std::string::npos;
        const bool odd = (text.back() - '0') % 2 != 0;
        if (dropped[0] > '5' || (dropped[0] == '5' && (rest || odd))) {
            size_t i = 32;
            while (i > 0 && text[i - 1] == '9') text[--i] = '0';
            if (i > 0) {
                text[i - 1]++;
            } else {
                text[0] = '1';
                exponent++;
            }
        }
    }
    decimal_record r{};
    r.exponent = static_cast<std::int16_t>(exponent);
    r.digit_count = static_cast<std::uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); i++) r.digits[i] = static_cast<std::uint8_t>(text[i] - '0');
    return r;
}

// a times b as one exact product of the two digit strings, then rounded.
decimal_record model_times(const decimal_record &a, const decimal_record &b) {
    std::string a_text, b_text;
    for (int i = 0; i < a.digit_count; i++) a_text += static_cast<char>('0' + a.digits[i]);
    for (int i = 0; i < b.digit_count; i++) b_text += static_cast<char>('0' + b.digits[i]);
    const std::string product = text_of(big_of(a_text) * big_of(b_text));
    // The product's last digit stands where the factors' last digits meet.
    const int last = (a.exponent - a.digit_count + 1) + (b.exponent - b.digit_count + 1);
    return rounded_record(product, last + static_cast<int>(product.size()) - 1);
}

// The exponents whose powers the engine takes from its table; each is the
// exact power here.
bool is_direct(int e) {
    return (e >= -8 && e <= 8) || e == -16 || e == -32 || e == -53 || e == -64;
}

// 2 to the e, exactly, as digits and the exponent of the first digit: for a
// negative e, 5 to the -e shifted down by -e places.
std::pair<std::string, int> exact_two_power(int e) {
    const std::string text = text_of(e >= 0 ? big_power(2, e) : big_power(5, -e));
    return {text, static_cast<int>(text.size()) - 1 + (e < 0 ? e : 0)};
}

// The engine's recursion: the square of the half power, times 2 or one half
// when e is odd, each product rounded.
const decimal_record &model_two_exp(int e) {
    static std::map<int, decimal_record> known;
    if (const auto found = known.find(e); found != known.end()) return found->second;
    decimal_record r;
    if (is_direct(e)) {
        const auto [text, exponent] = exact_two_power(e);
        r = rounded_record(text, exponent);
    } else {
        const decimal_record half = model_two_exp(e / 2);
        r = model_times(half, half);
        if (e % 2) r = model_times(r, e > 0 ? values("2", 0) : values("5", -1));
    }
    return known[e] = r;
}

TEST(DirectPowers, AreTheExactPowers) {
    int listed = 0;
    for (const auto &power : zq::decimal_detail::direct_powers) {
        ASSERT_TRUE(is_direct(power.e)) << power.e;
        const auto [text, exponent] = exact_two_power(power.e);
        EXPECT_EQ(power.text, text) << power.e;
        EXPECT_EQ(power.exponent, exponent) << power.e;
        listed++;
    }
    EXPECT_EQ(listed, 21);
}

// put_limb divides by multiplying and shifting, exact only within the ranges
// it relies on: every limb below 10^8 is held to its two halves' four digits,
// counted up one by one. (The other digit form differs only by the offset
// added at the end.)
TEST(PutLimb, EveryLimbGivesItsEightDigits) {
    static std::uint8_t four[10000][4];
    std::uint8_t counted[4] = {'0', '0', '0', '0'};
    for (auto &digits : four) {
        std::memcpy(digits, counted, 4);
        for (int i = 3; i >= 0 && ++counted[i] > '9'; i--) counted[i] = '0';
    }
    std::uint32_t wrong = 0, first_wrong = 0;
    for (std::uint32_t high = 0; high < 10000; high++) {
        for (std::uint32_t low = 0; low < 10000; low++) {
            const std::uint32_t limb = high * 10000 + low;
            std::uint8_t out[8];
            zq::decimal_detail::put_limb(out, limb, '0');
            const bool same_digits =
                std::memcmp(out, four[high], 4) == 0 && std::memcmp(out + 4, four[low], 4) == 0;
            if (!same_digits && wrong++ == 0) first_wrong = limb;
        }
    }
    EXPECT_EQ(wrong, 0u) << "first at " << first_wrong;
}

TEST(Str2dec, Table) {
    struct Case {
        std::string text;
        int exponent;
        const char *digits;
        int result_exponent;
    } const cases[] = {
        {"123", 5, "123", 5},
        {"0", 0, "0", 0},
        {std::string(33, '9'), 4, "10000000000000000000000000000000", 5},
        {std::string(32, '1') + "4", 0, "11111111111111111111111111111111", 0},
        {std::string(32, '1') + "6", 0, "11111111111111111111111111111112", 0},
        {std::string(32, '1') + "5", 0, "11111111111111111111111111111112", 0},
        {std::string(32, '2') + "5", 0, "22222222222222222222222222222222", 0},
        {std::string(32, '2') + "50000", 0, "22222222222222222222222222222222", 0},
        {std::string(32, '2') + "50001", 0, "22222222222222222222222222222223", 0},
        {std::string(31, '9') + "8" + "5", -7, "99999999999999999999999999999998", -7},
        {std::string(40, '9'), -3, "10000000000000000000000000000000", -2},
        // The two direct powers longer than 32 digits lose their tails.
        {"542101086242752217003726400434970855712890625", -20, "54210108624275221700372640043497",
         -20},
        {"11102230246251565404236316680908203125", -16, "11102230246251565404236316680908", -16},
    };
    for (const Case &c : cases) {
        decimal_record r;
        std::memset(&r, 0xee, sizeof r);
        EXPECT_EQ(zq::__str2dec(&r, c.text.c_str(), c.exponent), &r);
        EXPECT_EQ(r.sign, 0) << c.text;
        EXPECT_EQ(digits_of(r), c.digits) << c.text;
        EXPECT_EQ(r.exponent, c.result_exponent) << c.text;
    }
}

TEST(Timesdec, Table) {
    struct Case {
        const char *a;
        int ea;
        const char *b;
        int eb;
        const char *digits;
        int exponent;
    } const cases[] = {
        {"5", 0, "5", 0, "25", 1},
        {"2", 0, "3", 0, "6", 0},
        {"16", 1, "16", 1, "256", 2},
        {"0", 0, "7", 3, "0", 3},
        {"5", -1, "2", 0, "10", 0},
        // 33-digit products cut to 32: a tie after an even digit stays,
        // after an odd digit goes up.
        {"5", 0, "30000000000000000000000000000001", 0, "15000000000000000000000000000000", 1},
        {"5", 0, "30000000000000000000000000000003", 0, "15000000000000000000000000000002", 1},
        {"99999999999999999999999999999999", 0, "99999999999999999999999999999999", 0,
         "99999999999999999999999999999998", 1},
        {"99999999999999999999999999999999", 0, "9", 0, "89999999999999999999999999999999", 1},
        {"12", 1, "83333333333333333333333333333333", 0, "10000000000000000000000000000000", 2},
    };
    for (const Case &c : cases) {
        const decimal_record a = values(c.a, c.ea), b = values(c.b, c.eb);
        decimal_record r;
        std::memset(&r, 0xee, sizeof r);
        EXPECT_EQ(zq::__timesdec(&r, &a, &b), &r);
        EXPECT_EQ(r.sign, 0);
        EXPECT_EQ(digits_of(r), c.digits) << c.a << " * " << c.b;
        EXPECT_EQ(r.exponent, c.exponent) << c.a << " * " << c.b;
    }
}

// Random factors, some drawn from few digit values so that ties, runs of
// nines and carries through every digit are common.
TEST(Timesdec, AgreesWithExactProducts) {
    std::mt19937 random(12345);
    const char *alphabets[] = {"0123456789", "059", "09", "5", "49"};
    for (int round = 0; round < 100000; round++) {
        const char *alphabet = alphabets[round % 5];
        const size_t letters = std::strlen(alphabet);
        decimal_record f[2] = {};
        for (decimal_record &r : f) {
            r.digit_count = static_cast<std::uint8_t>(1 + random() % 32);
            for (int i = 0; i < r.digit_count; i++)
                r.digits[i] = static_cast<std::uint8_t>(alphabet[random() % letters] - '0');
            if (r.digits[0] == 0) r.digits[0] = static_cast<std::uint8_t>(1 + random() % 9);
            r.exponent = static_cast<std::int16_t>(static_cast<int>(random() % 2001) - 1000);
        }
        decimal_record r{};
        zq::__timesdec(&r, &f[0], &f[1]);
        const decimal_record expected = model_times(f[0], f[1]);
        ASSERT_TRUE(same(r, expected))
            << digits_of(f[0]) << " * " << digits_of(f[1]) << " gave " << digits_of(r) << "e"
            << r.exponent << ", expected " << digits_of(expected) << "e" << expected.exponent;
    }
}

TEST(TwoExp, Table) {
    struct Case {
        int e;
        const char *digits;
        int exponent;
    } const cases[] = {
        {0, "1", 0},
        {8, "256", 2},
        {9, "512", 2},
        {-1, "5", -1},
        {-9, "1953125", -3},
        {10, "1024", 3},
        {100, "1267650600228229401496703205376", 30},
        {-64, "54210108624275221700372640043497", -20},
        {-53, "11102230246251565404236316680908", -16},
        // Built by squaring rounded records, so the last digits are the
        // engine's, not those of the exact power.
        {-1074, "49406564584124654417656879286806", -324},
    };
    for (const Case &c : cases) {
        decimal_record r;
        std::memset(&r, 0xee, sizeof r);
        EXPECT_EQ(zq::__two_exp(&r, c.e), &r);
        EXPECT_EQ(r.sign, 0);
        EXPECT_EQ(digits_of(r), c.digits) << c.e;
        EXPECT_EQ(r.exponent, c.exponent) << c.e;
    }
}

// Every power a double can need, three ways: the recursion, a model of it over
// exact products, and the table made at compile time.
TEST(TwoExp, TableAndRecursionAgreeForEveryExponent) {
    for (int e = zq::power_table_min; e <= zq::power_table_max; e++) {
        decimal_record r{};
        zq::__two_exp(&r, e);
        const decimal_record expected = model_two_exp(e);
        ASSERT_TRUE(same(r, expected)) << e << ": " << digits_of(r);
        const zq::power_entry &entry = zq::two_power(e);
        std::uint32_t limbs[4];
        zq::decimal_detail::to_limbs(&r, limbs);
        ASSERT_EQ(entry.exponent, r.exponent) << e;
        ASSERT_EQ(entry.digit_count, r.digit_count) << e;
        ASSERT_EQ(std::memcmp(entry.limbs, limbs, sizeof limbs), 0) << e;
        ASSERT_NE(r.digits[0], 0) << e;
    }
}

TEST(RoundDecimal, Table) {
    struct Case {
        const char *digits;
        int exponent;
        int keep;
        const char *result;
        int result_exponent;
    } const cases[] = {
        {"12345", 3, 3, "123", 3}, {"12355", 3, 4, "1236", 3}, {"12350", 3, 3, "124", 3},
        {"12250", 3, 3, "122", 3}, {"12251", 3, 3, "123", 3},  {"1205", 3, 3, "12", 3},
        {"1004", 3, 3, "1", 3},    {"995", 0, 2, "1", 1},      {"9996", -4, 3, "1", -3},
        {"1200", 3, 4, "1200", 3}, {"1200", 3, 9, "1200", 3},  {"1200", 3, 2, "12", 3},
        {"4567", 7, -1, "0", 0},   {"5", -1, 0, "0", 0},       {"51", -1, 0, "1", 0},
        {"6", 4, 0, "1", 5},       {"4", 4, 0, "0", 0},        {"50000", 2, 0, "0", 0},
        {"0", 0, 0, "0", 0},
    };
    for (const Case &c : cases) {
        decimal_record r = chars(c.digits, c.exponent);
        r.sign = 1;
        zq::round_decimal(&r, c.keep);
        EXPECT_EQ(digits_of(r), c.result) << c.digits << " keep " << c.keep;
        EXPECT_EQ(r.exponent, c.result_exponent) << c.digits << " keep " << c.keep;
        EXPECT_EQ(r.sign, 1);
    }
}

TEST(Num2dec, Table) {
    const double min_subnormal = std::numeric_limits<double>::denorm_min();
    const double max = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double number;
        int wanted;
        int sign;
        std::string digits;
        int exponent;
    } const cases[] = {
        {0.0, 32, 0, std::string(32, '0'), -31},
        {-0.0, 32, 1, std::string(32, '0'), -31},
        {0.0, 0, 0, "0", 0},
        {1.0, 32, 0, "10000000000000000000000000000000", -31},
        {1.0, 5, 0, "10000", -4},
        {1.0, 0, 0, "1", 0},
        {1.0, 40, 0, "10000000000000000000000000000000", -31},
        {0.5, 0, 0, "5", -1},
        {2.5, 0, 0, "25", -1},
        {-2.5, 3, 1, "250", -2},
        {0.1, 32, 0, "10000000000000000555111512312578", -32},
        {1e23, 0, 0, "99999999999999991611392", 0},
        {1e23, 5, 0, "10000", 19},
        {1e23, 23, 0, "99999999999999991611392", 0},
        {9007199254740993.0, 0, 0, "9007199254740992", 0},
        {min_subnormal, 32, 0, "49406564584124654417656879286806", -355},
        {max, 32, 0, "17976931348623157081452742373166", 277},
        {-max, 3, 1, "180", 306},
        {inf, 32, 0, "I", 0},
        {-inf, 32, 1, "I", 0},
        {nan, 32, 0, "N", 0},
        {-nan, 32, 1, "N", 0},
    };
    for (const Case &c : cases) {
        zq::decimal_request request{0, static_cast<std::int16_t>(c.wanted)};
        decimal_record r;
        std::memset(&r, 0xee, sizeof r);
        zq::__num2dec(&request, c.number, &r);
        EXPECT_EQ(r.sign, c.sign) << c.number;
        EXPECT_EQ(digits_of(r), c.digits) << c.number << " for " << c.wanted;
        EXPECT_EQ(r.exponent, c.exponent) << c.number << " for " << c.wanted;
    }
}

TEST(DecimalOf, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        zq::value_class kind;
        int sign;
        const char *digits; // for a finite number
        int exponent;
    } const cases[] = {
        {0.0, zq::value_class::finite, 0, "0", 0},
        {-0.0, zq::value_class::finite, 1, "0", 0},
        {1.0, zq::value_class::finite, 0, "1", 0},
        {-2500.0, zq::value_class::finite, 1, "25", 3},
        {0.1, zq::value_class::finite, 0, "10000000000000000555111512312578", -1},
        {1e23, zq::value_class::finite, 0, "99999999999999991611392", 22},
        {std::numeric_limits<double>::denorm_min(), zq::value_class::finite, 0,
         "49406564584124654417656879286806", -324},
        {inf, zq::value_class::infinite, 0, nullptr, 0},
        {-inf, zq::value_class::infinite, 1, nullptr, 0},
        {-std::numeric_limits<double>::quiet_NaN(), zq::value_class::nan, 1, nullptr, 0},
    };
    for (const Case &c : cases) {
        decimal_record r{};
        EXPECT_EQ(zq::decimal_of(c.number, &r), c.kind) << c.number;
        EXPECT_EQ(r.sign, c.sign) << c.number;
        if (!c.digits) continue;
        EXPECT_EQ(digits_of(r), c.digits) << c.number;
        EXPECT_EQ(r.exponent, c.exponent) << c.number;
    }
}

// The same digits as the 32 of __num2dec, less its padding and its trailing
// zeros, with the exponent moved from the last digit to the first.
TEST(DecimalOf, IsTheConversionWithoutPadding) {
    std::mt19937_64 random(99);
    for (int round = 0; round < 20000; round++) {
        std::uint64_t bits = random();
        // Some whole numbers, whose digits end in zeros.
        if (round % 3 == 0) bits = std::bit_cast<std::uint64_t>(static_cast<double>(bits >> 40));
        const double number = std::bit_cast<double>(bits);
        if (!std::isfinite(number)) continue;
        zq::decimal_request request{0, 32};
        decimal_record padded{}, r{};
        zq::__num2dec(&request, number, &padded);
        ASSERT_EQ(zq::decimal_of(number, &r), zq::value_class::finite);
        std::string digits = digits_of(padded);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        ASSERT_EQ(digits_of(r), digits) << number;
        ASSERT_EQ(r.exponent, padded.exponent + 31) << number;
        ASSERT_EQ(r.sign, padded.sign) << number;
    }
}

// The steps of the conversion taken literally: frexp and ldexp split the
// double, its integer's digits times the recursive power, over exact
// products, then widened to 32 digits.
decimal_record model_num2dec(double number) {
    int binary_exponent;
    const double m = std::frexp(std::fabs(number), &binary_exponent);
    int bits = 53;
    auto n = static_cast<std::uint64_t>(std::ldexp(m, bits));
    while (n % 2 == 0) {
        n /= 2;
        bits--;
    }
    const std::string text = std::to_string(n);
    const decimal_record integer = values(text.c_str(), static_cast<int>(text.size()) - 1);
    decimal_record r = model_times(integer, model_two_exp(binary_exponent - bits));
    while (r.digit_count < 32) r.digits[r.digit_count++] = 0;
    for (int i = 0; i < 32; i++) r.digits[i] = static_cast<std::uint8_t>(r.digits[i] + '0');
    r.exponent = static_cast<std::int16_t>(r.exponent - 31);
    r.sign = std::signbit(number) ? 1 : 0;
    return r;
}

TEST(Num2dec, AgreesWithTheLiteralStepsOnRandomDoubles) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 50000; round++) {
        std::uint64_t bits = random();
        // Every fourth one subnormal.
        if (round % 4 == 0) bits &= 0x800fffffffffffffu;
        double number;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number) || number == 0) continue;
        zq::decimal_request request{0, 32};
        decimal_record r{};
        zq::__num2dec(&request, number, &r);
        const decimal_record expected = model_num2dec(number);
        ASSERT_TRUE(same(r, expected))
            << number << ": " << digits_of(r) << "e" << r.exponent << ", expected "
            << digits_of(expected) << "e" << expected.exponent;
    }
}

// The engine's 17 significant digits are enough to tell every double apart.
TEST(Num2dec, SeventeenDigitsIdentifyTheDouble) {
    std::mt19937_64 random(2024);
    for (int round = 0; round < 20000; round++) {
        double number;
        const std::uint64_t bits = random();
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number)) continue;
        zq::decimal_request request{0, 17};
        decimal_record r{};
        zq::__num2dec(&request, number, &r);
        char text[40];
        std::snprintf(text, sizeof text, "%s%se%d", r.sign ? "-" : "", digits_of(r).c_str(),
                      r.exponent);
        ASSERT_EQ(std::strtod(text, nullptr), number) << text;
    }
}

// Every power of ten that the integer paths divide and scale by, held to
// the text "1" and its zeros read back.
TEST(PowersOfTen, AreTheirDecimalTexts) {
    for (int k = 0; k < 20; k++) {
        const std::string text = std::string("1").append(static_cast<size_t>(k), '0');
        EXPECT_EQ(zq::powers_of_ten.value[k], std::strtoull(text.c_str(), nullptr, 10)) << k;
    }
}

// The pair's 32 digits, as text.
std::string pair_text(const zq::digit_pair &pair) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llu%016llu", static_cast<unsigned long long>(pair.high),
                  static_cast<unsigned long long>(pair.low));
    return text;
}

// digit_pair_of finds the digits of decimal_of, with its exponent and sign,
// for doubles of every binary exponent and random ones.
TEST(DigitPair, HoldsTheDigitsOfDecimalOf) {
    std::mt19937_64 random(31);
    std::vector<double> numbers = {0.0, -0.0, 1.0, 0.1, 1e23, 5e-324, 1.7976931348623157e308};
    for (std::uint64_t biased = 0; biased < 0x7ff; biased++)
        for (int i = 0; i < 8; i++) {
            const std::uint64_t fraction = i == 0 ? 0 : random() >> 12;
            if (biased || fraction)
                numbers.push_back(
                    std::bit_cast<double>(biased << 52 | fraction | (random() & 1) << 63));
        }
    for (int i = 0; i < 100000; i++) numbers.push_back(std::bit_cast<double>(random()));
    for (const double number : numbers) {
        zq::digit_pair pair{};
        decimal_record r{};
        const bool finite = zq::decimal_of(number, &r) == zq::value_class::finite;
        ASSERT_EQ(zq::digit_pair_of(number, &pair), finite) << number;
        if (!finite) continue;
        std::string digits = digits_of(r);
        if (number != 0) digits.resize(32, '0');
        EXPECT_EQ(number == 0 ? std::string(1, '0') : pair_text(pair), digits) << number;
        if (number == 0) {
            EXPECT_EQ(pair.high | pair.low, 0u);
        }
        EXPECT_EQ(pair.exponent, r.exponent) << number;
        EXPECT_EQ(pair.sign, r.sign) << number;
    }
}

// rounded_digits against round_decimal on records of 32 digits built to sit
// on the rounding rule's edges: a tail of exactly one half, one half and a
// last 1, just below one half, runs of nines that carry, and random digits,
// at every place from 0 to 17.
TEST(RoundedDigits, RoundAsRoundDecimal) {
    std::mt19937_64 random(47);
    const auto random_digits = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; i++) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int keep = 0; keep <= zq::rounded_digits_max; keep++) {
        for (int round = 0; round < 400; round++) {
            const auto k = static_cast<size_t>(keep);
            const std::string tail_kinds[] = {
                std::string("5").append(31 - k, '0'),
                std::string("5").append(30 - k, '0').append("1"),
                std::string("4").append(31 - k, '9'),
                random_digits(32 - k),
            };
            std::string text = round % 8 == 7 ? std::string(k, '9') : random_digits(k);
            text += tail_kinds[round % 4];
            if (text[0] == '0') text[0] = static_cast<char>('1' + round % 9);
            zq::digit_pair pair{std::stoull(text.substr(0, 16)), std::stoull(text.substr(16)),
                                static_cast<std::int16_t>(round % 40 - 20), 0};
            decimal_record r = chars(text.c_str(), pair.exponent);
            zq::round_decimal(&r, keep);
            // The rounded record as the integer of keep digits.
            std::string expected = digits_of(r);
            const int shift = keep - r.digit_count + (r.exponent - pair.exponent);
            if (expected != "0") expected.append(static_cast<size_t>(shift), '0');
            const std::uint64_t got = zq::rounded_digits(pair, keep);
            EXPECT_EQ(std::to_string(got), expected) << text << " keep " << keep;
        }
    }
}

} // namespace
