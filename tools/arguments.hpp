// SPDX-License-Identifier: MIT
// Numbers in arguments, read as printf(1) reads them.
#pragma once

#include <cstdint>
#include <string_view>

namespace zq_printf {

enum class reading {
    ok,
    invalid,      // not a number, or text after it; the value is what was read
    out_of_range, // the value is clamped to the range
    extra_text,   // characters after a character constant, which are ignored
};

// An integer: optional blanks and sign, then decimal, 0x hex or 0 octal
// digits; or a quote and a character whose value it is.  The value lies in
// [least, most]; a negative value for an unsigned type (least 0) counts down
// from most + 1, as strtoumax does.  An empty argument is 0.
struct integer_reading {
    reading status = reading::ok;
    std::int64_t value = 0; // for a signed range
    std::uint64_t bits = 0; // the value as the unsigned type holds it
};
integer_reading read_signed(std::string_view s, std::int64_t least, std::int64_t most);
integer_reading read_unsigned(std::string_view s, std::uint64_t most);

// A floating value as strtod reads it in the C locale ('.' is the point, inf,
// nan and hexadecimal forms included), or a character constant.
struct floating_reading {
    reading status = reading::ok;
    double value = 0;
};
floating_reading read_floating(std::string_view s);

} // namespace zq_printf
