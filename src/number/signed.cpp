// SPDX-License-Identifier: MIT
// The signed conversions: the scanner over the caller's string, then the
// 32-bit range rules.
#include <cerrno>
#include <cstdint>

#include <libwchar.h>

#include "number/scanner.hpp"
#include "number/string_source.hpp"

using namespace zq;

// Base 10 read from the string itself, for the common text: white space, a
// sign and one to nine digits, whose value is in range. It gives what the
// scanner gives; any other text (no digit, ten digits or more) goes to the
// scanner, which reads it from the start again.
static bool short_decimal(const zq_wchar *s, zq_wchar **end, int32_t *value) {
    const zq_wchar *p = s;
    while (classes_of_unit(*p) & class_space) p++;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    const zq_wchar *digits = p;
    uint32_t v = 0;
    for (; p - digits < 10 && static_cast<uint32_t>(*p - '0') < 10; p++) v = v * 10 + (*p - '0');
    if (p == digits || p - digits == 10) return false;
    if (end) *end = const_cast<zq_wchar *>(p);
    *value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
    return true;
}

static int32_t convert(const zq_wchar *s, zq_wchar **end, int32_t base) {
    int32_t quick;
    if (base == 10 && short_decimal(s, end, &quick)) return quick;
    string_source source{s, 0};
    // The string may be longer than 2^31 units: no width, and a count as
    // wide as the string's.
    size_t scanned;
    int32_t negative, overflow;
    const uint32_t v = scan_unsigned<size_t>(base, SIZE_MAX, __wStringRead, &source, &scanned,
                                             &negative, &overflow);
    if (end) *end = const_cast<zq_wchar *>(s + scanned);

    const uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (overflow || v > limit) {
        errno = ERANGE;
        return negative ? INT32_MIN : INT32_MAX;
    }
    // Modulo 2^32: 2147483648 becomes -2147483648.
    return static_cast<int32_t>(negative ? 0u - v : v);
}

int32_t zq_wcstol(const zq_wchar *s, zq_wchar **end, int base) {
    return convert(s, end, base);
}

int32_t zq_wtoi(const zq_wchar *s) {
    return convert(s, nullptr, 10);
}
