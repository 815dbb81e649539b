// SPDX-License-Identifier: MIT
// The signed conversions: the scanner over the caller's string, then the
// 32-bit range rules.
#include <cerrno>
#include <cstdint>

#include <libwchar.h>

#include "number/scanner.hpp"
#include "number/string_source.hpp"

using namespace zq;

static int32_t convert(const zq_wchar *s, zq_wchar **end, int32_t base) {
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
