// SPDX-License-Identifier: MIT
#include "characters.hpp"

#include <cstdio>

#include <libwchar.hpp>

namespace zq_printf {

namespace {

bool is_high(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool is_low(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += zq::next_character(s, i);
    return out;
}

void append_utf8(std::string &out, char32_t c) {
    out += zq::to_utf8(to_units(std::u32string_view(&c, 1)));
}

// Surrogate values in s are below 0x10000 and pass through unchanged.
std::u16string to_units(std::u32string_view s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // At most 20 bits remain after this, ten for each half. U+1F600 leaves 0xF600, whose
            // upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        const char32_t c = zq::next_character(s, i);
        // A U+FFFD really present in s decodes to the same value as an ill-formed byte, so its own
        // three bytes tell the two apart.
        const bool ill_formed = c == replacement && s.substr(start, 3) != "\xEF\xBF\xBD";
        if (c >= 0x80 && !ill_formed) {
            out.append(s.substr(start, i - start));
            continue;
        }
        // One byte at a time: an ASCII character, or a byte that is not UTF-8.
        const auto b = static_cast<unsigned char>(s[start]);
        // Going back to the second byte gives each byte of an ill-formed run its own escape: E2 82
        // before a letter shows as \xe2\x82.
        i = start + 1;
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            out += escaped;
        }
    }
    return out + "\"";
}

void utf8_output::append(std::u16string_view units) {
    const size_t at = bytes_.size();
    // The call without a buffer only measures; the next one writes after the bytes already held.
    bytes_.resize(at + zq::to_utf8(units, nullptr, 0));
    zq::to_utf8(units, bytes_.data() + at, bytes_.size() - at);
}

void utf8_output::put(std::u16string_view units) {
    // An empty piece must leave a waiting high surrogate alone, and units[0] below needs a unit to
    // read.
    if (units.empty()) return;
    if (high_ != 0) {
        if (is_low(units[0])) {
            const char16_t pair[2] = {high_, units[0]};
            append(std::u16string_view(pair, 2));
            units.remove_prefix(1);
        } else {
            append(u"\xFFFD");
        }
        high_ = 0;
    }
    if (!units.empty() && is_high(units.back())) {
        high_ = units.back();
        units.remove_suffix(1);
    }
    append(units);
    // The result is dropped here, but stdout keeps its error mark, which the flush in finish()
    // tests again.
    if (bytes_.size() >= 65536) flush();
}

void utf8_output::put_bytes(std::string_view bytes) {
    // printer::pass() hands over empty text between adjacent directives; returning here keeps a
    // high surrogate waiting across them.
    if (bytes.empty()) return;
    if (high_ != 0) append(u"\xFFFD");
    high_ = 0;
    append(zq::from_utf8(bytes));
    if (bytes_.size() >= 65536) flush();
}

bool utf8_output::flush() {
    if (!bytes_.empty()) std::fwrite(bytes_.data(), 1, bytes_.size(), stdout);
    bytes_.clear();
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

bool utf8_output::finish() {
    if (high_ != 0) append(u"\xFFFD");
    high_ = 0;
    return flush();
}

} // namespace zq_printf
