// SPDX-License-Identifier: MIT
// One parsed conversion directive.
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

// The conversion buffer of one formatting call; numeric text ends at its
// 511th unit, the 512th belongs to no text.
inline constexpr int conversion_buffer_units = 512;

using grammar::directive_limit;

} // namespace zq
