// SPDX-License-Identifier: MIT
// How the vector versions read a string: written once over a block type V,
// included by each architecture's version files, each compiled for its own
// instruction set. Everything here has internal linkage, so the copies never
// mix.
//
// A block type gives a mask of the lanes that hit in one block, with
// V::mask_bits bits for each byte (one on x86-64, four on aarch64, where a
// narrowing shift makes the mask); a line is as many bytes as one 64-bit
// mask covers (64, or 16 on aarch64), read as one or more aligned blocks.
//
// Strings are read in aligned lines. A line that holds a unit of the string
// (its terminator included) is readable, since it lies in the same page as
// that unit. So a line is read only once the lines before it were seen to
// hold no terminator, and reading on to the end of the line that holds the
// terminator never touches a page the plain loop would not. An unaligned
// read stays within the page (4096 bytes at least) of its first byte unless
// the string was seen to go on into the next page. wmemchr reads a block in
// the same aligned lines, up to the line of its first match or of the last
// unit of its count, and the comparisons read no page past the one that
// holds their first difference, terminator or last unit of the count. Each
// unit is compared whole, in 16-bit lanes, and an odd address, whose units
// straddle the lanes, takes the plain loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "string/versions.hpp"

namespace zq {
namespace {

constexpr size_t page = 4096;

// The bytes of a line and the units in it.
template <class V>
constexpr size_t line = 64 / V::mask_bits;
template <class V>
constexpr size_t line_units = line<V> / 2;
// The mask bits of one unit.
template <class V>
constexpr unsigned unit_bits = 2 * V::mask_bits;

inline uintptr_t address(const void *p) {
    return reinterpret_cast<uintptr_t>(p);
}
inline const char *bytes(const zq_wchar *p) {
    return reinterpret_cast<const char *>(p);
}
inline zq_wchar *units(const char *p) {
    return const_cast<zq_wchar *>(reinterpret_cast<const zq_wchar *>(p));
}
template <class V>
size_t offset(const char *p) {
    return address(p) & (line<V> - 1);
}
template <class V>
const char *line_of(const char *p) {
    return p - offset<V>(p);
}
// A line's mask without its first bytes, those before p.
template <class V>
uint64_t from(uint64_t mask, const char *p) {
    return mask >> offset<V>(p) * V::mask_bits;
}

// (Unsigned, so that the index needs no sign extension.)
template <class V>
size_t first_unit(uint64_t mask) {
    return static_cast<unsigned>(__builtin_ctzll(mask)) / unit_bits<V>;
}
template <class V>
size_t last_unit(uint64_t mask) {
    return static_cast<unsigned>(63 - __builtin_clzll(mask)) / unit_bits<V>;
}
// The first k units of a line, as mask bits: all of them from a line on.
template <class V>
uint64_t first_units(size_t k) {
    return k >= line_units<V> ? ~uint64_t{0} : (uint64_t{1} << unit_bits<V> * k) - 1;
}
inline uint64_t before_first(uint64_t z) {
    return (z & (0 - z)) - 1; // the units before the first one of z
}

// test(v) maps a block to the lanes that hit. any: the hits of the line at
// p folded into one block, for a cheap "none" test; hits: their exact mask.
template <class V, class Load, class Test>
typename V::vec any(const char *p, Load load, Test test) {
    auto v = test(load(p));
    for (size_t i = V::bytes; i < line<V>; i += V::bytes) v = V::either(v, test(load(p + i)));
    return v;
}
template <class V, class Load, class Test>
uint64_t hits(const char *p, Load load, Test test) {
    uint64_t m = 0;
    for (size_t i = 0; i < line<V>; i += V::bytes)
        m |= uint64_t{V::mask(test(load(p + i)))} << i * V::mask_bits;
    return m;
}

template <class V>
auto aligned() {
    return [](const char *p) { return V::load(p); };
}
// Tests hold the unit they look for as a number, not a block: a block in a
// closure that is passed out of line would need a realigned stack frame.
template <class V>
auto equal_to(zq_wint c) {
    return [c](typename V::vec v) { return V::equal(v, V::splat(c)); };
}
// The terminator or the character c.
template <class V>
auto zero_or(zq_wint c) {
    return [c](typename V::vec v) {
        return V::either(V::equal(v, V::zero()), V::equal(v, V::splat(c)));
    };
}

// Whether the line's worth of bytes from p runs into the next page.
template <class V>
bool crosses_page(const char *p) {
    return (address(p) & (page - 1)) > page - line<V>;
}

} // namespace
} // namespace zq
