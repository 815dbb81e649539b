// The records of 2 to the e for every exponent a double can need, as
// __two_exp makes them, built at compile time.
#pragma once

#include "decimal/decimal.hpp"

namespace zq {

inline constexpr int power_table_min = -1074;
inline constexpr int power_table_max = 1023;

struct power_table {
    decimal_record entries[power_table_max - power_table_min + 1];
};

extern const power_table two_powers;

// The record of 2 to the e, for e from power_table_min to power_table_max.
inline const decimal_record &two_power(int e) {
    return two_powers.entries[e - power_table_min];
}

} // namespace zq
