// SPDX-License-Identifier: MIT
// The class table and the case maps of the values 0 to 127.
#pragma once

#include <array>
#include <cstdint>

namespace zq {

// Works out the class bits and case maps of the values 0 to 127 at compile time, so that a query
// is a single array read. make_table runs classes_of, or a case-mapping lambda, over each index to
// fill a table. The arrays have no entry above 127, so callers must test the range before
// indexing.
enum class_bit : std::uint16_t {
    class_alpha = 0x0001,
    class_blank = 0x0002,
    class_cntrl = 0x0004,
    class_digit = 0x0008,
    class_graph = 0x0010,
    class_lower = 0x0020,
    class_print = 0x0040,
    class_punct = 0x0080,
    class_space = 0x0100,
    class_upper = 0x0200,
    class_xdigit = 0x0400,
};

using char_table = std::array<std::uint16_t, 128>;

constexpr std::uint16_t classes_of(unsigned c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool graph = c >= 33 && c <= 126;
    unsigned bits = 0;
    if (upper || lower) bits |= class_alpha;
    if (c == '\t' || c == ' ') bits |= class_blank;
    if (c <= 31 || c == 127) bits |= class_cntrl;
    if (digit) bits |= class_digit;
    if (graph) bits |= class_graph;
    if (lower) bits |= class_lower;
    if (graph || c == ' ') bits |= class_print;
    // Punctuation is what remains of the graphic characters: '_' (95) gets graph, print and punct,
    // 0x00D0.
    if (graph && !upper && !lower && !digit) bits |= class_punct;
    // Tab (9) is blank, control and space at once, 0x0106.
    if ((c >= 9 && c <= 13) || c == ' ') bits |= class_space;
    if (upper) bits |= class_upper;
    if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) bits |= class_xdigit;
    // The highest bit is 0x0400, so the narrowing loses nothing.
    return static_cast<std::uint16_t>(bits);
}

template <typename F>
constexpr char_table make_table(F entry) {
    char_table t{};
    for (unsigned c = 0; c < 128; c++) t[c] = entry(c);
    return t;
}

constexpr char_table __wctype_mapC = make_table(classes_of);

// 'A' (65) becomes 97; a value that is no capital maps to itself.
constexpr char_table __wlower_mapC = make_table(
    [](unsigned c) { return static_cast<std::uint16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); });

constexpr char_table __wupper_mapC = make_table(
    [](unsigned c) { return static_cast<std::uint16_t>(c >= 'a' && c <= 'z' ? c - 32 : c); });

} // namespace zq
