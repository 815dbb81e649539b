// SPDX-License-Identifier: MIT
// Text of the character and string conversions c, lc, s and ls.
#pragma once

#include <cstddef>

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

// The text of a narrow "%s" argument (null reads as ""): the B bytes of its
// length prefix with '#', else at most the precision when one is given, else
// its whole length; in the first two cases a 0 among the B bytes ends the
// text. No byte beyond the B bytes is read.
narrow_text narrow_string_text(const char *string, const format_spec &fields);

// The same rules for a string of units.
wide_text wide_string_text(const zq_wchar *string, const format_spec &fields);

// Widens n bytes into units of the same values.
void widen_bytes(zq_wchar *destination, const char *source, std::size_t n);

// "%c": the low 8 bits of value as one unit at destination; returns the
// text's length, 0 for the byte 0.
int narrow_character(zq_wchar *destination, int value);

} // namespace zq
