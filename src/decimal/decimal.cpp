// SPDX-License-Identifier: MIT
// The digits of a double, and the rounding of records in character form.
#include "decimal/engine.hpp"

#include <bit>
#include <cstring>

#include "decimal/digit_pair.hpp"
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

    const decimal_detail::odd_product factors = decimal_detail::odd_product_of(biased, fraction);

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
