// SPDX-License-Identifier: MIT
// One version of every versioned function over a block type: what each
// architecture's version file instantiates.
#pragma once

#include "string/copy.hpp"
#include "string/scan.hpp"
#include "string/vector/append.hpp"
#include "string/vector/compare.hpp"
#include "string/vector/fill.hpp"
#include "string/vector/scans.hpp"

namespace zq {
namespace {
// The copies with the scans inlined: a short string costs no further call.
template <class V>
using vector_strings = strings_over<scan_wcslen<V>, length_within<scan_wmemchr<V>>, zeros<V>>;
} // namespace
} // namespace zq

// Defines zq::<ns>::wcslen and the rest over the block type V. Each starts
// at a 64-byte boundary, so that the path of a short string is fetched in
// one line and no function's size moves another's start (measured: wcscmp
// of 16 units a quarter faster on x86-64 than from 32 bytes into a line, and
// rows of an unchanged function moving by a tenth as the code before it
// grew).
#define ZQ_DEFINE_VERSION(ns, V)                                                                   \
    [[gnu::aligned(64)]] size_t zq::ns::wcslen(const zq_wchar *s) {                                \
        return scan_wcslen<V>(s);                                                                  \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcscpy(zq_wchar *d, const zq_wchar *s) {                \
        return scan_wcscpy<V>(d, s);                                                               \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcsncpy(zq_wchar *d, const zq_wchar *s, size_t n) {     \
        return scan_wcsncpy<V>(d, s, n);                                                           \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcscat(zq_wchar *d, const zq_wchar *s) {                \
        return vector_strings<V>::wcscat(d, s);                                                    \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcsncat(zq_wchar *d, const zq_wchar *s, size_t n) {     \
        return scan_wcsncat<V>(d, s, n);                                                           \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcschr(const zq_wchar *s, zq_wint c) {                  \
        return scan_wcschr<V>(s, c);                                                               \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wcsrchr(const zq_wchar *s, zq_wint c) {                 \
        return scan_wcsrchr<V>(s, c);                                                              \
    }                                                                                              \
    [[gnu::aligned(64)]] int zq::ns::wcscmp(const zq_wchar *a, const zq_wchar *b) {                \
        return compare<V, true, false>(a, b, SIZE_MAX);                                            \
    }                                                                                              \
    [[gnu::aligned(64)]] int zq::ns::wcsncmp(const zq_wchar *a, const zq_wchar *b, size_t n) {     \
        return compare<V, true, false>(a, b, n);                                                   \
    }                                                                                              \
    [[gnu::aligned(64)]] int zq::ns::wcsicmp(const zq_wchar *a, const zq_wchar *b) {               \
        return compare<V, true, true>(a, b, SIZE_MAX);                                             \
    }                                                                                              \
    [[gnu::aligned(64)]] int zq::ns::wcsnicmp(const zq_wchar *a, const zq_wchar *b, size_t n) {    \
        return compare<V, true, true>(a, b, n);                                                    \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wmemset(zq_wchar *s, zq_wint c, size_t n) {             \
        return fill<V>(s, c, n);                                                                   \
    }                                                                                              \
    [[gnu::aligned(64)]] zq_wchar *zq::ns::wmemchr(const zq_wchar *s, zq_wint c, size_t n) {       \
        return scan_wmemchr<V>(s, c, n);                                                           \
    }                                                                                              \
    [[gnu::aligned(64)]] int zq::ns::wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n) {     \
        return compare<V, false, false>(a, b, n);                                                  \
    }                                                                                              \
    static_assert(true) // so that a use ends in a semicolon
