// SPDX-License-Identifier: MIT
// The vector wcsncat: the lengths found inline where the terminators lie in
// the first bytes, so that a short string needs no stack frame; every other
// path ends in a jump to a part out of line.
#pragma once

#include "string/copy.hpp"
#include "string/scan.hpp"
#include "string/vector/scans.hpp"

namespace zq {
namespace {

// m units of src and a terminator to d, the terminator of dst.
inline zq_wchar *append_units(zq_wchar *dst, zq_wchar *d, const zq_wchar *src, size_t m) {
    copy(d, src, m);
    d[m] = 0;
    return dst;
}

// The copy where the count and the units of src before its terminator both
// go past the head, read on from the aligned line after it; or where the
// head of src does not lie in the page, or the count is 0.
template <class V>
[[gnu::noinline]] zq_wchar *append_after_head(zq_wchar *dst, zq_wchar *d, const zq_wchar *src,
                                              size_t n) {
    const char *p = line_of<V>(bytes(src) + head);
    const zq_wchar *end = match_in_lines<V>(p, 0, n - static_cast<size_t>(p - bytes(src)) / 2);
    return append_units(dst, d, src, end ? static_cast<size_t>(end - src) : n);
}
template <class V>
[[gnu::noinline]] zq_wchar *append_near_edge(zq_wchar *dst, zq_wchar *d, const zq_wchar *src,
                                             size_t n) {
    return append_units(dst, d, src, length_within<scan_wmemchr<V>>(src, n));
}

// The lines of the head of src from its byte i on, as head_match reads them:
// at most the units of the head are copied, in registers.
template <class V, size_t i>
[[gnu::always_inline]] inline zq_wchar *append_from_head(zq_wchar *dst, zq_wchar *d,
                                                         const zq_wchar *src, size_t n) {
    static_assert(head / 2 <= short_units);
    const auto loadu = [](const char *q) { return V::loadu(q); };
    if (uint64_t m = hits<V>(bytes(src) + i, loadu, equal_to<V>(0))) [[likely]] {
        const size_t k = i / 2 + first_unit<V>(m);
        return append_units(dst, d, src, k < n ? k : n);
    }
    if (n <= i / 2 + line_units<V>) return append_units(dst, d, src, n);
    if constexpr (i + line<V> < head)
        return append_from_head<V, i + line<V>>(dst, d, src, n);
    else
        return append_after_head<V>(dst, d, src, n);
}

// At most n units of src and a terminator to d, the terminator of dst.
template <class V>
[[gnu::noinline]] zq_wchar *append_within(zq_wchar *dst, zq_wchar *d, const zq_wchar *src,
                                          size_t n) {
    if (n == 0 || !head_in_page(src)) [[unlikely]]
        return append_near_edge<V>(dst, d, src, n);
    return append_from_head<V, 0>(dst, d, src, n);
}

// The terminator of dst from the aligned line at p on, past the head; or,
// where the head does not lie in the page, from dst on.
template <class V>
[[gnu::noinline]] zq_wchar *append_after(zq_wchar *dst, const char *p, const zq_wchar *src,
                                         size_t n) {
    return append_within<V>(dst, const_cast<zq_wchar *>(next_hit<V>(p, equal_to<V>(0))), src, n);
}
template <class V>
[[gnu::noinline]] zq_wchar *append_to_edge(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return append_within<V>(dst, dst + scan_wcslen<V>(dst), src, n);
}

// The lines of the head of dst from its byte i on, as head_lines reads them
// (whose callees would take the three operands in memory, in a frame).
template <class V, size_t i>
[[gnu::always_inline]] inline zq_wchar *append_in_head(zq_wchar *dst, const zq_wchar *src,
                                                       size_t n) {
    const auto loadu = [](const char *q) { return V::loadu(q); };
    if (uint64_t m = hits<V>(bytes(dst) + i, loadu, equal_to<V>(0)))
        return append_within<V>(dst, dst + i / 2 + first_unit<V>(m), src, n);
    if constexpr (i + line<V> < head)
        return append_in_head<V, i + line<V>>(dst, src, n);
    else
        return append_after<V>(dst, line_of<V>(bytes(dst) + head), src, n);
}

template <class V>
zq_wchar *scan_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (!head_in_page(dst)) [[unlikely]]
        return append_to_edge<V>(dst, src, n);
    return append_in_head<V, 0>(dst, src, n);
}

} // namespace
} // namespace zq
