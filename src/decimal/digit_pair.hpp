// SPDX-License-Identifier: MIT
// The engine's 32 digits of a double as two integers, and their rounding to
// at most 17 digits: what the floating conversions need when they print few
// digits, inline so that the conversion keeps them in registers.
#pragma once

#include <bit>
#include <cstdint>

#include "decimal/decimal.hpp"
#include "decimal/power_table.hpp"

namespace zq {

// The same 32 digits as decimal_of gives them, before its trailing zeros are
// dropped, held as the integer high times 10^16 plus low; high is at least
// 10^15 unless the value is a zero, whose digits are 0 with the exponent 0.
// The exponent is that of the first digit.
struct digit_pair {
    std::uint64_t high;
    std::uint64_t low;
    std::int16_t exponent;
    std::uint8_t sign;
};

inline constexpr int rounded_digits_max = 17;

namespace decimal_detail {

// The number of decimal digits of n, 1 to 16 for n below 2 to the 53.
inline int digit_count_of(std::uint64_t n) {
    const int guess = static_cast<int>(std::bit_width(n)) * 1233 >> 12; // bits times log10(2)
    return guess + (n >= powers_of_ten.value[guess]);
}

// A finite, non-zero magnitude as the odd integer n times 2 to a power: top
// is n's digits followed by zeros to 16 places, count the number of n's
// digits, and scale the record of the power.
struct odd_product {
    std::uint64_t top;
    int count;
    const power_entry *scale;
};

inline odd_product odd_product_of(int biased, std::uint64_t fraction) {
    std::uint64_t n = biased ? fraction | std::uint64_t{1} << 52 : fraction;
    int power = (biased ? biased : 1) - 1075;
    const int zeros = std::countr_zero(n);
    n >>= zeros;
    power += zeros;
    const int count = digit_count_of(n);
    return {n * powers_of_ten.value[16 - count], count, &two_power(power)};
}

} // namespace decimal_detail

// The digits of a finite number, found as decimal_of finds them but without
// the character record. False for an infinity or a NaN, and for a product
// whose rounding to 32 digits carries into a new first digit (a run of more
// than 32 nines, which only the engine lays out).
inline bool digit_pair_of(double number, digit_pair *result) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) return false;
    result->sign = static_cast<std::uint8_t>(bits >> 63);
    if (biased == 0 && fraction == 0) {
        result->high = result->low = 0;
        result->exponent = 0;
        return true;
    }

    // The product of the 16 places of n and the 32 of the power: 48 places,
    // the first of which may be 0. Its columns of eight places each sum at
    // most two products below 10^16; they are gathered at once in words of
    // 16 places whose carries are small, so that no carry waits for the one
    // before it.
    constexpr std::uint64_t base = 100000000;
    constexpr std::uint64_t word = powers_of_ten.value[16];
    const decimal_detail::odd_product factors = decimal_detail::odd_product_of(biased, fraction);
    const std::uint32_t *y = factors.scale->limbs;
    const std::uint64_t x1 = factors.top / base, x0 = factors.top % base;
    const std::uint64_t c0 = x0 * y[0];
    const std::uint64_t c1 = x1 * y[0] + x0 * y[1];
    const std::uint64_t c2 = x1 * y[1] + x0 * y[2];
    const std::uint64_t c3 = x1 * y[2] + x0 * y[3];
    const std::uint64_t c4 = x1 * y[3];
    // The product is w2 w1 w0 in base 10^16, each word below 4 * 10^16
    // until its carry is taken; only the columns that straddle two words
    // are split.
    std::uint64_t w0 = c0 + c1 % base * base;
    std::uint64_t w1 = c2 + c3 % base * base + c1 / base;
    std::uint64_t w2 = c4 + c3 / base;
    const auto carry = [](std::uint64_t &w) {
        const std::uint64_t out =
            std::uint64_t{w >= word} + std::uint64_t{w >= 2 * word} + std::uint64_t{w >= 3 * word};
        w -= out * word;
        return out;
    };
    w1 += carry(w0);
    w2 += carry(w1);

    // The 32 digits from the first that is not 0, and the places dropped.
    // Both readings are formed and one chosen by a mask, as the first place
    // is 0 for about half of all doubles: a branch would be a guess.
    constexpr std::uint64_t tenth = word / 10;
    const bool leading_zero = w2 < tenth;
    const std::uint64_t shifted = std::uint64_t{0} - leading_zero;
    const auto choose = [shifted](std::uint64_t zero_first, std::uint64_t other) {
        return (zero_first & shifted) | (other & ~shifted);
    };
    const std::uint64_t high = choose(w2 * 10 + w1 / tenth, w2);
    std::uint64_t low = choose(w1 % tenth * 10 + w0 / tenth, w1);
    const std::uint64_t dropped = choose(w0 % tenth, w0);
    const std::uint64_t half = choose(tenth / 2, word / 2);
    const bool up = (dropped > half) | ((dropped == half) & (low % 2 != 0));
    low += up;
    if (low == word) {
        // A carry out of the last 16 digits, rare enough to be left to the
        // engine when it reaches a new first digit.
        if (high + 1 == word) return false;
        result->high = high + 1;
        result->low = 0;
    } else {
        result->high = high;
        result->low = low;
    }
    result->exponent =
        static_cast<std::int16_t>(factors.count - 1 + factors.scale->exponent + !leading_zero);
    return true;
}

// The first keep digits of the pair (0 to rounded_digits_max), read as an
// integer and rounded half to even by every dropped digit, as round_decimal
// rounds: a result of 10^keep means the rounding carried into a new digit.
inline std::uint64_t rounded_digits(const digit_pair &digits, int keep) {
    std::uint64_t kept, dropped, scale;
    bool rest;
    if (keep < 16) {
        scale = powers_of_ten.value[16 - keep];
        kept = digits.high / scale;
        dropped = digits.high % scale;
        rest = digits.low != 0;
    } else {
        scale = powers_of_ten.value[32 - keep];
        kept = digits.high * powers_of_ten.value[keep - 16] + digits.low / scale;
        dropped = digits.low % scale;
        rest = false;
    }
    const std::uint64_t half = scale / 2;
    const bool up = (dropped > half) | ((dropped == half) & (rest | (kept % 2 != 0)));
    return kept + up;
}

} // namespace zq
