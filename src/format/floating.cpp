// SPDX-License-Identifier: MIT
// The e, E, f, F, g and G conversions: 32 digits from the decimal engine,
// rounded to the precision, laid out as narrow text and widened into the
// conversion buffer.
#include "format/floating.hpp"

#include <cstring>

#include "decimal/decimal.hpp"
#include "string/scan.hpp"

namespace zq {
namespace {

constexpr int max_precision = 509;
constexpr int max_text = 511;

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

} // namespace

zq_wchar *format_floating(double value, zq_wchar *buffer_end, format_spec fields) {
    int p = fields.precision;
    if (p > max_precision) return nullptr;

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

    const char *text = end - length;
    const size_t units = std::strlen(text);
    zq_wchar *first = buffer_end - 1 - units;
    zq_mbstowcs(first, text, units);
    return first;
}

} // namespace zq
