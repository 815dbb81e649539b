// SPDX-License-Identifier: MIT
#include "format/text.hpp"

#include <cstdint>
#include <cstring>

#include "string/scan.hpp"

namespace zq {

wide_text wide_string_text(const zq_wchar *string, const format_spec &fields) {
    static constexpr zq_wchar empty[1] = {0};
    if (!string) string = empty;
    const auto precision = static_cast<std::size_t>(fields.precision);
    if (fields.alternate_form) {
        std::size_t length = string[0] & 0xFFu;
        if (fields.precision_given && length > precision) length = precision;
        return {string + 1, length};
    }
    // A precision bounds the units read, not the string: it may end long
    // before them, right before memory that cannot be read.
    if (fields.precision_given) return {string, wcsnlen(string, precision)};
    return {string, wcslen(string)};
}

namespace {

// A vector conversion widens element by element, so byte order plays no
// part; the compiler picks the instructions each target has.
using bytes16 = std::uint8_t __attribute__((vector_size(16)));
using units16 = std::uint16_t __attribute__((vector_size(32)));
using bytes8 = std::uint8_t __attribute__((vector_size(8)));
using units8 = std::uint16_t __attribute__((vector_size(16)));
using bytes4 = std::uint8_t __attribute__((vector_size(4)));
using units4 = std::uint16_t __attribute__((vector_size(8)));

void widen16(zq_wchar *destination, const char *source) {
    bytes16 b;
    std::memcpy(&b, source, sizeof b);
    const units16 u = __builtin_convertvector(b, units16);
    std::memcpy(destination, &u, sizeof u);
}

void widen8(zq_wchar *destination, const char *source) {
    bytes8 b;
    std::memcpy(&b, source, sizeof b);
    const units8 u = __builtin_convertvector(b, units8);
    std::memcpy(destination, &u, sizeof u);
}

void widen4(zq_wchar *destination, const char *source) {
    bytes4 b;
    std::memcpy(&b, source, sizeof b);
    const units4 u = __builtin_convertvector(b, units4);
    std::memcpy(destination, &u, sizeof u);
}

} // namespace

void widen_bytes(zq_wchar *destination, const char *source, std::size_t n) {
    std::size_t i = 0;
    for (; n - i >= 16; i += 16) widen16(destination + i, source + i);
    if (n - i >= 8) {
        widen8(destination + i, source + i);
        i += 8;
    }
    if (n - i >= 4) {
        widen4(destination + i, source + i);
        i += 4;
    }
    for (; i < n; i++) destination[i] = static_cast<unsigned char>(source[i]);
}

int narrow_character(zq_wchar *destination, int value) {
    const auto byte = static_cast<char>(value & 0xFF);
    return zq_mbtowc(destination, &byte, 1);
}

} // namespace zq
