// SPDX-License-Identifier: MIT
// A destination between guard units, to see exactly which units a call wrote.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <libwchar.h>

namespace zq::test {

class guarded {
  public:
    // A unit no test writes, so any change from it is a store.
    static constexpr zq_wchar fill = 0xA5A5;
    static constexpr std::size_t lead = 8, size = 40, trail = 8;

    // The destination starts with `initial` (embedded units 0 included) and
    // holds the fill after it; the guards hold the fill too.
    explicit guarded(std::u16string_view initial = {}) {
        units_.fill(fill);
        std::copy(initial.begin(), initial.end(), dst());
    }

    zq_wchar *dst() { return units_.data() + lead; }

    // The first n units of the destination.
    std::u16string head(std::size_t n) const { return std::u16string(units_.data() + lead, n); }

    // Whether the leading guard and every unit from destination unit n on,
    // the trailing guard included, still hold the fill.
    bool fill_outside(std::size_t n) const {
        const auto begin = units_.begin(), end = units_.end();
        const auto is_fill = [](zq_wchar u) { return u == fill; };
        return std::all_of(begin, begin + lead, is_fill) &&
               std::all_of(begin + static_cast<std::ptrdiff_t>(lead + n), end, is_fill);
    }

  private:
    std::array<zq_wchar, lead + size + trail> units_;
};

// 2^32 + low: a function that cut its count to 32 bits would see only `low`.
// Where size_t has 32 bits, 2^31 + low: a function that took the count as
// signed would see a negative one.
constexpr std::size_t wide_count(std::size_t low) {
    if constexpr (SIZE_MAX > 0xFFFFFFFFu)
        return std::size_t{0xFFFFFFFFu} + 1 + low;
    else
        return std::size_t{0x80000000u} + low;
}

} // namespace zq::test
