// SPDX-License-Identifier: MIT
// The records of 2 to the e for every exponent a double can need, as
// __two_exp makes them, built at compile time and kept as limbs of eight
// digits, the form in which they are multiplied.
#pragma once

#include "decimal/engine.hpp"

namespace zq {

inline constexpr int power_table_min = -1074;
inline constexpr int power_table_max = 1023;

struct power_entry {
    std::uint32_t limbs[4]; // as decimal_detail::to_limbs gives them
    std::int16_t exponent;
    std::uint8_t digit_count;
};

struct power_table {
    power_entry entries[power_table_max - power_table_min + 1];
};

extern const power_table two_powers;

// 2 to the e, for e from power_table_min to power_table_max.
inline const power_entry &two_power(int e) {
    return two_powers.entries[e - power_table_min];
}

} // namespace zq
