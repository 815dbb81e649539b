// SPDX-License-Identifier: MIT
#include "arguments.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "characters.hpp"

namespace zq_printf {

namespace {

// Intermediate result shared by the integer readers: sign and magnitude stay apart, so the full
// unsigned 64-bit range fits before a caller applies its own limits.
struct magnitude_reading {
    reading status = reading::ok;
    bool negative = false;
    std::uint64_t magnitude = 0;
};

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns 99 for a non-digit, which is above every base used here, so one comparison with the base
// rejects it.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

bool is_quote(std::string_view s) {
    return !s.empty() && (s[0] == '\'' || s[0] == '"');
}

// The character after the quote; its bytes as they are when they are not UTF-8.
magnitude_reading read_constant(std::string_view s) {
    magnitude_reading r;
    if (s.size() < 2) {
        r.status = reading::invalid;
        return r;
    }
    // At least one byte follows the quote here, so there is a first character to read.
    const std::u32string characters = decode_utf8(s.substr(1));
    // A replacement character can come from bad bytes or be really present in the text; only the
    // spelled-out EF BF BD counts as the character itself. A lone byte E9 therefore gives 233.
    if (characters[0] == replacement && s.substr(1, 3) != "\xEF\xBF\xBD")
        r.magnitude = static_cast<unsigned char>(s[1]);
    else
        r.magnitude = characters[0];
    if (characters.size() > 1) r.status = reading::extra_text;
    return r;
}

magnitude_reading read_magnitude(std::string_view s) {
    if (is_quote(s)) return read_constant(s);
    magnitude_reading r;
    size_t i = 0;
    while (i < s.size() && is_space(s[i])) i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
    unsigned base = 10;
    // "0x" needs a hex digit after it; without one the 0 is the number.
    if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        digit_value(s[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (i < s.size() && s[i] == '0') {
        // The leading 0 is not skipped, so it counts as a digit: "0" alone is valid, while "08"
        // stops at the 8 and is invalid with value 0.
        base = 8;
    }
    const size_t digits = i;
    bool range = false;
    for (; i < s.size() && static_cast<unsigned>(digit_value(s[i])) < base; i++) {
        const auto d = static_cast<std::uint64_t>(digit_value(s[i]));
        // Tests before multiplying, since unsigned arithmetic would wrap silently. The loop still
        // runs on, to find any trailing text.
        if (r.magnitude > (UINT64_MAX - d) / base) range = true;
        r.magnitude = r.magnitude * base + d;
    }
    // Trailing text keeps the number read so far: "12abc" is invalid with magnitude 12.
    if (i == digits || i < s.size())
        r.status = reading::invalid;
    else if (range)
        r.status = reading::out_of_range;
    if (i == digits) r.negative = false, r.magnitude = 0;
    if (range) r.magnitude = UINT64_MAX;
    return r;
}

} // namespace

integer_reading read_signed(std::string_view s, std::int64_t least, std::int64_t most) {
    integer_reading r;
    if (s.empty()) return r;
    const magnitude_reading m = read_magnitude(s);
    r.status = m.status;
    // Adding 1 before negating avoids overflow when least is INT64_MIN. For least -128 this gives
    // 127 + 1 = 128.
    const auto above = m.negative ? static_cast<std::uint64_t>(-(least + 1)) + 1
                                  : static_cast<std::uint64_t>(most);
    if (m.magnitude > above) {
        r.status = reading::out_of_range;
        r.value = m.negative ? least : most;
    } else {
        r.value = m.negative ? static_cast<std::int64_t>(0 - m.magnitude)
                             : static_cast<std::int64_t>(m.magnitude);
    }
    r.bits = static_cast<std::uint64_t>(r.value);
    return r;
}

integer_reading read_unsigned(std::string_view s, std::uint64_t most) {
    integer_reading r;
    if (s.empty()) return r;
    const magnitude_reading m = read_magnitude(s);
    r.status = m.status;
    if (m.magnitude > most) {
        r.status = reading::out_of_range;
        r.bits = most;
    } else {
        // Negative input wraps modulo most + 1, which needs most to be all one bits. With most
        // 255, -1 gives (255 - 1 + 1) & 255 = 255, and -0 gives 256 & 255 = 0.
        r.bits = m.negative ? (most - m.magnitude + 1) & most : m.magnitude;
    }
    r.value = static_cast<std::int64_t>(r.bits);
    return r;
}

floating_reading read_floating(std::string_view s) {
    floating_reading r;
    if (s.empty()) return r;
    if (is_quote(s)) {
        const magnitude_reading m = read_constant(s);
        r.status = m.status;
        r.value = static_cast<double>(m.magnitude);
        return r;
    }
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string text(s);
    char *end;
    // strtod never clears errno, so an old ERANGE would otherwise be mistaken for a new one.
    errno = 0;
    r.value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != 0)
        r.status = reading::invalid;
    else if (errno == ERANGE && std::isinf(r.value))
        r.status = reading::out_of_range;
    return r;
}

} // namespace zq_printf
