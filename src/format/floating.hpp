// SPDX-License-Identifier: MIT
// The e, E, f, F, g and G conversions.
#pragma once

#include "format/format_spec.hpp"

namespace zq {

// Lays out the text of value for fields so that its last unit is buffer_end[-2]
// (the conversion buffer's 511th unit) and returns its first unit, or null
// when the directive must be treated as invalid (precision above 509, text
// longer than 511 units). At least 512 units below buffer_end are writable.
zq_wchar *format_floating(double value, zq_wchar *buffer_end, format_spec fields);

namespace floating_detail {

// The two ways to the text, for a precision of at most 509. The short path
// takes directives that need at most 17 of the engine's digits and gives the
// engine's text; it returns null for the rest (it declines).
zq_wchar *format_short(double value, zq_wchar *buffer_end, const format_spec &fields);
// The engine's 32-digit record, rounded and laid out: every directive.
zq_wchar *format_by_engine(double value, zq_wchar *buffer_end, const format_spec &fields);

} // namespace floating_detail

} // namespace zq
