// SPDX-License-Identifier: MIT
// The bounded output buffer of one formatting call.
#pragma once

#include <cstddef>
#include <cstdint>

#include <libwchar.h>

namespace zq {

struct string_sink {
    zq_wchar *destination; // never null: a call without a buffer gives a place of its own
    std::uint32_t capacity;
    std::uint32_t written; // never above capacity
};

// Appends the first n units of source, as many as still fit; the rest are
// dropped. Returns the position in destination where the units went (with
// nothing stored, the position just past the stored units). It cannot fail.
// Inline: the driver calls it for nearly every field.
inline zq_wchar *__wStringWrite(string_sink &sink, const zq_wchar *source, std::size_t n) {
    const std::uint32_t room = sink.capacity - sink.written;
    const auto count = n < room ? static_cast<std::uint32_t>(n) : room;
    zq_wchar *place = sink.destination + sink.written;
    sink.written += count;
    // A short piece, the usual field, is copied here: the same stores as
    // zq_wmemcpy's, without the call.
    if (count <= 16) {
        for (std::uint32_t i = 0; i < count; i++) place[i] = source[i];
        return place;
    }
    return zq_wmemcpy(place, source, count);
}

} // namespace zq
