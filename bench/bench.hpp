// SPDX-License-Identifier: MIT
// Shared pieces of the benchmark programs: fixed-seed data and registration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Fixed-seed generator, so every run and every peer sees the same data.
struct rng {
    uint64_t state;
    explicit rng(uint64_t seed) : state(seed) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

// A case is "<family>/<workload>/<peer>"; the summary groups the peers of a
// workload and divides each one's time by zq's.  Peers: zq, glibc, icu, std.
template <class F>
void add(const std::string &family, const std::string &workload, const char *peer, F f) {
    std::string name = family + "/" + workload + "/" + peer;
    benchmark::RegisterBenchmark(name.c_str(), f);
}

} // namespace bench
