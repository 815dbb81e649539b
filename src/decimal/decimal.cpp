// SPDX-License-Identifier: MIT
// The digits of a double, and the rounding of records in character form.
#include "decimal/engine.hpp"

#include <bit>
#include <cstring>

#include "decimal/power_table.hpp"

namespace zq {

namespace {

void make_single(decimal_record *record, std::uint8_t digit, int exponent) {
    record->digits[0] = digit;
    record->exponent = static_cast<std::int16_t>(exponent);
    record->digit_count = 1;
}

} // namespace

void round_decimal(decimal_record *record, int keep) {
    if (keep < 0) return make_single(record, '0', 0);
    if (keep >= record->digit_count) return;
    const int last_kept = keep ? record->digits[keep - 1] - '0' : 0;
    const bool up = decimal_detail::rounds_up(record->digits + keep, record->digit_count - keep,
                                              '0', last_kept);
    int carry = up ? 1 : 0;
    for (int i = keep - 1; i >= 0; i--) {
        const int digit = record->digits[i] - '0' + carry;
        if (digit == 10 || digit == 0) continue;
        record->digits[i] = static_cast<std::uint8_t>('0' + digit);
        record->digit_count = static_cast<std::uint8_t>(i + 1);
        return;
    }
    if (carry)
        make_single(record, '1', record->exponent + 1);
    else
        make_single(record, '0', 0);
}

namespace {

// The number of decimal digits of n, 1 to 16 for n below 2 to the 53.
int digit_count_of(std::uint64_t n) {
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

odd_product odd_product_of(int biased, std::uint64_t fraction) {
    std::uint64_t n = biased ? fraction | std::uint64_t{1} << 52 : fraction;
    int power = (biased ? biased : 1) - 1075;
    const int zeros = std::countr_zero(n);
    n >>= zeros;
    power += zeros;
    const int count = digit_count_of(n);
    return {n * powers_of_ten.value[16 - count], count, &two_power(power)};
}

// The sign of number and, for a finite one, the digits of its product (or
// the single '0' of a zero) in character form, with the exponent of the
// first digit; the product may end in zeros.
value_class product_of(double number, decimal_record *result) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const auto sign = static_cast<std::uint8_t>(bits >> 63);
    result->sign = sign;
    if (biased == 0x7ff) return fraction ? value_class::nan : value_class::infinite;
    if (biased == 0 && fraction == 0) {
        make_single(result, '0', 0);
        return value_class::finite;
    }

    const odd_product factors = odd_product_of(biased, fraction);

    // n has at most 16 digits; as the first factor it is read as the limbs
    // of its digits followed by zeros to 32 places.
    const std::uint64_t limbs[4] = {0, 0, factors.top % 100000000, factors.top / 100000000};
    const power_entry &scale = *factors.scale;
    decimal_detail::times_limbs(result, limbs, factors.count, factors.count - 1, scale.limbs,
                                scale.digit_count, scale.exponent, '0');
    result->sign = sign;
    return value_class::finite;
}

} // namespace

value_class decimal_of(double number, decimal_record *result) {
    const value_class kind = product_of(number, result);
    if (kind != value_class::finite) return kind;
    // Eight at a time first: whole numbers end in long runs of zeros.
    int n = result->digit_count;
    const auto zeros = [](const void *p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v == 0x3030303030303030u;
    };
    while (n > 8 && zeros(result->digits + n - 8)) n -= 8;
    while (n > 1 && result->digits[n - 1] == '0') n--;
    result->digit_count = static_cast<std::uint8_t>(n);
    return value_class::finite;
}

bool digit_pair_of(double number, digit_pair *result) {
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

    // The product of the 16 places of n and the 32 of the power, in limbs of
    // eight digits: 48 places, the first of which may be 0. Each column sums
    // at most two products below 10^16.
    constexpr std::uint64_t base = 100000000;
    const odd_product factors = odd_product_of(biased, fraction);
    const std::uint32_t *y = factors.scale->limbs;
    const std::uint64_t x1 = factors.top / base, x0 = factors.top % base;
    std::uint64_t p0 = x0 * y[0];
    std::uint64_t p1 = x1 * y[0] + x0 * y[1] + p0 / base;
    std::uint64_t p2 = x1 * y[1] + x0 * y[2] + p1 / base;
    std::uint64_t p3 = x1 * y[2] + x0 * y[3] + p2 / base;
    std::uint64_t p4 = x1 * y[3] + p3 / base;
    const std::uint64_t p5 = p4 / base;
    p0 %= base;
    p1 %= base;
    p2 %= base;
    p3 %= base;
    p4 %= base;

    // The 32 digits from the first that is not 0, and the places dropped.
    // Both readings are formed and one chosen, as the first place is 0 for
    // about half of all doubles.
    const bool leading_zero = p5 < base / 10;
    const std::uint64_t high = leading_zero ? p5 * (base * 10) + p4 * 10 + p3 / (base / 10)
                                            : p5 * base + p4;
    std::uint64_t low = leading_zero ? p3 % (base / 10) * (base * 10) + p2 * 10 + p1 / (base / 10)
                                     : p3 * base + p2;
    const std::uint64_t dropped = leading_zero ? p1 % (base / 10) : p1;
    const std::uint64_t half = leading_zero ? base / 20 : base / 2;
    const bool up = (dropped > half) | ((dropped == half) & ((p0 != 0) | (low % 2 != 0)));
    low += up;
    constexpr std::uint64_t limit = powers_of_ten.value[16];
    if (low == limit) {
        // A carry out of the last 16 digits, rare enough to be left to the
        // engine when it reaches a new first digit.
        if (high + 1 == limit) return false;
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

std::uint64_t rounded_digits(const digit_pair &digits, int keep) {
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

void __num2dec(const decimal_request *request, double number, decimal_record *result) {
    const value_class kind = product_of(number, result);
    if (kind != value_class::finite)
        return make_single(result, kind == value_class::nan ? 'N' : 'I', 0);

    const int wanted =
        request->significant_digits > decimal_digits ? decimal_digits : request->significant_digits;
    if (wanted > 0) {
        if (result->digit_count > wanted) {
            const bool up =
                decimal_detail::rounds_up(result->digits + wanted, result->digit_count - wanted,
                                          '0', result->digits[wanted - 1] - '0');
            result->digit_count = static_cast<std::uint8_t>(wanted);
            if (up) decimal_detail::round_up(result, '0');
        }
        if (result->digit_count < wanted) {
            std::memset(result->digits + result->digit_count, '0',
                        static_cast<std::size_t>(wanted - result->digit_count));
            result->digit_count = static_cast<std::uint8_t>(wanted);
        }
    }
    result->exponent = static_cast<std::int16_t>(result->exponent + 1 - result->digit_count);
}

} // namespace zq
