#include "decimal/power_table.hpp"

namespace zq {
namespace {

// Each entry is made from the entry of its half exponent exactly as __two_exp
// makes it from its recursive call, so each power costs one or two products.
// Exponents are taken in order of magnitude, so the half is always ready.
constexpr void make_entry(power_table &table, int e) {
    decimal_record *entry = &table.entries[e - power_table_min];
    if (decimal_detail::make_direct_power(entry, e)) return;
    decimal_detail::two_exp_from_half(entry, &table.entries[e / 2 - power_table_min], e);
}

constexpr power_table make_power_table() {
    power_table table{};
    make_entry(table, 0);
    for (int magnitude = 1; magnitude <= -power_table_min; magnitude++) {
        if (magnitude <= power_table_max) make_entry(table, magnitude);
        make_entry(table, -magnitude);
    }
    return table;
}

} // namespace

constexpr power_table two_powers = make_power_table();

} // namespace zq
