// The directive parser: flags, width, precision, length modifier and
// conversion, with the defaults that depend on the conversion.
#include "format/directive.hpp"

#include <climits>

#include "ctype/ctype_tables.hpp"

namespace zq {

namespace {

constexpr std::int32_t width_limit = 509;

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
bool complete(format_spec &spec, zq_wchar c) {
    const size_class size = spec.argument_size;
    spec.conversion = c;
    if (is_integer_conversion(c)) {
        if (size == size_class::size_long_double) spec.argument_size = size_class::size_long_long;
        if (!spec.precision_given)
            spec.precision = 1;
        else if (spec.justification == justify_mode::justify_zero_fill)
            spec.justification = justify_mode::justify_right;
        return true;
    }
    switch (c) {
    case u'p':
        spec.conversion = u'x';
        spec.argument_size = size_class::size_long;
        spec.alternate_form = 1;
        spec.precision = 8;
        return true;
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (size != size_class::size_none && size != size_class::size_long &&
            size != size_class::size_long_double)
            return false;
        if ((c == u'g' || c == u'G') && spec.precision == 0) spec.precision = 1;
        if (!spec.precision_given) spec.precision = 6;
        return true;
    case u'f':
    case u'F':
        if (size == size_class::size_short || size == size_class::size_long_long) return false;
        if (!spec.precision_given) spec.precision = 6;
        return true;
    case u'c':
        if (size == size_class::size_long) {
            spec.argument_size = size_class::size_wide;
            return true;
        }
        return size == size_class::size_none && !spec.precision_given;
    case u's':
        if (size == size_class::size_long) spec.argument_size = size_class::size_wide;
        return size == size_class::size_none || size == size_class::size_long;
    case u'n':
        if (size == size_class::size_long_double) spec.argument_size = size_class::size_long_long;
        return true;
    default: return false;
    }
}

} // namespace

const zq_wchar *parse_directive(const zq_wchar *p, argument_list &args, format_spec &spec) {
    spec = {justify_mode::justify_right,
            sign_mode::sign_minus_only,
            0,
            0,
            size_class::size_none,
            0,
            0,
            0};
    if (*p == u'%') {
        spec.conversion = u'%';
        return p + 1;
    }

    for (;; p++) {
        if (*p == u'-')
            spec.justification = justify_mode::justify_left;
        else if (*p == u'0') {
            if (spec.justification != justify_mode::justify_left)
                spec.justification = justify_mode::justify_zero_fill;
        } else if (*p == u'+')
            spec.sign_option = sign_mode::sign_plus;
        else if (*p == u' ') {
            if (spec.sign_option != sign_mode::sign_plus) spec.sign_option = sign_mode::sign_space;
        } else if (*p == u'#')
            spec.alternate_form = 1;
        else
            break;
    }

    if (*p == u'*') {
        p++;
        const int width = va_arg(args.list, int);
        // INT_MIN has no magnitude; its width is invalid like any above 509.
        if (width < -width_limit || width > width_limit) return nullptr;
        if (width < 0) spec.justification = justify_mode::justify_left;
        spec.field_width = width < 0 ? -width : width;
    } else {
        spec.field_width = read_number(p);
        if (spec.field_width > width_limit) return nullptr;
    }

    if (*p == u'.') {
        p++;
        if (*p == u'*') {
            p++;
            const int precision = va_arg(args.list, int);
            if (precision >= 0) {
                spec.precision = precision;
                spec.precision_given = 1;
            }
        } else {
            spec.precision = read_number(p);
            spec.precision_given = 1;
        }
    }

    if (*p == u'h') {
        p++;
        spec.argument_size = size_class::size_short;
        if (*p == u'h') {
            p++;
            spec.argument_size = size_class::size_char;
        }
    } else if (*p == u'l') {
        p++;
        spec.argument_size = size_class::size_long;
        if (*p == u'l') {
            p++;
            spec.argument_size = size_class::size_long_long;
        }
    } else if (*p == u'L') {
        p++;
        spec.argument_size = size_class::size_long_double;
    }

    if (!complete(spec, *p)) return nullptr;
    return p + 1;
}

} // namespace zq
