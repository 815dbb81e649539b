// SPDX-License-Identifier: MIT
// The bounded output buffer of one formatting call.
#pragma once

#include <cstddef>
#include <cstdint>

#include <libwchar.h>

namespace zq {

struct string_sink {
    zq_wchar *destination;
    std::uint32_t capacity;
    std::uint32_t written; // never above capacity
};

// Appends the first n units of source, as many as still fit; the rest are
// dropped. Returns the position in destination where the units went, null
// when the output failed.
zq_wchar *__wStringWrite(string_sink &sink, const zq_wchar *source, std::size_t n);

} // namespace zq
