// Rounding of printable records and the digits of a double.
#include "decimal/decimal.hpp"

#include <bit>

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

void __num2dec(const decimal_request *request, double number, decimal_record *result) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    const auto sign = static_cast<std::uint8_t>(bits >> 63);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    result->sign = sign;
    if (biased == 0x7ff) {
        make_single(result, fraction ? 'N' : 'I', 0);
        return;
    }

    if (biased == 0 && fraction == 0) {
        make_single(result, 0, 0);
    } else {
        // The magnitude is the odd integer n times 2 to the power.
        std::uint64_t n = biased ? fraction | std::uint64_t{1} << 52 : fraction;
        int power = (biased ? biased : 1) - 1075;
        const int zeros = std::countr_zero(n);
        n >>= zeros;
        power += zeros;

        // n has at most 16 digits; as the first factor it is read as the
        // limbs of its digits followed by zeros to 32 places.
        int count = 1;
        for (std::uint64_t power_of_ten = 10; count < 16 && n >= power_of_ten; power_of_ten *= 10)
            count++;
        std::uint64_t top = n;
        for (int i = count; i < 16; i++) top *= 10;
        const std::uint64_t limbs[4] = {0, 0, top % 100000000, top / 100000000};
        const power_entry &scale = two_power(power);
        decimal_detail::times_limbs(result, limbs, count, count - 1, scale.limbs, scale.digit_count,
                                    scale.exponent);
        result->sign = sign;
    }

    const int wanted =
        request->significant_digits > decimal_digits ? decimal_digits : request->significant_digits;
    if (wanted > 0) {
        if (result->digit_count > wanted) {
            const bool up =
                decimal_detail::rounds_up(result->digits + wanted, result->digit_count - wanted, 0,
                                          result->digits[wanted - 1]);
            result->digit_count = static_cast<std::uint8_t>(wanted);
            if (up) decimal_detail::round_up(result);
        }
        while (result->digit_count < wanted) result->digits[result->digit_count++] = 0;
    }
    result->exponent = static_cast<std::int16_t>(result->exponent + 1 - result->digit_count);
    for (int i = 0; i < result->digit_count; i++)
        result->digits[i] = static_cast<std::uint8_t>(result->digits[i] + '0');
}

} // namespace zq
