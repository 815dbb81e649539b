// SPDX-License-Identifier: MIT
// The unsigned scanner: an optionally signed integer in base 2 to 36 (or 0,
// taken from the prefix), read one unit at a time from a character source.
#pragma once

#include <array>
#include <cstdint>

#include <libwchar.h>

#include "ctype/ctype_tables.hpp"
#include "number/string_source.hpp"

namespace zq {

// Single bits, so that sets of states can be tested at once.
enum scan_state : std::uint32_t {
    scan_start = 1,      // skipping leading white space; a sign may come
    scan_sign_done = 2,  // sign handled; a "0" of a base prefix may come
    scan_zero_seen = 4,  // a leading "0" was consumed in base 0 or 16
    scan_need_digit = 8, // at least one digit is required
    scan_in_digits = 16, // at least one digit has been accumulated
    scan_done = 32,      // ended after digits: success
    scan_failed = 64,    // ended without a number
};

// The classes of c as zq_iswspace, zq_iswdigit and zq_iswalpha see them,
// read from their table here rather than through three calls per unit.
inline std::uint16_t classes_of_unit(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return u > 127 ? 0 : __wctype_mapC[u];
}

// zq_iswdigit's class is exactly '0' to '9', which a subtraction finds
// sooner than the table.
inline constexpr bool digits_are_0_to_9 = [] {
    for (unsigned c = 0; c < 128; c++)
        if (((__wctype_mapC[c] & class_digit) != 0) != (c >= '0' && c <= '9')) return false;
    return true;
}();
static_assert(digits_are_0_to_9);

// The value of c as a digit of base, or -1 when it is none.
inline std::int32_t digit_value(std::int32_t c, std::int32_t base) {
    if (static_cast<std::uint32_t>(c - '0') < 10) return c - '0' < base ? c - '0' : -1;
    const std::uint16_t classes = classes_of_unit(c);
    // Letters are valued through the library's own case map (zq_towupper's):
    // the C library's toupper follows the program's locale, where 'i' need
    // not become 'I'.
    if (classes & class_alpha) {
        const auto value =
            static_cast<std::int32_t>(__wupper_mapC[static_cast<std::uint32_t>(c)]) - 55;
        return value < base ? value : -1;
    }
    return -1;
}

// 4294967295 divided by each base, remainder dropped: the largest magnitude
// that can take one more digit without leaving 32 bits.
inline constexpr auto scan_ceilings = [] {
    std::array<std::uint32_t, 37> t{};
    for (std::uint32_t b = 2; b < t.size(); b++) t[b] = 4294967295u / b;
    return t;
}();

// The scan itself, with the width and the count of units in a type of the
// caller's choice: __wcstoul's 32 bits, or a size_t for a string of any
// length. `width` is at least 1. The states follow one another in a fixed
// order, so each has its own piece of code; `state` always names the one
// the scan is in.
template <class Count>
[[gnu::always_inline]] inline std::uint32_t
scan_unsigned(std::int32_t base, Count width, read_unit_fn read_unit, void *source_state,
              Count *scanned, std::int32_t *negative, std::int32_t *overflow) {
    *negative = 0;
    *overflow = 0;
    if (base < 0 || base == 1 || base > 36) {
        *scanned = 0;
        return 0;
    }

    std::int32_t c = read_unit(source_state, 0, source_next);
    Count count = 1;
    std::uint32_t state = scan_start;
    std::uint32_t value = 0;

    auto take = [&] {
        count++;
        c = read_unit(source_state, 0, source_next);
    };

    while (classes_of_unit(c) & class_space) {
        take();
        if (count > width) goto finish;
    }
    if (c == '+') {
        take();
    } else if (c == '-') {
        take();
        *negative = 1;
    }
    state = scan_sign_done;
    if (count > width) goto finish;

    if ((base == 0 || base == 16) && c == '0') {
        take();
        state = scan_zero_seen;
        if (count > width) goto finish;
        if (c == 'x' || c == 'X') {
            take();
            base = 16;
            state = scan_need_digit;
        } else {
            if (base == 0) base = 8;
            state = scan_in_digits;
        }
    } else {
        state = scan_need_digit;
    }
    // Entering the digit states: the base is final now.
    if (base == 0) base = 10;

    {
        const std::uint32_t ceiling = scan_ceilings[static_cast<std::uint32_t>(base)];
        const auto b = static_cast<std::uint32_t>(base);
        while (count <= width) {
            const std::int32_t d = digit_value(c, base);
            if (d < 0) {
                state = state == scan_in_digits ? scan_done : scan_failed;
                break;
            }
            // The two tests together catch exactly the magnitudes above
            // 4294967295; the flag stays set while the digits go on.
            if (value > ceiling) *overflow = 1;
            const std::uint32_t p = value * b;
            const auto digit = static_cast<std::uint32_t>(d);
            if (digit > 4294967295u - p) *overflow = 1;
            value = p + digit;
            take();
            state = scan_in_digits;
        }
    }

finish:
    read_unit(source_state, c, source_unget);
    if (state & (scan_zero_seen | scan_in_digits | scan_done)) {
        *scanned = count - 1;
        return value;
    }
    *scanned = 0;
    return 0;
}

// Returns the magnitude modulo 2^32. *scanned receives the units that make up
// the number (white space and sign included), 0 when there is none;
// *negative whether a '-' was consumed; *overflow whether the magnitude is
// above 4294967295. At most max_width units are consumed, and the last unit
// read is pushed back. Defined here and inlined, so that a caller passing a
// known source has it inlined too.
[[gnu::always_inline]] inline std::uint32_t __wcstoul(std::int32_t base, std::int32_t max_width,
                                                      read_unit_fn read_unit, void *source_state,
                                                      std::int32_t *scanned, std::int32_t *negative,
                                                      std::int32_t *overflow) {
    if (max_width < 1) {
        *negative = 0;
        *overflow = 0;
        *scanned = 0;
        return 0;
    }
    // Unsigned, so that max_width 2147483647 plus the one unit read beyond
    // it still counts.
    std::uint32_t count;
    const std::uint32_t v =
        scan_unsigned<std::uint32_t>(base, static_cast<std::uint32_t>(max_width), read_unit,
                                     source_state, &count, negative, overflow);
    *scanned = static_cast<std::int32_t>(count);
    return v;
}

} // namespace zq
