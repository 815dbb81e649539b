// SPDX-License-Identifier: MIT
// One parsed conversion directive, and the limits of what one produces.
#pragma once

#include <cstdint>

#include <libwchar/directive.hpp>

namespace zq {

// The record and its enumerations belong to the directive grammar, which the
// C++ header's compile-time checks share.
using grammar::format_spec;
using grammar::justify_mode;
using grammar::sign_mode;
using grammar::size_class;

// 509 bounds what one directive produces: its field width (the parser's
// limit), an integer's precision plus its digits and terminator, a floating
// precision.
using grammar::directive_limit;

// The conversion buffer of one formatting call. Numeric text ends at its
// 511th unit, so 511 units is the longest such text; the 512th belongs to no
// text (the integer converters put a 0 there).
inline constexpr int conversion_buffer_units = 512;
inline constexpr int longest_text_units = conversion_buffer_units - 1;

// The longest integer text, 508 digits and zeros and then a two-unit "0x" or
// a one-unit sign, fits the room.
static_assert((directive_limit - 1) + 2 <= longest_text_units);

} // namespace zq
