// SPDX-License-Identifier: MIT
// Runs zq_swprintf into buffers with guard units on both sides and checks
// every unit against the rules for a given capacity.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <libwchar.h>

#include "guarded_units.hpp"
#include "printable.hpp"

namespace format_check {

using zq::test::guarded;
using zq::test::printable;

// What a buffer of capacity units holds after formatting output: the output
// and a 0 when it fits, else its first capacity - 1 units and a 0 in the last
// place, nothing at all for capacity 0.
inline int expected_area(std::u16string_view output, std::size_t capacity, std::u16string &area) {
    const std::size_t lead = guarded::lead;
    area.assign(lead + capacity + guarded::trail, guarded::fill);
    if (output.size() < capacity) {
        area.replace(lead, output.size(), output);
        area[lead + output.size()] = 0;
        return static_cast<int>(output.size());
    }
    if (capacity) {
        area.replace(lead, capacity - 1, output.substr(0, capacity - 1));
        area[lead + capacity - 1] = 0;
    }
    return -1;
}

template <typename... Args>
testing::AssertionResult formats_at(std::size_t capacity, std::u16string_view output,
                                    const char16_t *format, Args... args) {
    guarded area({}, capacity);
    const int result = zq_swprintf(area.dst(), capacity, format, args...);
    std::u16string want;
    const int want_result = expected_area(output, capacity, want);
    if (result == want_result && area.whole() == want) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "format " << printable(format) << ", capacity " << capacity << ": result " << result
           << " (expected " << want_result << "), area " << printable(area.whole())
           << " (expected " << printable(want) << ")";
}

// The full output is output; checks it at the capacities around its length,
// at 0 and 1, and with a null buffer of capacity 0.
template <typename... Args>
testing::AssertionResult formats(std::u16string_view output, const char16_t *format, Args... args) {
    const std::size_t n = output.size();
    const std::size_t capacities[] = {0, 1, 2, n > 0 ? n - 1 : 0, n, n + 1, n + 2, 600};
    for (const std::size_t capacity : capacities) {
        auto checked = formats_at(capacity, output, format, args...);
        if (!checked) return checked;
    }
    const int null_result = zq_swprintf(nullptr, 0, format, args...);
    if (null_result != -1)
        return testing::AssertionFailure()
               << "format " << printable(format) << " into a null buffer returned " << null_result;
    return testing::AssertionSuccess();
}

} // namespace format_check
