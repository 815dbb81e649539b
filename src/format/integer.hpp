// SPDX-License-Identifier: MIT
// Text of the integer conversions d, i, o, u, x and X.
#pragma once

#include <cstdint>

#include "format/format_spec.hpp"

namespace zq {

// Builds the text of value (signed under d and i) backwards from buffer_end:
// a 0 goes to buffer_end[-1] and the text ends just before it. Returns the
// text's first unit, or null when precision plus digits would pass 509. At
// least 512 units below buffer_end must be writable.
zq_wchar *long2str(std::uint32_t value, zq_wchar *buffer_end, format_spec fields);
zq_wchar *longlong2str(std::uint64_t value, zq_wchar *buffer_end, format_spec fields);

} // namespace zq
