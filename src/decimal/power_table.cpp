// SPDX-License-Identifier: MIT
#include "decimal/power_table.hpp"

namespace zq {
namespace {

constexpr int power_count = power_table_max - power_table_min + 1;

struct power_records {
    decimal_record records[power_count];
};

// Each record is made from the record of its half exponent exactly as
// __two_exp makes it from its recursive call, so each power costs one or two
// products. Exponents are taken in order of magnitude, so the half is ready.
constexpr void make_record(power_records &powers, int e) {
    decimal_record *record = &powers.records[e - power_table_min];
    if (decimal_detail::make_direct_power(record, e)) return;
    decimal_detail::two_exp_from_half(record, &powers.records[e / 2 - power_table_min], e);
}

constexpr power_table make_power_table() {
    power_records powers{};
    make_record(powers, 0);
    for (int magnitude = 1; magnitude <= -power_table_min; magnitude++) {
        if (magnitude <= power_table_max) make_record(powers, magnitude);
        make_record(powers, -magnitude);
    }
    power_table table{};
    for (int i = 0; i < power_count; i++) {
        const decimal_record &record = powers.records[i];
        decimal_detail::to_limbs(&record, table.entries[i].limbs);
        table.entries[i].exponent = record.exponent;
        table.entries[i].digit_count = record.digit_count;
    }
    return table;
}

} // namespace

constexpr power_table two_powers = make_power_table();

} // namespace zq
