// SPDX-License-Identifier: MIT
#include "escapes.hpp"

#include <cstdint>

#include "characters.hpp"

namespace zq_printf {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// 0 means no simple escape, which is unambiguous because none of them stands for a NUL byte; \0
// goes through the octal branch.
char simple_escape(char c) {
    switch (c) {
    case '\\': return '\\';
    case '"': return '"';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'e': return '\x1B';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
    }
}

} // namespace

escape_result expand_escape(std::string_view s, size_t pos, escape_context context,
                            std::string &out) {
    escape_result r;
    size_t i = pos + 1;
    // A backslash that ends the text stands for itself.
    if (i == s.size()) {
        out += '\\';
        r.next = i;
        return r;
    }
    const char c = s[i++];
    if (const char e = simple_escape(c)) {
        out += e;
    } else if (c == 'c') {
        r.stop = true;
    } else if (is_octal(c)) {
        // In a %b argument the 0 of \0NNN does not count among the digits.
        unsigned value = static_cast<unsigned>(c - '0');
        // The digits still allowed after the first: \101 is 1*64 + 0*8 + 1 = 65, an A. In a %b
        // argument \0101 gives the same byte, while in FORMAT it is \010 followed by the character
        // 1.
        size_t most = context == escape_context::argument && c == '0' ? 3 : 2;
        for (; most > 0 && i < s.size() && is_octal(s[i]); most--)
            value = value * 8 + static_cast<unsigned>(s[i++] - '0');
        out += static_cast<char>(value & 0xFF); // one byte, as printf(1) keeps
    } else if (c == 'x') {
        unsigned value = 0;
        size_t digits = 0;
        for (; digits < 2 && i < s.size() && hex_value(s[i]) >= 0; digits++)
            value = value * 16 + static_cast<unsigned>(hex_value(s[i++]));
        // next stays on the backslash, so printer::string_conversion() can print it as text and go
        // on with the character after it.
        if (digits == 0) {
            r.error = "missing hexadecimal digits after \\x";
            r.next = pos;
            return r;
        }
        out += static_cast<char>(value);
    } else if (c == 'u' || c == 'U') {
        const size_t digits = c == 'u' ? 4 : 8;
        std::uint32_t value = 0;
        for (size_t k = 0; k < digits; k++, i++) {
            if (i == s.size() || hex_value(s[i]) < 0) {
                r.error = c == 'u' ? "missing hexadecimal digits after \\u (it takes four)"
                                   : "missing hexadecimal digits after \\U (it takes eight)";
                r.next = pos;
                return r;
            }
            // Eight digits fill exactly the 32 bits of value, so it cannot overflow before the
            // range test below.
            value = value * 16 + static_cast<std::uint32_t>(hex_value(s[i]));
        }
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            r.error = "\\u or \\U names no character (a surrogate, or above U+10FFFF)";
            r.next = pos;
            return r;
        }
        append_utf8(out, value);
    } else {
        // Not an escape: both characters print, as in printf(1).
        out += '\\';
        // Of a character beyond ASCII, c is only the first byte; the caller copies the others
        // next, and they join up in out.
        out += c;
    }
    r.next = i;
    return r;
}

} // namespace zq_printf
