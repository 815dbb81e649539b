// SPDX-License-Identifier: MIT
// The character source over a 0-terminated string, and the protocol every
// source of the scanner follows.
#pragma once

#include <cstdint>

#include <libwchar.h>

namespace zq {

// The third argument of every call of a character source.
enum source_action : std::int32_t {
    source_next = 0,      // the next unit; 65535 at the end
    source_unget = 1,     // push back the unit last read, which is returned
    source_query_end = 2, // 1 while the source stands at its end, else 0
};

// A character source: (state, unit to push back, action) -> unit or flag.
using read_unit_fn = std::int32_t (*)(void *source_state, std::int32_t unit, std::int32_t action);

// The end marker of a source. A string may hold the same unit; at_end tells
// the two apart.
inline constexpr std::int32_t source_end = 0xFFFF;

struct string_source {
    const zq_wchar *position; // the next unit to be read
    std::uint32_t at_end;     // 1 while a read has met the terminator
};

// Defined here so that a caller passing it to the scanner can have it inlined.
inline std::int32_t __wStringRead(void *source_state, std::int32_t unit, std::int32_t action) {
    auto *source = static_cast<string_source *>(source_state);
    switch (action) {
    case source_next: {
        const zq_wchar c = *source->position;
        if (c == 0) {
            // The read that meets the terminator does not advance.
            source->at_end = 1;
            return source_end;
        }
        source->position++;
        return c;
    }
    case source_unget:
        if (source->at_end)
            source->at_end = 0;
        else
            source->position--;
        return unit;
    case source_query_end: return static_cast<std::int32_t>(source->at_end);
    default: return 0;
    }
}

} // namespace zq
