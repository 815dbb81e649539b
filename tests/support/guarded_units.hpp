// SPDX-License-Identifier: MIT
// A destination between guard units, to see exactly which units a call wrote.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <libwchar.h>

namespace zq::test {

class guarded {
  public:
    // A unit no test writes, so any change from it is a store.
    static constexpr zq_wchar fill = 0xBEEF;
    static constexpr std::size_t lead = 8, trail = 8;

    // A destination of `size` units that starts with `initial` (embedded
    // units 0 included) and holds the fill after it; the guards hold the
    // fill too.
    explicit guarded(std::u16string_view initial = {}, std::size_t size = 40)
        : size_(std::max(size, initial.size())), units_(lead + size_ + trail, fill) {
        std::copy(initial.begin(), initial.end(), dst());
    }

    zq_wchar *dst() { return units_.data() + lead; }
    const zq_wchar *dst() const { return units_.data() + lead; }
    std::size_t size() const { return size_; }

    // The first n units of the destination.
    std::u16string head(std::size_t n) const { return std::u16string(dst(), n); }
    // The guards and the destination, for a failure message.
    std::u16string_view whole() const { return units_; }

    // Where, from the start of the destination, the first unit outside its
    // first n stands that no longer holds the fill: in the leading guard
    // (negative), or from destination unit n on, the trailing guard included.
    std::optional<std::ptrdiff_t> written_outside(std::size_t n) const {
        for (std::size_t i = 0; i < units_.size(); i++)
            if ((i < lead || i >= lead + n) && units_[i] != fill)
                return static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(lead);
        return std::nullopt;
    }
    // Whether the leading guard and every unit from destination unit n on
    // still hold the fill.
    bool fill_outside(std::size_t n) const { return !written_outside(n); }

  private:
    std::size_t size_;
    std::u16string units_;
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
