// SPDX-License-Identifier: MIT
// One directive of FORMAT, read by the library's own parser, so that the tool
// knows before the call which argument the directive takes, and why the
// library would refuse it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <libwchar/directive.hpp>

#include "format/format_spec.hpp"

namespace zq_printf {

using verdict = zq::grammar::verdict;

struct directive {
    size_t start = 0;         // the '%' in FORMAT
    size_t end = 0;           // just after the conversion character, or where parsing stopped
    size_t conversion_at = 0; // where the conversion character is, or FORMAT's end
    char conversion = 0;      // its first byte; 0 when FORMAT ended first or the width was refused
    verdict judged = verdict::valid;
    bool width_star = false;     // the first '*' value is the width's
    bool precision_star = false; // a '*' value was taken for the precision
    std::int32_t width = 0;      // as read, before the limit; a '*' value's magnitude
    zq::format_spec fields{};    // as the parser left them: complete when valid; the size as
                                 // written when the size was refused

    // FORMAT from the '%' through the conversion character.
    std::string_view text(std::string_view format) const {
        return format.substr(start, end - start);
    }
};

// Reads the directive whose '%' is at format[start].  star() gives the value
// of each '*' as the parser asks for it: the width's, then (unless the width
// already made the directive invalid) the precision's.
directive read_directive(std::string_view format, size_t start, const std::function<int()> &star);

// The directive as a message names it.
std::string name(const directive &d, std::string_view format);

// Why the library refuses the directive, for a message.
std::string explain(const directive &d, std::string_view format);

} // namespace zq_printf
