// SPDX-License-Identifier: MIT
// The e, E, f, F, g and G conversions: 32 digits from the decimal engine,
// rounded to the precision, laid out as narrow text and widened into the
// conversion buffer. Most directives need at most 17 of the digits; they are
// rounded as integers and laid out at once (the short path), the engine's
// records kept for the rest.
#include "format/floating.hpp"

#include <bit>
#include <cstring>

#include "decimal/digit_pair.hpp"
#include "decimal/engine.hpp"
#include "string/scan.hpp"

namespace zq {
namespace {

constexpr int max_precision = directive_limit;
// The text ends at the conversion buffer's 511th unit.
constexpr int max_text = conversion_buffer_units - 1;
static_assert(max_text == max_precision + 2, "\"%.509f\" of 1.0, \"1.\" and 509 zeros, fits");

struct layout {
    char *out;
    const decimal_record &record;

    void put(char c) { *out++ = c; }
    void put_zeros(int count) {
        for (int i = 0; i < count; i++) put('0');
    }
    // The record's digits from place first (counted from 0) up to place
    // last, '0' beyond the digits it holds.
    void put_digits(int first, int last) {
        for (int i = first; i < last; i++)
            put(i < record.digit_count ? static_cast<char>(record.digits[i]) : '0');
    }
};

char sign_char(const decimal_record &record, sign_mode option) {
    if (record.sign) return '-';
    if (option == sign_mode::sign_plus) return '+';
    if (option == sign_mode::sign_space) return ' ';
    return 0;
}

// The texts of infinity and NaN, which take no sign option, precision or '#'.
zq_wchar *put_special(value_class kind, bool negative, zq_wchar *buffer_end, zq_wchar conversion) {
    const zq_wchar *text;
    if (kind == value_class::nan)
        text = u"NaN";
    else if (zq_iswupper(conversion))
        text = negative ? u"-INF" : u"INF";
    else
        text = negative ? u"-inf" : u"inf";
    zq_wchar *first = buffer_end - 1 - zq::wcslen(text);
    zq::wcscpy(first, text);
    return first;
}

// Exponential style with p fraction digits: the text's length, or 0 when it
// would be longer than the area holds; the text goes just before end.
int put_exponential(decimal_record *record, int p, bool point, char letter, char sign, char *end) {
    if (record->digit_count > p + 1) round_decimal(record, p + 1);
    const int x = record->exponent;
    const int magnitude = x < 0 ? -x : x;
    const int exponent_digits = magnitude >= 100 ? 3 : 2;
    const int length = (sign != 0) + 1 + point + p + 2 + exponent_digits;
    if (length > max_text) return 0;

    layout text{end - length, *record};
    if (sign) text.put(sign);
    text.put_digits(0, 1);
    if (point) text.put('.');
    text.put_digits(1, p + 1);
    text.put(letter);
    text.put(x < 0 ? '-' : '+');
    if (exponent_digits == 3) text.put(static_cast<char>('0' + magnitude / 100));
    text.put(static_cast<char>('0' + magnitude / 10 % 10));
    text.put(static_cast<char>('0' + magnitude % 10));
    return length;
}

int digits_after_point(const decimal_record &record) {
    const int f = record.digit_count - record.exponent - 1;
    return f < 0 ? 0 : f;
}

// Fixed style with p fraction digits, as put_exponential.
int put_fixed(decimal_record *record, int p, bool point, char sign, char *end) {
    const int f = digits_after_point(*record);
    if (f > p) round_decimal(record, record->digit_count - (f - p));
    const int x = record->exponent;
    const int integer_digits = x < 0 ? 0 : x + 1;
    const int length = (sign != 0) + (integer_digits ? integer_digits : 1) + point + p;
    if (length > max_text) return 0;

    layout text{end - length, *record};
    if (sign) text.put(sign);
    if (integer_digits)
        text.put_digits(0, integer_digits);
    else
        text.put('0');
    if (point) text.put('.');
    if (x >= 0) {
        text.put_digits(x + 1, x + 1 + p);
    } else {
        const int leading = -x - 1 < p ? -x - 1 : p;
        text.put_zeros(leading);
        text.put_digits(0, p - leading);
    }
    return length;
}

// The short path. Its length is known before it is written, so the text
// goes straight into its place in the conversion buffer, left to right.
struct line {
    zq_wchar *out;

    void put(char c) { *out++ = static_cast<unsigned char>(c); }
    void put_zeros(int count) {
        for (int i = 0; i < count; i++) put('0');
    }
    // The first count of a limb's eight digits. From four on they are
    // written as two runs of four units that may overlap.
    void put_limb(std::uint32_t limb, int count) {
        const std::uint64_t chars = decimal_detail::limb_digits(limb, '0');
        if (count >= 4) {
            put_four(out, chars);
            put_four(out + count - 4, chars >> (8 * (count - 4)));
        } else {
            for (int i = 0; i < count; i++) out[i] = static_cast<zq_wchar>(chars >> (8 * i) & 0xff);
        }
        out += count;
    }
    // The four digit characters in the low bytes of chars, first one lowest.
    static void put_four(zq_wchar *to, std::uint64_t chars) {
        std::uint64_t units = chars & 0xffffffff;
        units = (units | units << 16) & 0x0000ffff0000ffffu;
        units = (units | units << 8) & 0x00ff00ff00ff00ffu;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, &units, sizeof units);
        } else {
            for (int i = 0; i < 4; i++) to[i] = static_cast<zq_wchar>(units >> (16 * i));
        }
    }
    // Exactly count digits of value (below 10^count), zeros in front. Up to
    // eight, as most directives have, they are one limb.
    void put_number(std::uint64_t value, int count) {
        if (count <= 8)
            put_limb(static_cast<std::uint32_t>(value * powers_of_ten.value[8 - count]), count);
        else
            put_long_number(value, count);
    }
    [[gnu::noinline]] void put_long_number(std::uint64_t value, int count) {
        constexpr std::uint64_t limb = 100000000;
        if (count > 24) {
            put_zeros(count - 24);
            count = 24;
        }
        const auto low = static_cast<std::uint32_t>(value % limb);
        const auto middle = static_cast<std::uint32_t>(value / limb % limb);
        if (count <= 16) {
            put_limb(static_cast<std::uint32_t>(middle * powers_of_ten.value[16 - count]),
                     count - 8);
        } else {
            const auto top = static_cast<std::uint32_t>(value / limb / limb);
            put_limb(static_cast<std::uint32_t>(top * powers_of_ten.value[24 - count]), count - 16);
            put_limb(middle, 8);
        }
        put_limb(low, 8);
    }
    // The first of count digits, a point when there is one, the others.
    void put_mantissa(std::uint64_t value, int count, bool point) {
        zq_wchar *const first = out;
        out++;
        put_number(value, count);
        first[0] = first[1];
        if (point)
            first[1] = u'.';
        else
            out--;
    }
    // The hundreds are written always and kept only when not 0.
    void put_exponent(char letter, int x) {
        const int magnitude = x < 0 ? -x : x;
        const bool hundreds = magnitude >= 100;
        put(letter);
        put(x < 0 ? '-' : '+');
        out[0] = static_cast<zq_wchar>('0' + magnitude / 100);
        out += hundreds;
        out[0] = static_cast<zq_wchar>('0' + magnitude / 10 % 10);
        out[1] = static_cast<zq_wchar>('0' + magnitude % 10);
        out += 2;
    }
};

// The number of digits of n, at least 1.
int digit_count(std::uint64_t n) {
    const int guess = static_cast<int>(std::bit_width(n)) * 1233 >> 12; // bits times log10(2)
    const int count = guess + (n >= powers_of_ten.value[guess]);
    return count ? count : 1;
}

// The letter, the exponent's sign and two or three digits.
int exponent_length(int x) {
    return 4 + (x <= -100) + (x >= 100);
}

// The fixed style's precisions that the short path takes.
constexpr int short_fixed_precision = 100;

// The digits rounded to keep significant ones, with the exponent of the
// first; a carry into a new digit keeps the count and raises the exponent.
struct kept_digits {
    std::uint64_t value;
    int exponent;
};

kept_digits round_to(const digit_pair &digits, int keep) {
    const std::uint64_t value = rounded_digits(digits, keep);
    if (value == powers_of_ten.value[keep])
        return {powers_of_ten.value[keep - 1], digits.exponent + 1};
    return {value, digits.exponent};
}

} // namespace

zq_wchar *floating_detail::format_short(double value, zq_wchar *buffer_end,
                                        const format_spec &fields) {
    const int precision = fields.precision;
    const zq_wchar conversion = fields.conversion;
    const bool exponential = conversion == u'e' || conversion == u'E';
    const bool fixed = conversion == u'f' || conversion == u'F';
    if (exponential ? precision >= rounded_digits_max
        : fixed     ? precision > short_fixed_precision
                    : precision < 1 || precision > rounded_digits_max)
        return nullptr;
    digit_pair digits;
    if (!digit_pair_of(value, &digits)) return nullptr;

    const char option = fields.sign_option == sign_mode::sign_plus    ? '+'
                        : fields.sign_option == sign_mode::sign_space ? ' '
                                                                      : 0;
    const char sign = digits.sign ? '-' : option;
    const bool alternate = fields.alternate_form != 0;
    const int sign_length = sign != 0;
    // Given the text's length, its first unit; the sign is written always
    // and kept only when there is one.
    line out{};
    const auto start = [&](int length) {
        zq_wchar *const first = buffer_end - 1 - length;
        first[0] = static_cast<unsigned char>(sign);
        out.out = first + sign_length;
        return first;
    };

    if (fixed) {
        // The value times 10^precision, rounded to an integer.
        const int keep = digits.exponent + 1 + precision;
        if (keep > rounded_digits_max) return nullptr;
        const std::uint64_t scaled = keep < 0 ? 0 : rounded_digits(digits, keep);
        std::uint64_t integer = 0, fraction = scaled;
        if (precision < 20) {
            integer = scaled / powers_of_ten.value[precision];
            fraction = scaled % powers_of_ten.value[precision];
        }
        const int integer_digits = digit_count(integer);
        const bool point = precision > 0 || alternate;
        zq_wchar *const first = start(sign_length + integer_digits + point + precision);
        out.put_number(integer, integer_digits);
        if (point) out.put('.');
        out.put_number(fraction, precision);
        return first;
    }
    if (exponential) {
        const kept_digits kept = round_to(digits, precision + 1);
        const bool point = precision > 0 || alternate;
        zq_wchar *const first =
            start(sign_length + 1 + point + precision + exponent_length(kept.exponent));
        out.put_mantissa(kept.value, precision + 1, point);
        out.put_exponent(static_cast<char>(conversion), kept.exponent);
        return first;
    }

    kept_digits kept = round_to(digits, precision);
    int n = precision;
    if (!alternate)
        for (; n > 1 && kept.value % 10 == 0; n--) kept.value /= 10;
    const int x = kept.exponent;
    if (x < -4 || x >= precision) {
        // n digits, as many as p + 1 with '#' or without.
        const bool point = n > 1 || alternate;
        zq_wchar *const first = start(sign_length + n + point + exponent_length(x));
        out.put_mantissa(kept.value, n, point);
        out.put_exponent(conversion == u'G' ? 'E' : 'e', x);
        return first;
    }
    if (x < 0) {
        zq_wchar *const first = start(sign_length + 2 + (-x - 1) + n);
        out.put('0');
        out.put('.');
        out.put_zeros(-x - 1);
        out.put_number(kept.value, n);
        return first;
    }
    if (n <= x + 1) {
        // A whole number; with '#' the point and its zeros up to the
        // precision follow.
        zq_wchar *const first =
            start(sign_length + x + 1 + (alternate ? 1 + precision - 1 - x : 0));
        out.put_number(kept.value * powers_of_ten.value[x + 1 - n], x + 1);
        if (alternate) {
            out.put('.');
            out.put_zeros(precision - 1 - x);
        }
        return first;
    }
    zq_wchar *const first = start(sign_length + n + 1);
    const std::uint64_t scale = powers_of_ten.value[n - 1 - x];
    out.put_number(kept.value / scale, x + 1);
    out.put('.');
    out.put_number(kept.value % scale, n - 1 - x);
    return first;
}

zq_wchar *floating_detail::format_by_engine(double value, zq_wchar *buffer_end,
                                            const format_spec &fields) {
    int p = fields.precision;

    decimal_record record;
    const value_class kind = decimal_of(value, &record);
    if (kind != value_class::finite)
        return put_special(kind, record.sign != 0, buffer_end, fields.conversion);

    char area[max_text + 1];
    char *const end = area + max_text;
    *end = 0;
    const bool alternate = fields.alternate_form != 0;
    const char sign = sign_char(record, fields.sign_option);
    int length;
    switch (fields.conversion) {
    case u'e':
    case u'E':
        length = put_exponential(&record, p, p > 0 || alternate,
                                 static_cast<char>(fields.conversion), sign, end);
        break;
    case u'f':
    case u'F': length = put_fixed(&record, p, p > 0 || alternate, sign, end); break;
    default: {
        const int significant = p;
        if (record.digit_count > significant) round_decimal(&record, significant);
        const int n = record.digit_count, x = record.exponent;
        if (x < -4 || x >= significant) {
            p = alternate ? significant - 1 : n - 1;
            length = put_exponential(&record, p, p > 0 || alternate,
                                     fields.conversion == u'G' ? 'E' : 'e', sign, end);
        } else {
            p = alternate ? significant - 1 - x : (n - 1 - x > 0 ? n - 1 - x : 0);
            length = put_fixed(&record, p, p > 0 || alternate, sign, end);
        }
    }
    }
    if (!length) return nullptr;

    zq_wchar *first = buffer_end - 1 - length;
    zq_mbstowcs(first, end - length, static_cast<size_t>(length));
    return first;
}

zq_wchar *format_floating(double value, zq_wchar *buffer_end, format_spec fields) {
    if (fields.precision > max_precision) return nullptr;
    if (zq_wchar *first = floating_detail::format_short(value, buffer_end, fields)) return first;
    return floating_detail::format_by_engine(value, buffer_end, fields);
}

} // namespace zq
