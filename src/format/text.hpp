// SPDX-License-Identifier: MIT
// Text of the character and string conversions c, lc, s and ls.
#pragma once

#include <cstddef>
#include <cstring>

#include "format/format_spec.hpp"

namespace zq {

// The bytes of a narrow "%s" argument: where they begin and how many (B).
struct narrow_text {
    const char *bytes;
    std::size_t length;
};

// The units of a wide "%ls" argument, read where they stand.
struct wide_text {
    const zq_wchar *units;
    std::size_t length;
};

// The text of a narrow "%s" argument (null reads as ""): with '#' the count
// in its first byte, cut to the precision when one is given; else at most
// the precision when one is given; else its whole length. In the first two
// cases a 0 among the counted bytes ends the text, and no byte beyond them is
// read.
// Inline, so that the driver's constant record for "%s" folds it to strlen.
inline narrow_text narrow_string_text(const char *string, const format_spec &fields) {
    if (!string) string = "";
    const auto precision = static_cast<std::size_t>(fields.precision);
    const char *bytes = string;
    std::size_t count;
    if (fields.alternate_form) {
        bytes = string + 1;
        count = static_cast<unsigned char>(string[0]);
        if (fields.precision_given && count > precision) count = precision;
    } else if (fields.precision_given) {
        count = precision;
    } else {
        return {string, std::strlen(string)};
    }
    // A 0 among the counted bytes ends the text.
    const void *zero = std::memchr(bytes, 0, count);
    if (zero) count = static_cast<std::size_t>(static_cast<const char *>(zero) - bytes);
    return {bytes, count};
}

// The text of a wide "%ls" argument (null reads as the empty string): with
// '#' the count in the low 8 bits of its first unit, cut to the precision
// when one is given, and those units as they stand, a 0 among them included;
// else up to its first 0 among at most the precision's units when one is
// given, reading no unit beyond them; else its whole length.
wide_text wide_string_text(const zq_wchar *string, const format_spec &fields);

// Widens n bytes into units of the same values, sixteen at a step, then
// eight and four.
void widen_bytes(zq_wchar *destination, const char *source, std::size_t n);

// "%c": the low 8 bits of value as one unit at destination; returns the
// text's length, 0 for the byte 0.
int narrow_character(zq_wchar *destination, int value);

} // namespace zq
