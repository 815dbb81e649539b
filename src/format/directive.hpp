// SPDX-License-Identifier: MIT
// Parsing one conversion directive into a format_spec.
#pragma once

#include <cstdarg>

#include "format/format_spec.hpp"

namespace zq {

// The call's variable arguments, shared by the parser (for '*' values) and the
// driver. Wrapped so that both advance the same list.
struct argument_list {
    va_list list;
};

// Parses the directive whose first unit (just after the opening '%') is at
// position into fields. Returns the position just after the conversion
// character, or null when the directive is invalid. '*' values are taken from
// args in order, also when the directive then proves invalid.
const zq_wchar *parse_directive(const zq_wchar *position, argument_list &args, format_spec &fields);

} // namespace zq
