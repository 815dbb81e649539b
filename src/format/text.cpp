#include "format/text.hpp"

#include <cstring>

namespace zq {

narrow_text narrow_string_text(const char *string, const format_spec &spec) {
    if (!string) string = "";
    const auto precision = static_cast<std::size_t>(spec.precision);
    if (spec.alternate_form) {
        std::size_t count = static_cast<unsigned char>(string[0]);
        if (spec.precision_given && count > precision) count = precision;
        return {string + 1, count};
    }
    if (spec.precision_given) {
        const void *end = std::memchr(string, 0, precision);
        return {string, end ? static_cast<std::size_t>(static_cast<const char *>(end) - string)
                            : precision};
    }
    return {string, std::strlen(string)};
}

wide_text wide_string_text(const zq_wchar *string, const format_spec &spec) {
    static constexpr zq_wchar empty[1] = {0};
    if (!string) string = empty;
    const auto precision = static_cast<std::size_t>(spec.precision);
    if (spec.alternate_form) {
        std::size_t length = string[0] & 0xFFu;
        if (spec.precision_given && length > precision) length = precision;
        return {string + 1, length};
    }
    if (spec.precision_given) {
        const zq_wchar *end = zq_wmemchr(string, 0, precision);
        return {string, end ? static_cast<std::size_t>(end - string) : precision};
    }
    return {string, zq_wcslen(string)};
}

std::size_t widen_bytes(zq_wchar *destination, const char *source, std::size_t n) {
    for (std::size_t i = 0; i < n; i++) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (!byte) return i;
        destination[i] = byte;
    }
    return n;
}

int narrow_character(zq_wchar *destination, int value) {
    const auto byte = static_cast<char>(value & 0xFF);
    return zq_mbtowc(destination, &byte, 1);
}

} // namespace zq
