// SPDX-License-Identifier: MIT
// Integer text, built from the end of the conversion buffer towards its start.
#include "format/integer.hpp"

#include <type_traits>

namespace zq {

namespace {

// Word's width decides which bit is the sign: 0xFFFFFFFF under d gives "-1" as 32 bits but
// "4294967295" as 64.
template <typename Word>
zq_wchar *integer_text(Word value, zq_wchar *buffer_end, const format_spec &fields) {
    zq_wchar *p = buffer_end - 1;
    *p = 0;
    const zq_wchar conversion = fields.conversion;
    const bool octal = conversion == u'o';
    const bool hex = conversion == u'x' || conversion == u'X';
    // Zero at precision 0 has no digits, and no sign either; '#' with o goes on, so that the octal
    // loop still writes its "0".
    if (value == 0 && fields.precision == 0 && !(octal && fields.alternate_form)) return p;

    const bool is_signed = conversion == u'd' || conversion == u'i';
    const bool negative = is_signed && static_cast<std::make_signed_t<Word>>(value) < 0;
    const sign_mode sign = is_signed ? fields.sign_option : sign_mode::sign_minus_only;
    // Negating in the unsigned type keeps the lowest value exact: -2147483648 gives 2147483648.
    Word magnitude = negative ? static_cast<Word>(0 - value) : value;

    // Constant radixes let the compiler replace the division.
    std::int64_t length = 0; // digits, with the octal prefix
    if (hex) {
        const int count = digits::hex_count(magnitude);
        digits::put_hex(p, magnitude, count, conversion != u'x');
        p -= count;
        length = count;
    } else if (octal) {
        do {
            *--p = static_cast<zq_wchar>(u'0' + (magnitude & 7));
            magnitude >>= 3;
            length++;
        } while (magnitude);
        // A value of 0 already starts with '0' and gets no second one. The prefix counts towards
        // the precision: 8 under "%#.3o" is "010".
        if (fields.alternate_form && *p != u'0') {
            *--p = u'0';
            length++;
        }
    } else {
        const int count = digits::decimal_count(magnitude);
        digits::put_decimal(p, magnitude);
        p -= count;
        length = count;
    }

    std::int64_t precision = fields.precision;
    // Zero fill replaces the precision by the width less the sign and "0x" added below: 42 under
    // "%+05d" fills to 4 digits, giving "+0042".
    if (fields.justification == justify_mode::justify_zero_fill) {
        precision = fields.field_width;
        if (negative || sign != sign_mode::sign_minus_only) precision--;
        if (hex && fields.alternate_form) precision -= 2;
    }
    // Units so far: the digits and the terminator.
    if (precision + length + 1 > directive_limit) return nullptr;
    // The limit is tested before this loop because the fill is what could run past the buffer's
    // start.
    for (; length < precision; length++) *--p = u'0';

    if (hex && fields.alternate_form) {
        *--p = conversion;
        *--p = u'0';
    }
    // The sign goes in last, as the text grows towards its front.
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
