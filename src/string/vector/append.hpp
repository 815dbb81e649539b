// SPDX-License-Identifier: MIT
// The vector copies bounded by a count, wcsncat and wcsncpy. The units to
// copy are found first: where they lie in the first bytes of the source, in
// registers, and no path needs a stack frame; every other path ends in a
// jump to a part out of line. wcsncat then finds the end of the destination,
// so that its loads, which may wait on a store just made there (the copy of
// the last call, or a terminator the caller put down), are followed by
// little more than the copy.
#pragma once

#include <bit>
#include <concepts>

#include "string/copy.hpp"
#include "string/scan.hpp"
#include "string/vector/fill.hpp"
#include "string/vector/scans.hpp"

namespace zq {
namespace {

// Four units in a general register, as a block type for the head of the
// destination: `equal` marks the first equal unit of the word at bit 15 of
// that unit, exactly, and the units after it not always rightly, which is
// all a search for the first one needs. x - 1 borrows into bit 15 of a unit
// of x where the unit is 0 or above 0x8000, ~x keeps the units below 0x8000;
// a unit after one that borrowed may be marked too. The first unit is the
// low one: x86-64 alone names these blocks.
struct word_blocks {
    using vec = uint64_t;
    static constexpr size_t bytes = 8;
    static constexpr unsigned mask_bits = 8;
    static vec loadu(const void *p) {
        static_assert(std::endian::native == std::endian::little);
        vec x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    }
    static vec zero() { return 0; }
    static vec equal(vec a, vec b) {
        const vec x = a ^ b;
        return (x - 0x0001000100010001) & ~x & 0x8000800080008000;
    }
    static uint64_t mask(vec v) { return v; }
};

// The blocks in which the head of the destination is read: V's own, or the
// narrower ones that V names as `narrow`, where a load that overlaps a store
// still on its way to memory waits less than a load of a whole block.
template <class V>
struct destination_blocks {
    using type = V;
};
template <class V>
    requires requires { typename V::narrow; }
struct destination_blocks<V> {
    using type = typename V::narrow;
};

// m units from src to d, a block's worth of them as one store, not two that
// overlap.
template <class V>
[[gnu::always_inline]] inline void copy_units(zq_wchar *d, const zq_wchar *src, size_t m) {
    if (m == V::bytes / 2)
        V::storeu(d, V::loadu(src));
    else
        copy(d, src, m);
}

// m units of src and a terminator to d, the terminator of dst.
template <class V>
[[gnu::always_inline]] inline zq_wchar *append_units(zq_wchar *dst, zq_wchar *d,
                                                     const zq_wchar *src, size_t m) {
    copy_units<V>(d, src, m);
    d[m] = 0;
    return dst;
}

// The units to copy from src, at most n, where neither its terminator nor
// the count lies in its head: read on from the aligned line after it.
template <class V>
[[gnu::always_inline]] inline size_t units_after_head(const zq_wchar *src, size_t n) {
    const char *p = line_of<V>(bytes(src) + head);
    const zq_wchar *end = match_in_lines<V>(p, 0, n - static_cast<size_t>(p - bytes(src)) / 2);
    return end ? static_cast<size_t>(end - src) : n;
}

// The whole wcsncat: where the count is 0 or the head of src does not lie
// in its page; or, reading on from the aligned line after the head, where
// neither the terminator of src nor the count lies in it.
template <class V>
[[gnu::noinline]] zq_wchar *append_long(zq_wchar *dst, const zq_wchar *src, size_t n) {
    const size_t m = length_within<scan_wmemchr<V>>(src, n);
    return append_units<V>(dst, dst + scan_wcslen<V>(dst), src, m);
}
template <class V>
[[gnu::noinline]] zq_wchar *append_after_head(zq_wchar *dst, const zq_wchar *src, size_t n) {
    const size_t m = units_after_head<V>(src, n);
    return append_units<V>(dst, dst + scan_wcslen<V>(dst), src, m);
}

// The m units to copy, m within the head: where the end of dst lies past its
// head, from the aligned line at p on; where its head does not lie in the
// page, from dst on.
template <class V>
[[gnu::noinline]] zq_wchar *append_after(zq_wchar *dst, const char *p, const zq_wchar *src,
                                         size_t m) {
    const zq_wchar *end = next_hit<V>(p, equal_to<V>(0));
    return append_units<V>(dst, const_cast<zq_wchar *>(end), src, m);
}
template <class V>
[[gnu::noinline]] zq_wchar *append_to_edge(zq_wchar *dst, const zq_wchar *src, size_t m) {
    return append_units<V>(dst, dst + scan_wcslen<V>(dst), src, m);
}

// The terminator of dst in the blocks of its head from byte i on, each
// tested on its own, or null.
template <class V, size_t i>
[[gnu::always_inline]] inline zq_wchar *end_in_head(zq_wchar *dst) {
    using B = typename destination_blocks<V>::type;
    const char *p = bytes(dst) + i;
    if (uint64_t z = B::mask(B::equal(B::loadu(p), B::zero()))) return units(p) + first_unit<B>(z);
    if constexpr (i + B::bytes < head)
        return end_in_head<V, i + B::bytes>(dst);
    else
        return nullptr;
}

// The units that wcsncat copies from src, at most n, from the lines of its
// head from byte i on, as head_match reads them; `past_head` where neither
// its terminator nor the count lies in the head.
constexpr size_t past_head = SIZE_MAX;
template <class V, size_t i>
[[gnu::always_inline]] inline size_t units_in_head(const zq_wchar *src, size_t n) {
    static_assert(head / 2 <= short_units, "a copy from the head is made in registers");
    const auto loadu = [](const char *q) { return V::loadu(q); };
    if (uint64_t z = hits<V>(bytes(src) + i, loadu, equal_to<V>(0))) [[likely]] {
        const size_t k = i / 2 + first_unit<V>(z);
        return k < n ? k : n;
    }
    if (n <= i / 2 + line_units<V>) return n;
    if constexpr (i + line<V> < head)
        return units_in_head<V, i + line<V>>(src, n);
    else
        return past_head;
}

// wcsncpy: the m units, then the padding up to n, out of line and reached
// by a jump.
template <class V>
[[gnu::noinline]] zq_wchar *padded(zq_wchar *dst, size_t m, size_t n) {
    zeros<V>(dst + m, n - m);
    return dst;
}
template <class V>
[[gnu::always_inline]] inline zq_wchar *copy_padded(zq_wchar *dst, const zq_wchar *src, size_t m,
                                                    size_t n) {
    copy_units<V>(dst, src, m);
    return m < n ? padded<V>(dst, m, n) : dst;
}
// The whole wcsncpy where the count is 0 or the head of src does not lie in
// its page, or from the aligned line after the head on.
template <class V>
[[gnu::noinline]] zq_wchar *copy_long(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return copy_padded<V>(dst, src, length_within<scan_wmemchr<V>>(src, n), n);
}
template <class V>
[[gnu::noinline]] zq_wchar *copy_after_head(zq_wchar *dst, const zq_wchar *src, size_t n) {
    return copy_padded<V>(dst, src, units_after_head<V>(src, n), n);
}

template <class V>
zq_wchar *scan_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n == 0 || !head_in_page(src)) [[unlikely]]
        return copy_long<V>(dst, src, n);
    const size_t m = units_in_head<V, 0>(src, n);
    if (m == past_head) [[unlikely]]
        return copy_after_head<V>(dst, src, n);
    return copy_padded<V>(dst, src, m, n);
}

template <class V>
zq_wchar *scan_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n) {
    if (n == 0 || !head_in_page(src)) [[unlikely]]
        return append_long<V>(dst, src, n);
    const size_t m = units_in_head<V, 0>(src, n);
    if (m == past_head) [[unlikely]]
        return append_after_head<V>(dst, src, n);
    if (!head_in_page(dst)) [[unlikely]]
        return append_to_edge<V>(dst, src, m);
    // (The callees would take the operands in memory, in a frame.)
    zq_wchar *d = end_in_head<V, 0>(dst);
    if (!d) return append_after<V>(dst, line_of<V>(bytes(dst) + head), src, m);
    return append_units<V>(dst, d, src, m);
}

} // namespace
} // namespace zq
