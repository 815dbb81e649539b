// SPDX-License-Identifier: MIT
// The grammar of one conversion directive, as constexpr C++: the library's
// formatter parses with it at run time, and libwchar.hpp checks format strings
// with it at compile time, so both read a directive the same way.  Where the
// parser takes a '*' value is left to the caller: a star() callable returning
// int (the formatter reads its va_list, the checker records the int taken).
#ifndef LIBWCHAR_DIRECTIVE_HPP
#define LIBWCHAR_DIRECTIVE_HPP

#include <cstdint>

#include <libwchar.h>

namespace zq::grammar {

enum class justify_mode : std::uint8_t { justify_left, justify_right, justify_zero_fill };
enum class sign_mode : std::uint8_t { sign_minus_only, sign_plus, sign_space };
enum class size_class : std::uint8_t {
    size_none,
    size_char,
    size_short,
    size_long,
    size_long_long,
    size_long_double,
    size_wide,    // 'c' and 's' with 'l': a wide character or string
    size_pointer, // 'p', which is formatted as 'x'
};

// One parsed directive.
struct format_spec {
    justify_mode justification;
    sign_mode sign_option;
    std::uint8_t precision_given;
    std::uint8_t alternate_form;
    size_class argument_size;
    zq_wchar conversion;
    std::int32_t field_width;
    std::int32_t precision;
};

// What one directive may produce: its field width, an integer's precision plus
// digits, a floating precision.
inline constexpr std::int32_t directive_limit = 509;

// Why a directive is not accepted; the formatter needs only valid or not.
enum class verdict : std::uint8_t {
    valid,
    width_above_limit,  // a field width above directive_limit
    unknown_conversion, // no conversion character (among them the format's end)
    size_not_accepted,  // a length modifier the conversion does not take
    precision_with_c,   // 'c' without 'l' takes no precision
};

struct parse_result {
    const zq_wchar *end; // just after the conversion character, or where parsing stopped
    verdict judged;
};

namespace detail {

constexpr bool is_digit(zq_wchar c) {
    return c >= u'0' && c <= u'9'; // zq_iswdigit's class
}

// Accumulates decimal digits; a value that passes INT32_MAX stays there.
constexpr std::int32_t read_number(const zq_wchar *&p) {
    std::int32_t value = 0;
    for (; is_digit(*p); p++) {
        const std::int32_t digit = *p - u'0';
        value = value > (INT32_MAX - digit) / 10 ? INT32_MAX : value * 10 + digit;
    }
    return value;
}

constexpr bool is_integer_conversion(zq_wchar c) {
    return c == u'd' || c == u'i' || c == u'o' || c == u'u' || c == u'x' || c == u'X';
}

// Checks the conversion character against the size and fills in the
// conversion's defaults.
constexpr verdict complete(format_spec &fields, zq_wchar c) {
    const size_class size = fields.argument_size;
    fields.conversion = c;
    if (is_integer_conversion(c)) {
        if (size == size_class::size_long_double) fields.argument_size = size_class::size_long_long;
        if (!fields.precision_given)
            fields.precision = 1;
        else if (fields.justification == justify_mode::justify_zero_fill)
            fields.justification = justify_mode::justify_right;
        return verdict::valid;
    }
    switch (c) {
    case u'p':
        fields.conversion = u'x';
        fields.argument_size = size_class::size_pointer;
        fields.alternate_form = 1;
        fields.precision = 8;
        return verdict::valid;
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (size != size_class::size_none && size != size_class::size_long &&
            size != size_class::size_long_double)
            return verdict::size_not_accepted;
        if ((c == u'g' || c == u'G') && fields.precision == 0) fields.precision = 1;
        if (!fields.precision_given) fields.precision = 6;
        return verdict::valid;
    case u'f':
    case u'F':
        if (size == size_class::size_short || size == size_class::size_long_long)
            return verdict::size_not_accepted;
        if (!fields.precision_given) fields.precision = 6;
        return verdict::valid;
    case u'c':
        if (size == size_class::size_long) {
            fields.argument_size = size_class::size_wide;
            return verdict::valid;
        }
        if (size != size_class::size_none) return verdict::size_not_accepted;
        return fields.precision_given ? verdict::precision_with_c : verdict::valid;
    case u's':
        if (size == size_class::size_long) fields.argument_size = size_class::size_wide;
        return size == size_class::size_none || size == size_class::size_long
                   ? verdict::valid
                   : verdict::size_not_accepted;
    case u'n':
        if (size == size_class::size_long_double) fields.argument_size = size_class::size_long_long;
        return verdict::valid;
    default: return verdict::unknown_conversion;
    }
}

} // namespace detail

// Parses the directive whose first unit (just after the opening '%') is at p
// into fields.  Each '*' takes star(), in order, also when the directive then
// proves invalid.
template <class Star>
constexpr parse_result parse_directive(const zq_wchar *p, Star &&star, format_spec &fields) {
    fields = {justify_mode::justify_right, sign_mode::sign_minus_only, 0, 0, size_class::size_none,
              0, 0, 0};
    if (*p == u'%') {
        fields.conversion = u'%';
        return {p + 1, verdict::valid};
    }

    for (;; p++) {
        if (*p == u'-')
            fields.justification = justify_mode::justify_left;
        else if (*p == u'0') {
            if (fields.justification != justify_mode::justify_left)
                fields.justification = justify_mode::justify_zero_fill;
        } else if (*p == u'+')
            fields.sign_option = sign_mode::sign_plus;
        else if (*p == u' ') {
            if (fields.sign_option != sign_mode::sign_plus) fields.sign_option = sign_mode::sign_space;
        } else if (*p == u'#')
            fields.alternate_form = 1;
        else
            break;
    }

    if (*p == u'*') {
        p++;
        const int width = star();
        // INT_MIN has no magnitude; its width is invalid like any above 509.
        if (width < -directive_limit || width > directive_limit) return {p, verdict::width_above_limit};
        if (width < 0) fields.justification = justify_mode::justify_left;
        fields.field_width = width < 0 ? -width : width;
    } else {
        fields.field_width = detail::read_number(p);
        if (fields.field_width > directive_limit) return {p, verdict::width_above_limit};
    }

    if (*p == u'.') {
        p++;
        if (*p == u'*') {
            p++;
            const int precision = star();
            if (precision >= 0) {
                fields.precision = precision;
                fields.precision_given = 1;
            }
        } else {
            fields.precision = detail::read_number(p);
            fields.precision_given = 1;
        }
    }

    if (*p == u'h') {
        p++;
        fields.argument_size = size_class::size_short;
        if (*p == u'h') {
            p++;
            fields.argument_size = size_class::size_char;
        }
    } else if (*p == u'l') {
        p++;
        fields.argument_size = size_class::size_long;
        if (*p == u'l') {
            p++;
            fields.argument_size = size_class::size_long_long;
        }
    } else if (*p == u'L') {
        p++;
        fields.argument_size = size_class::size_long_double;
    }

    const verdict judged = detail::complete(fields, *p);
    return {judged == verdict::valid ? p + 1 : p, judged};
}

} // namespace zq::grammar

#endif
