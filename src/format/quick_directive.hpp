// SPDX-License-Identifier: MIT
// The directives most formats are made of, recognised in a few compares.
#pragma once

#include "format/format_spec.hpp"

namespace zq {

// "%%", and an optional '0' flag, an optional width of one digit 1 to 9, an
// optional 'l' and one of d i u x X s c: "%d", "%s", "%08x", "%5d", "%ls".
// Gives exactly the record the parser gives and returns the position just
// after the conversion character; null for any other directive, which then
// goes to the parser.
constexpr const zq_wchar *quick_directive(const zq_wchar *p, format_spec &fields) {
    if (*p == u'%') {
        fields = {justify_mode::justify_right,
                  sign_mode::sign_minus_only,
                  0,
                  0,
                  size_class::size_none,
                  u'%',
                  0,
                  0};
        return p + 1;
    }
    justify_mode justification = justify_mode::justify_right;
    if (*p == u'0') {
        justification = justify_mode::justify_zero_fill;
        p++;
    }
    std::int32_t width = 0;
    if (*p >= u'1' && *p <= u'9') width = *p++ - u'0';
    size_class size = size_class::size_none;
    if (*p == u'l') {
        size = size_class::size_long;
        p++;
    }
    const zq_wchar conversion = *p;
    std::int32_t precision = 0;
    switch (conversion) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X': precision = 1; break;
    case u's':
    case u'c':
        if (size == size_class::size_long) size = size_class::size_wide;
        break;
    default: return nullptr;
    }
    fields = {justification, sign_mode::sign_minus_only, 0, 0, size, conversion, width, precision};
    return p + 1;
}

} // namespace zq
