// SPDX-License-Identifier: MIT
// Runs zq_swprintf into buffers with guard units on both sides and checks
// every unit against the rules for a given capacity.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <libwchar.h>

namespace format_check {

constexpr char16_t guard = 0xBEEF;
constexpr std::size_t guard_units = 8;

// Printable form of units for failure messages.
inline std::string show(std::u16string_view units) {
    std::string text;
    for (const char16_t u : units) {
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            text += static_cast<char>(u);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(u));
            text += escape;
        }
    }
    return text;
}

// What a buffer of capacity units holds after formatting output: the output
// and a 0 when it fits, else its first capacity - 1 units and a 0 in the last
// place, nothing at all for capacity 0.
inline int expected_area(std::u16string_view output, std::size_t capacity, std::u16string &area) {
    area.assign(capacity + 2 * guard_units, guard);
    if (output.size() < capacity) {
        area.replace(guard_units, output.size(), output);
        area[guard_units + output.size()] = 0;
        return static_cast<int>(output.size());
    }
    if (capacity) {
        area.replace(guard_units, capacity - 1, output.substr(0, capacity - 1));
        area[guard_units + capacity - 1] = 0;
    }
    return -1;
}

template <typename... Args>
testing::AssertionResult formats_at(std::size_t capacity, std::u16string_view output,
                                    const char16_t *format, Args... args) {
    std::u16string area(capacity + 2 * guard_units, guard);
    const int result = zq_swprintf(area.data() + guard_units, capacity, format, args...);
    std::u16string want;
    const int want_result = expected_area(output, capacity, want);
    if (result == want_result && area == want) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "format \"" << show(format) << "\", capacity " << capacity << ": result " << result
           << " (expected " << want_result << "), area [" << show(area) << "] (expected ["
           << show(want) << "])";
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
               << "format \"" << show(format) << "\" into a null buffer returned " << null_result;
    return testing::AssertionSuccess();
}

} // namespace format_check
