// SPDX-License-Identifier: MIT
// The digits of a double, as the floating conversions read them, and their
// rounding to a precision.
#pragma once

#include <cstdint>

namespace zq {

inline constexpr int decimal_digits = 32;

struct ten_powers {
    std::uint64_t value[20];
};

constexpr ten_powers make_ten_powers() {
    ten_powers powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers.value) {
        p = power;
        power *= 10;
    }
    return powers;
}

// 10^0 to 10^19, every power of ten that 64 bits hold.
inline constexpr ten_powers powers_of_ten = make_ten_powers();

// A decimal number: d1.d2d3... times 10 to the exponent, the exponent being
// that of the first digit. Here the digits are the characters '0' to '9'.
struct decimal_record {
    std::uint8_t sign;
    std::int16_t exponent;
    std::uint8_t digit_count;
    std::uint8_t digits[decimal_digits];
};

enum class value_class : std::uint8_t { finite, infinite, nan };

// The sign of number, and for a finite one its digits, rounded half to even
// to 32, with no trailing zeros: a zero is the single digit '0' with the
// exponent 0. The digits of an infinity or a NaN are left as they were.
value_class decimal_of(double number, decimal_record *result);

// Rounds the record to keep significant digits, half to even; a record that
// is cut loses its trailing zeros.
void round_decimal(decimal_record *record, int keep);

} // namespace zq
