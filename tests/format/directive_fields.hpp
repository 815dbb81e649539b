// SPDX-License-Identifier: MIT
// The format_spec of a directive that takes no '*' values, from its text
// after the '%'.
#pragma once

#include <cstdarg>

#include "format/directive.hpp"

inline zq::format_spec fields_of_list(const char16_t *text, ...) {
    va_list ap;
    va_start(ap, text);
    zq::argument_list args;
    va_copy(args.list, ap);
    zq::format_spec fields{};
    const char16_t *end = zq::parse_directive(text, args, fields);
    va_end(args.list);
    va_end(ap);
    if (!end) fields.conversion = 0; // an invalid directive; no test relies on its fields
    return fields;
}

inline zq::format_spec fields_of(const char16_t *text) {
    return fields_of_list(text);
}
