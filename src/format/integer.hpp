// SPDX-License-Identifier: MIT
// Text of the integer conversions d, i, o, u, x and X.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "format/format_spec.hpp"

namespace zq {

// Builds the text of value (signed under d and i) backwards from buffer_end:
// a 0 goes to buffer_end[-1] and the text ends just before it. Returns the
// text's first unit, or null when precision plus digits and terminator would
// pass directive_limit. At least conversion_buffer_units units below
// buffer_end must be writable.
zq_wchar *long2str(std::uint32_t value, zq_wchar *buffer_end, format_spec fields);
zq_wchar *longlong2str(std::uint64_t value, zq_wchar *buffer_end, format_spec fields);

// The digits of a magnitude without the rest of a directive's text, for
// callers that write them where they will stay.
namespace digits {

// "00" to "99" as units, so that a step stores two digits at once.
inline constexpr auto pairs = [] {
    struct {
        zq_wchar units[200];
    } t{};
    for (int i = 0; i < 100; i++) {
        t.units[2 * i] = static_cast<zq_wchar>(u'0' + i / 10);
        t.units[2 * i + 1] = static_cast<zq_wchar>(u'0' + i % 10);
    }
    return t;
}();

// "00" to "ff" and "00" to "FF" as units: a byte's two digits a step.
inline constexpr auto hex_pairs = [] {
    constexpr char16_t lower[] = u"0123456789abcdef";
    constexpr char16_t upper[] = u"0123456789ABCDEF";
    struct {
        zq_wchar lower[512];
        zq_wchar upper[512];
    } t{};
    for (int i = 0; i < 256; i++) {
        t.lower[2 * i] = lower[i >> 4];
        t.lower[2 * i + 1] = lower[i & 15];
        t.upper[2 * i] = upper[i >> 4];
        t.upper[2 * i + 1] = upper[i & 15];
    }
    return t;
}();

// Powers of ten 10^0 to 10^19.
inline constexpr auto powers_of_ten = [] {
    struct {
        std::uint64_t value[20];
    } t{};
    std::uint64_t p = 1;
    for (auto &v : t.value) {
        v = p;
        p *= 10;
    }
    return t;
}();

// Decimal digits of value, 1 for 0. A value of b bits has
// floor(b * log10(2)) digits or one more; 1233 / 4096 is log10(2) from
// below, close enough for every b up to 64. Setting the lowest bit counts 0
// as 1 and moves no other value across a power of ten, which is even.
template <class Word>
int decimal_count(Word value) {
    value |= 1;
    const auto bits = static_cast<int>(std::bit_width(value));
    const int guess = (bits * 1233) >> 12;
    return guess + (value >= powers_of_ten.value[guess]);
}

// Hexadecimal digits of value, 1 for 0.
template <class Word>
int hex_count(Word value) {
    return (static_cast<int>(std::bit_width(value | 1)) + 3) >> 2;
}

// The decimal digits of value, the last one just before end.
template <class Word>
void put_decimal(zq_wchar *end, Word value) {
    for (; value >= 100; value /= 100) {
        end -= 2;
        std::memcpy(end, pairs.units + 2 * (value % 100), 2 * sizeof(zq_wchar));
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, pairs.units + 2 * value, 2 * sizeof(zq_wchar));
    } else {
        end[-1] = static_cast<zq_wchar>(u'0' + value);
    }
}

// The count hexadecimal digits of value (count is hex_count(value)), the
// last one just before end; upper case when upper is set.
template <class Word>
void put_hex(zq_wchar *end, Word value, int count, bool upper) {
    const zq_wchar *set = upper ? hex_pairs.upper : hex_pairs.lower;
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, set + 2 * (value & 0xFF), 2 * sizeof(zq_wchar));
        value >>= 8;
    }
    // What is left is one digit: the second unit of its pair.
    if (count) end[-1] = set[2 * value + 1];
}

} // namespace digits

} // namespace zq
