// SPDX-License-Identifier: MIT
// The signed conversions: the scanner over the caller's string, then the
// 32-bit range rules.
#include <cerrno>
#include <cstdint>

#include <libwchar.h>

#include "number/scanner.hpp"
#include "number/string_source.hpp"

using namespace zq;

namespace {

// The signed range rules over a magnitude v, where any v above 4294967295
// stands for one that overflowed: v with its sign, or the end of the range
// that it passes, with errno set to ERANGE.
inline int32_t signed_value(uint64_t v, bool negative) {
    if (v > (negative ? 2147483648u : 2147483647u)) {
        errno = ERANGE;
        return negative ? INT32_MIN : INT32_MAX;
    }
    // Modulo 2^32: 2147483648 becomes -2147483648.
    const auto m = static_cast<uint32_t>(v);
    return static_cast<int32_t>(negative ? 0u - m : m);
}

// The whole conversion through the scanner. Kept out of line, so that the
// short decimal path below saves no registers and sets up no frame.
[[gnu::noinline]] int32_t scan(const zq_wchar *s, zq_wchar **end, int32_t base) {
    string_source source{s, 0};
    // The string may be longer than 2^31 units: no width, and a count as
    // wide as the string's.
    size_t scanned;
    int32_t negative, overflow;
    const uint32_t v = scan_unsigned<size_t>(base, SIZE_MAX, __wStringRead, &source, &scanned,
                                             &negative, &overflow);
    if (end) *end = const_cast<zq_wchar *>(s + scanned);
    return signed_value(overflow ? UINT64_MAX : v, negative != 0);
}

// The value of unit c as a decimal digit, or 10 or more when it is none.
inline uint32_t decimal_digit(zq_wchar c) {
    return static_cast<uint32_t>(c) - '0';
}

// Base 10, read from the string itself as the scanner reads it: white space,
// a sign, then digits. Up to nine digits the value is in range; ten are
// checked against it; eleven or more go to the scanner, which reads the text
// from the start again.
[[gnu::always_inline]] inline int32_t decimal(const zq_wchar *s, zq_wchar **end) {
    const zq_wchar *p = s;
    uint32_t negative = 0;
    if (decimal_digit(*p) >= 10) {
        while (classes_of_unit(*p) & class_space) p++;
        if (*p == '-' || *p == '+') negative = *p++ == '-';
        if (decimal_digit(*p) >= 10) {
            if (end) *end = const_cast<zq_wchar *>(s);
            return 0;
        }
    }
    uint32_t v = decimal_digit(*p);
    int n = 1;
#pragma GCC unroll 8
    for (; n < 9; n++) {
        const uint32_t d = decimal_digit(p[n]);
        if (d >= 10) break;
        v = v * 10 + d;
    }
    if (n == 9) {
        const uint32_t d = decimal_digit(p[9]);
        if (d < 10) {
            if (decimal_digit(p[10]) < 10) return scan(s, end, 10);
            if (end) *end = const_cast<zq_wchar *>(p + 10);
            return signed_value(uint64_t{v} * 10 + d, negative != 0);
        }
    }
    if (end) *end = const_cast<zq_wchar *>(p + n);
    return static_cast<int32_t>(negative ? 0u - v : v);
}

} // namespace

int32_t zq_wcstol(const zq_wchar *s, zq_wchar **end, int base) {
    if (base == 10) return decimal(s, end);
    return scan(s, end, base);
}

int32_t zq_wtoi(const zq_wchar *s) {
    return decimal(s, nullptr);
}
