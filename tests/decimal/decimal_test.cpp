// SPDX-License-Identifier: MIT
#include "decimal/decimal.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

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

// The product as the column algorithm forms it: one digit per place, sums of
// digit products with a running carry, from the last place to the first.
decimal_record model_times(const decimal_record &a, const decimal_record &b) {
    const int na = a.digit_count, nb = b.digit_count;
    std::uint8_t place[64] = {};
    std::uint32_t carry = 0;
    for (int k = na + nb - 1; k >= 1; k--) {
        std::uint32_t sum = carry;
        for (int i = 0; i < na; i++) {
            const int j = k - 1 - i;
            if (j >= 0 && j < nb) sum += std::uint32_t{a.digits[i]} * b.digits[j];
        }
        place[k] = static_cast<std::uint8_t>(sum % 10);
        carry = sum / 10;
    }
    decimal_record r{};
    int first = 1;
    r.exponent = static_cast<std::int16_t>(a.exponent + b.exponent);
    if (carry) {
        place[0] = static_cast<std::uint8_t>(carry);
        first = 0;
        r.exponent++;
    }
    const int available = na + nb - first;
    const int count = available < 32 ? available : 32;
    r.digit_count = static_cast<std::uint8_t>(count);
    std::memcpy(r.digits, place + first, static_cast<size_t>(count));
    if (available > 32) {
        const int d = place[first + 32];
        bool rest = false;
        for (int i = first + 33; i < na + nb; i++) rest |= place[i] != 0;
        const bool up = d > 5 || (d == 5 && (rest || r.digits[31] % 2));
        if (up) {
            int i = 31;
            while (i >= 0 && r.digits[i] == 9) r.digits[i--] = 0;
            if (i >= 0) {
                r.digits[i]++;
            } else {
                r.digits[0] = 1;
                r.exponent++;
            }
        }
    }
    return r;
}

decimal_record model_two_exp(int e) {
    struct {
        int e, exponent;
        const char *text;
    } static const direct[] = {
        {-64, -20, "542101086242752217003726400434970855712890625"},
        {-53, -16, "11102230246251565404236316680908203125"},
        {-32, -10, "23283064365386962890625"},
        {-16, -5, "152587890625"},
        {-8, -3, "390625"},
        {-7, -3, "78125"},
        {-6, -2, "15625"},
        {-5, -2, "3125"},
        {-4, -2, "625"},
        {-3, -1, "125"},
        {-2, -1, "25"},
        {-1, -1, "5"},
        {0, 0, "1"},
        {1, 0, "2"},
        {2, 0, "4"},
        {3, 0, "8"},
        {4, 1, "16"},
        {5, 1, "32"},
        {6, 1, "64"},
        {7, 2, "128"},
        {8, 2, "256"},
    };
    for (const auto &d : direct)
        if (d.e == e) return values(d.text, d.exponent);
    const decimal_record half = model_two_exp(e / 2);
    decimal_record r = model_times(half, half);
    if (e % 2) r = model_times(r, e > 0 ? values("2", 0) : values("5", -1));
    return r;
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
TEST(Timesdec, AgreesWithColumnProducts) {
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
// column products, and the table made at compile time.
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
        {1.0, 32, 0, std::string("1") + std::string(31, '0'), -31},
        {1.0, 5, 0, "10000", -4},
        {1.0, 0, 0, "1", 0},
        {1.0, 40, 0, std::string("1") + std::string(31, '0'), -31},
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

// The steps of the conversion taken literally: frexp and ldexp split the
// double, its integer's digits times the recursive power, over column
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

} // namespace
