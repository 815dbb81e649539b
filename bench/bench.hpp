// SPDX-License-Identifier: MIT
// Shared pieces of the benchmark program: fixed-seed data, registration,
// aligned buffers and the limit rows.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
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

// Each repetition runs at least this long; short cases are cheap to repeat,
// the long ones need a few iterations to settle.
inline double min_time(size_t bytes) {
    return bytes >= (size_t{1} << 20) ? 0.03 : 0.002;
}

// The fastest of a case's repetitions, which the summary shows: this kind of
// machine runs for seconds at a time at one of two speeds some 1.7 times
// apart, so the median of a few repetitions lands on either, while the
// fastest of many moves far less from run to run.
inline double fastest(const std::vector<double> &times) {
    return *std::min_element(times.begin(), times.end());
}

// A case is "<workload>/<peer>"; the summary puts the peers of a workload on
// one line and divides zq's time by each one's.  Peers: zq, glibc, icu, fmt, std,
// and a few rows name another zq function on the same data as a peer.
// The workloads in the order they were registered, which the summary keeps
// (the repetitions run in a shuffled order).
std::vector<std::string> &workloads();

// `bytes` is about what one call touches.
template <class F>
benchmark::internal::Benchmark *add(const std::string &family, const std::string &workload,
                                    const char *peer, F f, size_t bytes = 0) {
    std::string row = family + "/" + workload;
    if (std::find(workloads().begin(), workloads().end(), row) == workloads().end())
        workloads().push_back(row);
    const std::string name = row + "/" + peer;
    return benchmark::RegisterBenchmark(name.c_str(), f)
        ->MinTime(min_time(bytes))
        ->ComputeStatistics("min", fastest);
}

// Memory for one operand: `units` units of U at `offset` bytes past the
// start of a 64-byte line, in its own pages.
template <class U>
class buffer {
  public:
    buffer(size_t units, size_t offset) {
        const size_t bytes = (units * sizeof(U) + offset + 128 + 4095) / 4096 * 4096;
        base_ = static_cast<char *>(std::aligned_alloc(4096, bytes));
        p = reinterpret_cast<U *>(base_ + 64 + offset);
    }
    buffer(const buffer &) = delete;
    buffer &operator=(const buffer &) = delete;
    ~buffer() { std::free(base_); }
    U *p;

  private:
    char *base_;
};

// What a plain vector loop does with the same bytes: the ceiling a scan,
// compare, copy or fill of those bytes is held to.
enum class op { read, read2, copy, fill };
struct step {
    op kind;
    size_t bytes;
    size_t offset_a, offset_b; // within a line: the operand, or destination and source
};

// Registers the limit of `steps` (once for equal steps) and names it as the
// limit of the workload.
void add_limit(const std::string &workload, const std::vector<step> &steps);
// The limit's workload for each workload that has one.
const std::map<std::string, std::string> &limits();
// The instruction set the limit rows use: the widest this CPU runs.
const char *limit_vectors();

} // namespace bench
