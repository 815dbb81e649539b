// SPDX-License-Identifier: MIT
#include "format/text.hpp"

#include <cstring>

#include "string/scan.hpp"

namespace zq {

narrow_text narrow_string_text(const char *string, const format_spec &fields) {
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

void widen_bytes(zq_wchar *destination, const char *source, std::size_t n) {
    for (std::size_t i = 0; i < n; i++) destination[i] = static_cast<unsigned char>(source[i]);
}

int narrow_character(zq_wchar *destination, int value) {
    const auto byte = static_cast<char>(value & 0xFF);
    return zq_mbtowc(destination, &byte, 1);
}

} // namespace zq
