// SPDX-License-Identifier: MIT
// One parsed conversion directive.
#pragma once

#include <cstdint>

#include <libwchar.h>

namespace zq {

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

// The conversion buffer of one formatting call; numeric text ends at its
// 511th unit, the 512th belongs to no text.
inline constexpr int conversion_buffer_units = 512;

// What one directive may produce: its field width, an integer's precision plus
// digits, a floating precision.
inline constexpr std::int32_t directive_limit = 509;

} // namespace zq
