// SPDX-License-Identifier: MIT
#include "utf8.hpp"

#include <cstdio>

namespace zq_printf {

namespace {

// The character of the well-formed sequence at s[i], or -1.
long decode_one(std::string_view s, size_t &i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        i++;
        return lead;
    }
    size_t length;
    std::uint32_t c, least;
    // Bytes 0x80 to 0xBF can't lead, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // upward would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07u, least = 0x10000;
    } else {
        return -1;
    }
    // Callers keep i below s.size(), so the subtraction can't wrap. Each failure leaves i where it
    // was, and the caller decides how far to skip.
    if (s.size() - i < length) return -1;
    for (size_t k = 1; k < length; k++) {
        const auto trail = static_cast<unsigned char>(s[i + k]);
        if ((trail & 0xC0) != 0x80) return -1;
        c = c << 6 | (trail & 0x3Fu);
    }
    // The lead byte alone doesn't rule out overlong forms: E0 80 80 decodes to 0, below its least
    // of 0x800, and is refused here.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    i += length;
    return static_cast<long>(c);
}

} // namespace

// A bad byte costs one U+FFFD and decoding resumes at the very next byte, so the truncated
// sequence E2 82 gives two of them.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const long c = decode_one(s, i);
        if (c < 0) {
            out += replacement;
            i++;
        } else {
            out += static_cast<char32_t>(c);
        }
    }
    return out;
}

// Nothing is checked here: a surrogate would come out as three bytes, so callers replace lone ones
// first.
void append_utf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string to_units(std::u32string_view s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600, whose top bits 0x3D give D83D and low ten bits 0x200 give
            // DE00.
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
        const long c = decode_one(s, i);
        if (c >= 0x80) {
            out.append(s.substr(start, i - start));
            continue;
        }
        const auto b = static_cast<unsigned char>(s[start]);
        // ASCII has already moved i by one and a failed decode hasn't moved it; setting it from
        // start covers both.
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

void utf8_output::put(std::u16string_view units) {
    for (char16_t u : units) put(u);
}

// Decoded text never holds a surrogate, so a waiting high half can't be completed here and becomes
// U+FFFD before the first character. Empty input leaves it waiting.
void utf8_output::put_bytes(std::string_view bytes) {
    for (char32_t c : decode_utf8(bytes)) {
        if (high_ != 0) {
            high_ = 0;
            append_utf8(bytes_, replacement);
        }
        append_utf8(bytes_, c);
    }
    if (bytes_.size() >= 65536) flush();
}

void utf8_output::put(char16_t u) {
    if (high_ != 0) {
        const char16_t high = high_;
        // Cleared first, because a unit that doesn't complete the pair is then handled afresh
        // below and may itself be a new high half.
        high_ = 0;
        if (u >= 0xDC00 && u <= 0xDFFF) {
            // D83D then DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            append_utf8(bytes_, 0x10000 + ((high - 0xD800u) << 10) + (u - 0xDC00u));
            return;
        }
        append_utf8(bytes_, replacement);
    }
    if (u >= 0xD800 && u <= 0xDBFF)
        high_ = u;
    else if (u >= 0xDC00 && u <= 0xDFFF)
        append_utf8(bytes_, replacement);
    else
        append_utf8(bytes_, u);
    // The result can be dropped because the stream's error flag stays set, so a later flush still
    // returns false.
    if (bytes_.size() >= 65536) flush();
}

bool utf8_output::flush() {
    if (!bytes_.empty()) std::fwrite(bytes_.data(), 1, bytes_.size(), stdout);
    bytes_.clear();
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

bool utf8_output::finish() {
    if (high_ != 0) append_utf8(bytes_, replacement);
    high_ = 0;
    return flush();
}

} // namespace zq_printf
