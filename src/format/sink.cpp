// SPDX-License-Identifier: MIT
#include "format/sink.hpp"

namespace zq {

zq_wchar *__wStringWrite(string_sink &sink, const zq_wchar *source, std::size_t n) {
    const std::uint32_t room = sink.capacity - sink.written;
    const auto count = n < room ? static_cast<std::uint32_t>(n) : room;
    zq_wchar *place = sink.destination + sink.written;
    // A full sink copies nothing; its destination may be null (capacity 0),
    // which must not reach the copy.
    if (count == 0) return place;
    sink.written += count;
    // A short piece, the usual field, is copied here: the same stores as
    // zq_wmemcpy's, without two calls.
    if (count <= 16) {
        for (std::uint32_t i = 0; i < count; i++) place[i] = source[i];
        return place;
    }
    return zq_wmemcpy(place, source, count);
}

} // namespace zq
