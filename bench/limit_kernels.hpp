// SPDX-License-Identifier: MIT
// The loops of the limit rows over one vector type, compiled by each file
// that includes this for its own instruction set.  Internal linkage keeps the
// copies apart.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bench {

// Reads, copies and fills a byte range with one vector type. The loops are written once as a
// template; an including file supplies a type with a width and four operations and hands out the
// result as a table of function pointers. Lengths below one vector go to the short loops. Longer
// ones run in groups of vectors, then single ones, then a last vector set back to end exactly at
// n, so the tail needs no byte loop.
struct kernels {
    const char *name;
    void (*read)(const char *p, size_t n);
    void (*read2)(const char *a, const char *b, size_t n);
    void (*copy)(char *d, const char *s, size_t n);
    void (*fill)(char *d, size_t n);
};

// The caller must know that the CPU has the instruction set before it runs a table's loops.
kernels sse2_kernels();
kernels avx2_kernels();
kernels avx512_kernels();

namespace {
// Below one vector the bytes go eight, then one at a time.
uint64_t read_short(const char *p, size_t n) {
    // Each byte is ORed into the result, which leaves no load unused. For n = 13 that is one word
    // and five bytes.
    uint64_t acc = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        acc |= w;
    }
    for (; i < n; i++) acc |= static_cast<unsigned char>(p[i]);
    return acc;
}
void copy_short(char *d, const char *s, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(d + i, s + i, 8);
    for (; i < n; i++) d[i] = s[i];
}
void fill_short(char *d, size_t n) {
    // 'x' then zero is the 16-bit unit 0x0078 in little-endian order, the same bytes that splat
    // repeats.
    for (size_t i = 0; i < n; i++) d[i] = static_cast<char>(i & 1 ? 0 : 'x');
}

// The loops over one vector type: V has load, store, either (or) and splat.
template <class V>
struct over {
    static void read(const char *p, size_t n) {
        constexpr size_t w = V::bytes;
        if (n < w) return benchmark::DoNotOptimize(read_short(p, n));
        // Separate accumulators keep the loads from waiting on one chain of ORs. The loops read
        // the first vector again, which changes nothing in an OR.
        auto a = V::load(p), b = a, c = a, e = a;
        size_t i = 0;
        for (; i + 4 * w <= n; i += 4 * w) {
            a = V::either(a, V::load(p + i));
            b = V::either(b, V::load(p + i + w));
            c = V::either(c, V::load(p + i + 2 * w));
            e = V::either(e, V::load(p + i + 3 * w));
        }
        for (; i + w <= n; i += w) a = V::either(a, V::load(p + i));
        // With w = 32 and n = 100 the loop above stops at 96 and this load covers 68 to 99. It
        // needs n >= w, which the early return ensures.
        a = V::either(a, V::load(p + n - w));
        a = V::either(V::either(a, b), V::either(c, e));
        benchmark::DoNotOptimize(a);
    }
    static void read2(const char *p, const char *q, size_t n) {
        constexpr size_t w = V::bytes;
        if (n < w) return benchmark::DoNotOptimize(read_short(p, n) | read_short(q, n));
        auto a = V::load(p), b = V::load(q), c = a, e = b;
        size_t i = 0;
        // Two vectors from each operand make the same four loads a step as in read.
        for (; i + 2 * w <= n; i += 2 * w) {
            a = V::either(a, V::load(p + i));
            b = V::either(b, V::load(q + i));
            c = V::either(c, V::load(p + i + w));
            e = V::either(e, V::load(q + i + w));
        }
        for (; i + w <= n; i += w) a = V::either(a, V::either(V::load(p + i), V::load(q + i)));
        a = V::either(a, V::either(V::load(p + n - w), V::load(q + n - w)));
        a = V::either(V::either(a, b), V::either(c, e));
        benchmark::DoNotOptimize(a);
    }
    static void copy(char *d, const char *s, size_t n) {
        constexpr size_t w = V::bytes;
        if (n < w) return copy_short(d, s, n);
        // Loaded before any store, so that no write of the loops can change it.
        const auto last = V::load(s + n - w);
        size_t i = 0;
        for (; i + 4 * w <= n; i += 4 * w) {
            const auto a = V::load(s + i), b = V::load(s + i + w);
            const auto c = V::load(s + i + 2 * w), e = V::load(s + i + 3 * w);
            V::store(d + i, a);
            V::store(d + i + w, b);
            V::store(d + i + 2 * w, c);
            V::store(d + i + 3 * w, e);
        }
        for (; i + w <= n; i += w) V::store(d + i, V::load(s + i));
        V::store(d + n - w, last);
    }
    static void fill(char *d, size_t n) {
        constexpr size_t w = V::bytes;
        if (n < w) return fill_short(d, n);
        const auto v = V::splat();
        size_t i = 0;
        for (; i + 4 * w <= n; i += 4 * w) {
            V::store(d + i, v);
            V::store(d + i + w, v);
            V::store(d + i + 2 * w, v);
            V::store(d + i + 3 * w, v);
        }
        for (; i + w <= n; i += w) V::store(d + i, v);
        // An even n puts this store on a pair boundary, so the overlap repeats the same bytes.
        V::store(d + n - w, v);
    }
    static constexpr kernels table(const char *name) { return {name, read, read2, copy, fill}; }
};

// Eight bytes at a time, where no vector type is known.
struct words {
    static constexpr size_t bytes = 8;
    static uint64_t load(const char *p) {
        uint64_t w;
        // memcpy allows p at any offset, where a direct 64-bit read would need alignment.
        std::memcpy(&w, p, 8);
        return w;
    }
    static void store(char *p, uint64_t v) { std::memcpy(p, &v, 8); }
    static uint64_t either(uint64_t a, uint64_t b) { return a | b; }
    static uint64_t splat() { return 0x0078007800780078; }
};

} // namespace
} // namespace bench
