// SPDX-License-Identifier: MIT
// Characters in and out of zq-printf: arguments and FORMAT come as UTF-8
// bytes, the library speaks 16-bit units, stdout gets UTF-8.  The codec is
// libwchar.hpp's; this is what the tool builds on it.
#pragma once

#include <string>
#include <string_view>

namespace zq_printf {

inline constexpr char32_t replacement = 0xFFFD;

// The characters of s; each maximal ill-formed subpart becomes U+FFFD.
std::u32string decode_utf8(std::string_view s);

void append_utf8(std::string &out, char32_t c);

// Characters as 16-bit units, those above U+FFFF as surrogate pairs.
std::u16string to_units(std::u32string_view s);

// Text as it stands in a message: in double quotes, with controls, quotes,
// backslashes and bytes that are not UTF-8 shown as escapes.
std::string quote(std::string_view s);

// 16-bit units and UTF-8 bytes to stdout as UTF-8.  A high surrogate waits for
// the next unit, which may come from the next directive, so that a pair split
// between two pieces of output still makes one character; a lone half prints
// as U+FFFD.
class utf8_output {
  public:
    void put(std::u16string_view units);
    void put_bytes(std::string_view bytes);
    // Writes what is buffered; false after a write error.
    bool flush();
    // Ends the output: a high surrogate still waiting is alone after all.
    bool finish();

  private:
    void append(std::u16string_view units);

    std::string bytes_;
    char16_t high_ = 0;
};

} // namespace zq_printf
