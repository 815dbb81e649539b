// SPDX-License-Identifier: MIT
// The decimal engine: records of at most 32 digits built from digit texts,
// multiplied exactly and rounded, the powers of two, and the digits of a
// double in the engine's own terms.
//
// The routines that build records are constexpr so that the table of powers
// of two (power_table.hpp) is made at compile time by the very same code.
#pragma once

#include "decimal/decimal.hpp"

namespace zq {

// Inside the engine a record's digits are their values 0 to 9 (value form);
// the characters '0' to '9' (character form) are what leaves it.

// What __num2dec is asked for: the number of significant digits.
struct decimal_request {
    std::uint8_t reserved;
    std::int16_t significant_digits;
};

namespace decimal_detail {

// Whether the digits dropped[0..count) (their values offset by zero) make the
// kept digits round up, half to even; last_kept is the last kept digit's value.
template <typename Digit>
constexpr bool rounds_up(const Digit *dropped, int count, int zero, int last_kept) {
    const int first = dropped[0] - zero;
    if (first != 5) return first > 5;
    for (int i = 1; i < count; i++)
        if (dropped[i] != zero) return true;
    return last_kept % 2 != 0;
}

// Adds one unit in the last of the record's digits, whose values are offset
// by zero (0 for value form, '0' for character form).
constexpr void round_up(decimal_record *record, int zero = 0) {
    for (int i = record->digit_count - 1; i >= 0; i--) {
        if (record->digits[i] < zero + 9) {
            record->digits[i]++;
            return;
        }
        record->digits[i] = static_cast<std::uint8_t>(zero);
    }
    record->digits[0] = static_cast<std::uint8_t>(zero + 1);
    record->exponent++;
}

// The record's digits, padded with zeros to 32 places, as four limbs of eight
// digits; limb[3] holds the first eight places.
template <typename Limb>
constexpr void to_limbs(const decimal_record *record, Limb (&limb)[4]) {
    for (int k = 0; k < 4; k++) {
        Limb value = 0;
        for (int place = (3 - k) * 8; place < (4 - k) * 8; place++)
            value = static_cast<Limb>(value * 10 +
                                      (place < record->digit_count ? record->digits[place] : 0u));
        limb[k] = value;
    }
}

// The eight digits of a limb below 10^8, offset by zero, as the bytes of a
// word: the first digit in the lowest byte. The limb is split in lanes of
// one 64-bit word: two of four digits, then four of two, then eight of one,
// each lane divided by a multiply and a shift that is exact for its range.
constexpr std::uint64_t limb_digits(std::uint32_t limb, int zero) {
    const std::uint64_t fours = limb / 10000 | std::uint64_t{limb % 10000} << 32;
    const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const std::uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu;
    const std::uint64_t ones = tens | (twos - tens * 10) << 8;
    return ones + std::uint64_t{static_cast<std::uint8_t>(zero)} * 0x0101010101010101u;
}

// The eight digits of a limb below 10^8, most significant first.
constexpr void put_limb(std::uint8_t *out, std::uint32_t limb, int zero) {
    const std::uint64_t chars = limb_digits(limb, zero);
    for (int i = 0; i < 8; i++) out[i] = static_cast<std::uint8_t>(chars >> (8 * i));
}

struct direct_power {
    std::int8_t e;
    std::int8_t exponent;
    char text[46];
};

// 2 to the e (for negative e, the digits of 5 to the -e), exactly.
inline constexpr direct_power direct_powers[] = {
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

// result = x times y rounded to 32 digits, each factor given as the limbs of
// its digits (to_limbs), its count of digits and the exponent of its first
// digit; the result's digits are offset by zero. The product of the two digit
// strings read as integers has x_count + y_count places, the first of which
// may be 0; it is formed exactly before result is written.
template <typename Limb>
constexpr decimal_record *times_limbs(decimal_record *result, const std::uint64_t (&x)[4],
                                      int x_count, int x_exponent, const Limb (&y)[4], int y_count,
                                      int y_exponent, int zero = 0) {
    // Each column sums at most four products below 10^16, so the carries can
    // wait until every product is in.
    constexpr std::uint64_t base = 100000000;
    std::uint64_t product[8] = {};
    for (int i = 0; i < 4; i++) {
        if (!x[i]) continue;
        for (int j = 0; j < 4; j++) product[i + j] += x[i] * std::uint64_t{y[j]};
    }
    for (int k = 0; k < 7; k++) {
        product[k + 1] += product[k] / base;
        product[k] %= base;
    }

    // product[7] holds the first eight places. When place 0 is 0 the 32
    // digits are places 1 to 32, so every limb moves up by one place.
    const bool leading_zero = product[7] < base / 10;
    std::uint64_t kept[4], dropped = product[3], scale = base;
    if (leading_zero) {
        for (int k = 0; k < 4; k++)
            kept[k] = product[4 + k] % (base / 10) * 10 + product[3 + k] / (base / 10);
        scale = base / 10;
        dropped %= scale;
    } else {
        for (int k = 0; k < 4; k++) kept[k] = product[4 + k];
    }

    // Places beyond the product are zeros, so a product of 32 digits or
    // fewer never rounds up.
    const bool rest = (product[0] | product[1] | product[2]) != 0;
    const std::uint64_t half = scale / 2;
    int exponent = x_exponent + y_exponent + !leading_zero;
    if (dropped > half || (dropped == half && (rest || kept[0] % 2 != 0))) {
        int k = 0;
        while (k < 4 && ++kept[k] == base) kept[k++] = 0;
        if (k == 4) {
            kept[3] = base / 10;
            exponent++;
        }
    }

    const int available = x_count + y_count - leading_zero;
    result->sign = 0;
    result->exponent = static_cast<std::int16_t>(exponent);
    result->digit_count =
        static_cast<std::uint8_t>(available < decimal_digits ? available : decimal_digits);
    for (int k = 0; k < 4; k++)
        put_limb(result->digits + 8 * k, static_cast<std::uint32_t>(kept[3 - k]), zero);
    return result;
}

} // namespace decimal_detail

// Makes a record (value form) of the digit characters of text, its first
// digit standing at 10 to the exponent; more than 32 digits are rounded.
constexpr decimal_record *__str2dec(decimal_record *record, const char *text, int exponent) {
    record->exponent = static_cast<std::int16_t>(exponent);
    record->sign = 0;
    int count = 0;
    while (text[count] && count < decimal_digits) {
        record->digits[count] = static_cast<std::uint8_t>(text[count] - '0');
        count++;
    }
    record->digit_count = static_cast<std::uint8_t>(count);
    if (text[count]) {
        int dropped = 0;
        while (text[count + dropped]) dropped++;
        if (decimal_detail::rounds_up(text + count, dropped, '0', record->digits[count - 1]))
            decimal_detail::round_up(record);
    }
    return record;
}

// result = a times b (value form), rounded to 32 digits, half to even. The
// product is formed exactly, in limbs of eight digits, before any of result
// is written; result must not be a or b.
constexpr decimal_record *__timesdec(decimal_record *result, const decimal_record *a,
                                     const decimal_record *b) {
    std::uint64_t x[4] = {}, y[4] = {};
    decimal_detail::to_limbs(a, x);
    decimal_detail::to_limbs(b, y);
    return decimal_detail::times_limbs(result, x, a->digit_count, a->exponent, y, b->digit_count,
                                       b->exponent);
}

namespace decimal_detail {

// Step 1 of __two_exp: the record of a direct power, if e has one.
constexpr bool make_direct_power(decimal_record *result, int e) {
    for (const direct_power &power : direct_powers) {
        if (power.e == e) {
            __str2dec(result, power.text, power.exponent);
            return true;
        }
    }
    return false;
}

// Steps 2 and 3 of __two_exp: 2 to the e from half, the record of 2 to the
// (e divided by 2, truncated toward zero).
constexpr decimal_record *two_exp_from_half(decimal_record *result, const decimal_record *half,
                                            int e) {
    __timesdec(result, half, half);
    if (e % 2 != 0) {
        const decimal_record s = *result;
        decimal_record f{};
        if (e > 0)
            __str2dec(&f, "2", 0);
        else
            __str2dec(&f, "5", -1);
        __timesdec(result, &s, &f);
    }
    return result;
}

} // namespace decimal_detail

// The record (value form) of 2 to the e: a direct power, or the square of the
// half power, times 2 or one half when e is odd, each product rounded to 32
// digits. These roundings fix the digits that floating output prints.
constexpr decimal_record *__two_exp(decimal_record *result, int e) {
    if (decimal_detail::make_direct_power(result, e)) return result;
    decimal_record half{};
    __two_exp(&half, e / 2);
    return decimal_detail::two_exp_from_half(result, &half, e);
}

// The digits of number in character form, cut or widened with zeros to the
// significant digits asked for (none of either for 0 or fewer), with the
// exponent of the last digit; the single character 'I' or 'N', with the
// exponent 0, for an infinity or a NaN.
void __num2dec(const decimal_request *request, double number, decimal_record *result);

} // namespace zq
