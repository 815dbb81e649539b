// SPDX-License-Identifier: MIT
#include "directive.hpp"

#include <cctype>
#include <climits>

namespace zq_printf {

using zq::size_class;

namespace {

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
    // The parser reads 16-bit units up to a 0.  Every unit it takes before the
    // conversion is ASCII, so FORMAT's bytes widened one for one stop it where
    // the characters they spell would, and a unit's index is its byte's.  A
    // '%' after the opening one is the last unit any directive reads.
    const size_t percent = f.find('%', start + 1);
    const size_t last = percent == std::string_view::npos ? f.size() : percent + 1;
    std::u16string units;
    for (size_t k = start + 1; k < last; k++) units += static_cast<unsigned char>(f[k]);
    const zq_wchar *const first = units.c_str();

    directive d;
    d.start = start;
    // The first '*' is the width's exactly when a value above the limit ends
    // the directive there.
    {
        zq::format_spec probe;
        int asked = 0;
        const auto r = zq::grammar::parse_directive(
            first,
            [&] {
                asked++;
                return zq::directive_limit + 1;
            },
            probe);
        d.width_star = asked > 0 && r.judged == verdict::width_above_limit;
    }

    int asked = 0;
    int width_value = 0;
    const zq::grammar::parse_result r = zq::grammar::parse_directive(
        first,
        [&] {
            const int value = star();
            if (asked++ == 0) width_value = value;
            return value;
        },
        d.fields);
    d.judged = r.judged;
    d.precision_star = asked > (d.width_star ? 1 : 0);
    const size_t stopped = start + 1 + static_cast<size_t>(r.end - first);

    if (r.judged == verdict::width_above_limit) {
        // INT_MIN has no magnitude: above the limit like any large width.
        d.width = !d.width_star               ? d.fields.field_width
                  : width_value == INT_MIN ? INT_MAX
                  : width_value < 0        ? -width_value
                                           : width_value;
        d.end = stopped;
        return d;
    }
    d.width = d.fields.field_width;
    d.conversion_at = r.judged == verdict::valid ? stopped - 1 : stopped;
    size_t i = d.conversion_at;
    if (i < f.size()) {
        d.conversion = f[i++];
        // The whole of a character beyond ASCII, for the message.
        while (i < f.size() && (static_cast<unsigned char>(f[i]) & 0xC0) == 0x80 &&
               static_cast<unsigned char>(d.conversion) >= 0xC0)
            i++;
    }
    d.end = i;
    return d;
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
        return std::string("the size ") + size_name(d.fields.argument_size) + " does not go with %" + conversion;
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
