// SPDX-License-Identifier: MIT
// Integer text, built from the end of the conversion buffer towards its start.
#include "format/integer.hpp"

#include <type_traits>

namespace zq {

namespace {

constexpr std::int64_t text_limit = 509;
constexpr char digits_lower[] = "0123456789abcdef";
constexpr char digits_upper[] = "0123456789ABCDEF";

// "00" to "99": decimal digits two at a time halve the chain of divisions.
constexpr auto digit_pairs = [] {
    struct {
        char text[200];
    } t{};
    for (int i = 0; i < 100; i++) {
        t.text[2 * i] = static_cast<char>('0' + i / 10);
        t.text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

template <typename Word>
zq_wchar *integer_text(Word value, zq_wchar *buffer_end, const format_spec &fields) {
    zq_wchar *p = buffer_end - 1;
    *p = 0;
    const zq_wchar conversion = fields.conversion;
    const bool octal = conversion == u'o';
    const bool hex = conversion == u'x' || conversion == u'X';
    if (value == 0 && fields.precision == 0 && !(octal && fields.alternate_form)) return p;

    const bool is_signed = conversion == u'd' || conversion == u'i';
    const bool negative = is_signed && static_cast<std::make_signed_t<Word>>(value) < 0;
    const sign_mode sign = is_signed ? fields.sign_option : sign_mode::sign_minus_only;
    Word magnitude = negative ? static_cast<Word>(0 - value) : value;

    // Constant radixes let the compiler replace the division.
    std::int64_t digits = 0;
    if (hex) {
        const char *set = conversion == u'x' ? digits_lower : digits_upper;
        do {
            *--p = static_cast<zq_wchar>(set[magnitude & 15]);
            magnitude >>= 4;
            digits++;
        } while (magnitude);
    } else if (octal) {
        do {
            *--p = static_cast<zq_wchar>(u'0' + (magnitude & 7));
            magnitude >>= 3;
            digits++;
        } while (magnitude);
        if (fields.alternate_form && *p != u'0') {
            *--p = u'0';
            digits++;
        }
    } else {
        for (; magnitude >= 100; magnitude /= 100, digits += 2) {
            const char *pair = digit_pairs.text + 2 * (magnitude % 100);
            *--p = static_cast<zq_wchar>(pair[1]);
            *--p = static_cast<zq_wchar>(pair[0]);
        }
        if (magnitude >= 10) {
            *--p = static_cast<zq_wchar>(digit_pairs.text[2 * magnitude + 1]);
            *--p = static_cast<zq_wchar>(digit_pairs.text[2 * magnitude]);
            digits += 2;
        } else {
            *--p = static_cast<zq_wchar>(u'0' + magnitude);
            digits++;
        }
    }

    std::int64_t precision = fields.precision;
    if (fields.justification == justify_mode::justify_zero_fill) {
        precision = fields.field_width;
        if (negative || sign != sign_mode::sign_minus_only) precision--;
        if (hex && fields.alternate_form) precision -= 2;
    }
    // Units so far: the digits and the terminator.
    if (precision + digits + 1 > text_limit) return nullptr;
    for (; digits < precision; digits++) *--p = u'0';

    if (hex && fields.alternate_form) {
        *--p = conversion;
        *--p = u'0';
    }
    if (negative)
        *--p = u'-';
    else if (sign == sign_mode::sign_plus)
        *--p = u'+';
    else if (sign == sign_mode::sign_space)
        *--p = u' ';
    return p;
}

} // namespace

zq_wchar *long2str(std::uint32_t value, zq_wchar *buffer_end, format_spec fields) {
    return integer_text(value, buffer_end, fields);
}

zq_wchar *longlong2str(std::uint64_t value, zq_wchar *buffer_end, format_spec fields) {
    return integer_text(value, buffer_end, fields);
}

} // namespace zq
