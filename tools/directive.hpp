// SPDX-License-Identifier: MIT
// One directive of FORMAT, read as the library's parser reads it, so that the
// tool knows before the call which argument the directive takes, and why the
// library would refuse it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "format/format_spec.hpp"

namespace zq_printf {

enum class verdict {
    valid,
    width_above_limit,  // a field width above zq::directive_limit
    unknown_conversion, // a character that is no conversion, or the format's end
    size_not_accepted,  // a size that does not go with the conversion
    precision_with_c,   // %c without l takes no precision
};

struct directive {
    size_t start = 0;         // the '%' in FORMAT
    size_t end = 0;           // just after the conversion character, or where parsing stopped
    size_t conversion_at = 0; // where the conversion character is, or FORMAT's end
    char conversion = 0;      // 0 when FORMAT ended first
    verdict judged = verdict::valid;
    bool width_star = false;
    bool precision_star = false;
    std::int32_t width = 0; // as read, before the limit; a '*' value's magnitude
    zq::size_class size = zq::size_class::size_none; // the size as written
    zq::format_spec fields{};                        // complete when valid

    // FORMAT from the '%' through the conversion character.
    std::string_view text(std::string_view format) const {
        return format.substr(start, end - start);
    }
};

// Reads the directive whose '%' is at format[start].  star() gives the value
// of each '*' in the parser's order: the width's, then (unless the width
// already made the directive invalid) the precision's.
directive read_directive(std::string_view format, size_t start, const std::function<int()> &star);

// The directive as a message names it.
std::string name(const directive &d, std::string_view format);

// Why the library refuses the directive, for a message.
std::string explain(const directive &d, std::string_view format);

} // namespace zq_printf
