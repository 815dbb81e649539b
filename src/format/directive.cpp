// SPDX-License-Identifier: MIT
// The directive parser: flags, width, precision, length modifier and
// conversion, with the defaults that depend on the conversion.
#include "format/directive.hpp"

#include <climits>

#include "ctype/ctype_tables.hpp"

namespace zq {

namespace {

// Accumulates decimal digits; a value that passes INT_MAX stays at INT_MAX.
std::int32_t read_number(const zq_wchar *&p) {
    std::int32_t value = 0;
    // zq_iswdigit's class, from its table rather than through a call.
    for (; *p < 128 && (__wctype_mapC[*p] & class_digit); p++) {
        const std::int32_t digit = *p - u'0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

bool is_integer_conversion(zq_wchar c) {
    return c == u'd' || c == u'i' || c == u'o' || c == u'u' || c == u'x' || c == u'X';
}

// Checks the conversion character against the size and fills in the
// conversion's defaults. False for a combination that is not accepted.
bool complete(format_spec &fields, zq_wchar c) {
    const size_class size = fields.argument_size;
    fields.conversion = c;
    if (is_integer_conversion(c)) {
        if (size == size_class::size_long_double) fields.argument_size = size_class::size_long_long;
        if (!fields.precision_given)
            fields.precision = 1;
        else if (fields.justification == justify_mode::justify_zero_fill)
            fields.justification = justify_mode::justify_right;
        return true;
    }
    switch (c) {
    case u'p':
        fields.conversion = u'x';
        fields.argument_size = size_class::size_pointer;
        fields.alternate_form = 1;
        fields.precision = 8;
        return true;
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (size != size_class::size_none && size != size_class::size_long &&
            size != size_class::size_long_double)
            return false;
        if ((c == u'g' || c == u'G') && fields.precision == 0) fields.precision = 1;
        if (!fields.precision_given) fields.precision = 6;
        return true;
    case u'f':
    case u'F':
        if (size == size_class::size_short || size == size_class::size_long_long) return false;
        if (!fields.precision_given) fields.precision = 6;
        return true;
    case u'c':
        if (size == size_class::size_long) {
            fields.argument_size = size_class::size_wide;
            return true;
        }
        return size == size_class::size_none && !fields.precision_given;
    case u's':
        if (size == size_class::size_long) fields.argument_size = size_class::size_wide;
        return size == size_class::size_none || size == size_class::size_long;
    case u'n':
        if (size == size_class::size_long_double) fields.argument_size = size_class::size_long_long;
        return true;
    default: return false;
    }
}

} // namespace

const zq_wchar *parse_directive(const zq_wchar *p, argument_list &args, format_spec &fields) {
    fields = {justify_mode::justify_right,
              sign_mode::sign_minus_only,
              0,
              0,
              size_class::size_none,
              0,
              0,
              0};
    if (*p == u'%') {
        fields.conversion = u'%';
        return p + 1;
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
            if (fields.sign_option != sign_mode::sign_plus)
                fields.sign_option = sign_mode::sign_space;
        } else if (*p == u'#')
            fields.alternate_form = 1;
        else
            break;
    }

    if (*p == u'*') {
        p++;
        const int width = va_arg(args.list, int);
        // INT_MIN has no magnitude; its width is invalid like any above 509.
        if (width < -directive_limit || width > directive_limit) return nullptr;
        if (width < 0) fields.justification = justify_mode::justify_left;
        fields.field_width = width < 0 ? -width : width;
    } else {
        fields.field_width = read_number(p);
        if (fields.field_width > directive_limit) return nullptr;
    }

    if (*p == u'.') {
        p++;
        if (*p == u'*') {
            p++;
            const int precision = va_arg(args.list, int);
            if (precision >= 0) {
                fields.precision = precision;
                fields.precision_given = 1;
            }
        } else {
            fields.precision = read_number(p);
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

    if (!complete(fields, *p)) return nullptr;
    return p + 1;
}

} // namespace zq
