// SPDX-License-Identifier: MIT
#include "directive.hpp"

#include <cctype>
#include <climits>

namespace zq_printf {

using zq::justify_mode;
using zq::sign_mode;
using zq::size_class;

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Digits as the parser accumulates them: a value past INT_MAX stays there.
std::int32_t read_number(std::string_view f, size_t &i) {
    std::int32_t value = 0;
    for (; i < f.size() && is_digit(f[i]); i++) {
        const std::int32_t digit = f[i] - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    return value;
}

bool is_integer(char c) {
    return c == 'd' || c == 'i' || c == 'o' || c == 'u' || c == 'x' || c == 'X';
}

// The sizes each conversion takes, and the defaults it fills in.
verdict complete(zq::format_spec &f, char c) {
    const size_class size = f.argument_size;
    const bool none = size == size_class::size_none;
    const bool l = size == size_class::size_long;
    const bool big_l = size == size_class::size_long_double;
    f.conversion = static_cast<zq_wchar>(static_cast<unsigned char>(c));
    if (is_integer(c) || c == 'n') {
        if (big_l) f.argument_size = size_class::size_long_long;
        if (c == 'n') return verdict::valid;
        if (!f.precision_given)
            f.precision = 1;
        else if (f.justification == justify_mode::justify_zero_fill)
            f.justification = justify_mode::justify_right;
        return verdict::valid;
    }
    switch (c) {
    case 'p':
        f.conversion = u'x';
        f.argument_size = size_class::size_pointer;
        f.alternate_form = 1;
        f.precision = 8;
        return verdict::valid;
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        if (!none && !l && !big_l) return verdict::size_not_accepted;
        if ((c == 'g' || c == 'G') && f.precision == 0) f.precision = 1;
        if (!f.precision_given) f.precision = 6;
        return verdict::valid;
    case 'f':
    case 'F':
        if (!none && !l && !big_l && size != size_class::size_char)
            return verdict::size_not_accepted;
        if (!f.precision_given) f.precision = 6;
        return verdict::valid;
    case 'c':
    case 's':
        if (l) {
            f.argument_size = size_class::size_wide;
            return verdict::valid;
        }
        if (!none) return verdict::size_not_accepted;
        return c == 'c' && f.precision_given ? verdict::precision_with_c : verdict::valid;
    default: return verdict::unknown_conversion;
    }
}

const char *size_name(size_class s) {
    switch (s) {
    case size_class::size_char: return "hh";
    case size_class::size_short: return "h";
    case size_class::size_long: return "l";
    case size_class::size_long_long: return "ll";
    case size_class::size_long_double: return "L";
    default: return "";
    }
}

} // namespace

directive read_directive(std::string_view f, size_t start, const std::function<int()> &star) {
    directive d;
    d.start = start;
    zq::format_spec &s = d.fields;
    s = {justify_mode::justify_right,
         sign_mode::sign_minus_only,
         0,
         0,
         size_class::size_none,
         0,
         0,
         0};
    size_t i = start + 1;
    auto at = [&](size_t k) { return k < f.size() ? f[k] : '\0'; };
    auto stop = [&](verdict v) {
        d.judged = v;
        d.end = i;
        return d;
    };
    if (at(i) == '%') {
        d.conversion = '%';
        s.conversion = u'%';
        d.end = i + 1;
        return d;
    }

    for (;; i++) {
        const char c = at(i);
        if (c == '-') {
            s.justification = justify_mode::justify_left;
        } else if (c == '0') {
            if (s.justification != justify_mode::justify_left)
                s.justification = justify_mode::justify_zero_fill;
        } else if (c == '+') {
            s.sign_option = sign_mode::sign_plus;
        } else if (c == ' ') {
            if (s.sign_option != sign_mode::sign_plus) s.sign_option = sign_mode::sign_space;
        } else if (c == '#') {
            s.alternate_form = 1;
        } else {
            break;
        }
    }

    if (at(i) == '*') {
        i++;
        d.width_star = true;
        const int width = star();
        // INT_MIN has no magnitude: above the limit like any large width.
        d.width = width == INT_MIN ? INT_MAX : width < 0 ? -width : width;
        if (d.width > zq::directive_limit) return stop(verdict::width_above_limit);
        if (width < 0) s.justification = justify_mode::justify_left;
    } else {
        d.width = read_number(f, i);
        if (d.width > zq::directive_limit) return stop(verdict::width_above_limit);
    }
    s.field_width = d.width;

    if (at(i) == '.') {
        i++;
        if (at(i) == '*') {
            i++;
            d.precision_star = true;
            const int precision = star();
            if (precision >= 0) {
                s.precision = precision;
                s.precision_given = 1;
            }
        } else {
            s.precision = read_number(f, i);
            s.precision_given = 1;
        }
    }

    if (at(i) == 'h') {
        s.argument_size = at(++i) == 'h' ? (i++, size_class::size_char) : size_class::size_short;
    } else if (at(i) == 'l') {
        s.argument_size =
            at(++i) == 'l' ? (i++, size_class::size_long_long) : size_class::size_long;
    } else if (at(i) == 'L') {
        i++;
        s.argument_size = size_class::size_long_double;
    }
    d.size = s.argument_size;

    d.conversion = at(i);
    d.conversion_at = i;
    if (i < f.size()) {
        i++;
        // The whole of a character beyond ASCII, for the message.
        while (i < f.size() && (static_cast<unsigned char>(f[i]) & 0xC0) == 0x80 &&
               static_cast<unsigned char>(d.conversion) >= 0xC0)
            i++;
    }
    return stop(complete(s, d.conversion));
}

std::string name(const directive &d, std::string_view format) {
    // The parser stops at a width above the limit, and at a size or flag of
    // other printf dialects; the name runs on to the letter that would have
    // been the conversion.
    size_t end = d.end;
    const bool odd = d.judged == verdict::unknown_conversion && d.conversion != 0 &&
                     std::string_view("'$jzt").find(d.conversion) != std::string_view::npos;
    if (d.judged == verdict::width_above_limit || odd) {
        while (end < format.size() && std::string_view("0123456789.*hlLjztq'$").find(format[end]) !=
                                          std::string_view::npos)
            end++;
        if (end < format.size() && std::isalpha(static_cast<unsigned char>(format[end]))) end++;
    }
    return std::string(format.substr(d.start, end - d.start));
}

std::string explain(const directive &d, std::string_view format) {
    const std::string conversion(format.substr(d.conversion_at, d.end - d.conversion_at));
    switch (d.judged) {
    case verdict::valid: return "";
    case verdict::width_above_limit:
        return "the field width " + std::to_string(d.width) + " is above the limit of " +
               std::to_string(zq::directive_limit);
    case verdict::size_not_accepted:
        return std::string("the size ") + size_name(d.size) + " does not go with %" + conversion;
    case verdict::precision_with_c: return "%c takes no precision (%lc does)";
    case verdict::unknown_conversion: break;
    }
    switch (d.conversion) {
    case 0: return "FORMAT ends inside the directive";
    case '%': return "%% takes no flags, width, precision or size";
    case '\\': return "a backslash is no conversion";
    case '\'': return "the ' (grouping) flag is not supported";
    case '$': return "positional arguments (%N$) are not supported";
    case 'j':
    case 'z':
    case 't':
    case 'q': return "'" + conversion + "' is no conversion, nor a size (those are hh h l ll L)";
    default: return "'" + conversion + "' is no conversion";
    }
}

} // namespace zq_printf
