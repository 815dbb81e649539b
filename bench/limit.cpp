// SPDX-License-Identifier: MIT
// The limit rows: a plain read, copy and fill of the same bytes with the
// widest vectors this CPU runs, four vectors a step, unaligned wherever the
// row's operands are.  Nothing is searched or compared, so no library
// routine over those bytes can beat them by much; the summary divides each
// row's time by its limit's.
#include <cstring>
#include <memory>

#include "bench.hpp"
#include "limit_kernels.hpp"

namespace bench {
namespace {

#if defined(__x86_64__)
kernels chosen() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return avx512_kernels();
    if (__builtin_cpu_supports("avx2")) return avx2_kernels();
    return sse2_kernels();
}
#else
kernels chosen() {
    return over<words>::table("64-bit words");
}
#endif

const kernels &widest() {
    static const kernels k = chosen();
    return k;
}

std::map<std::string, std::string> &limit_map() {
    static std::map<std::string, std::string> m;
    return m;
}

const char *name_of(op kind) {
    switch (kind) {
    case op::read: return "read";
    case op::read2: return "read two";
    case op::copy: return "copy";
    case op::fill: return "fill";
    }
    return "?";
}

} // namespace

void add_limit(const std::string &workload, const std::vector<step> &steps) {
    std::string key;
    size_t total = 0;
    for (const step &s : steps) {
        if (!key.empty()) key += " + ";
        key += name_of(s.kind);
        key += ' ';
        key += std::to_string(s.bytes);
        key += " B @";
        key += std::to_string(s.offset_a);
        if (s.kind == op::read2 || s.kind == op::copy) {
            key += ',';
            key += std::to_string(s.offset_b);
        }
        total += s.bytes;
    }
    auto &m = limit_map();
    bool known = false;
    for (const auto &[row, limit] : m) known = known || limit == key;
    m[workload] = key;
    if (known) return;
    add(
        "limit", key, "vector",
        [steps](benchmark::State &state) {
            std::vector<std::unique_ptr<buffer<char>>> a, b;
            for (const step &s : steps) {
                a.push_back(std::make_unique<buffer<char>>(s.bytes, s.offset_a));
                b.push_back(std::make_unique<buffer<char>>(s.bytes, s.offset_b));
                std::memset(a.back()->p, 'a', s.bytes);
                std::memset(b.back()->p, 'b', s.bytes);
            }
            const kernels &k = widest();
            for (auto _ : state) {
                for (size_t i = 0; i < steps.size(); i++) {
                    char *p = a[i]->p, *q = b[i]->p;
                    benchmark::DoNotOptimize(p);
                    benchmark::DoNotOptimize(q);
                    const size_t n = steps[i].bytes;
                    switch (steps[i].kind) {
                    case op::read: k.read(p, n); break;
                    case op::read2: k.read2(p, q, n); break;
                    case op::copy: k.copy(p, q, n); break;
                    case op::fill: k.fill(p, n); break;
                    }
                }
                benchmark::ClobberMemory();
            }
        },
        total);
}

std::vector<std::string> &workloads() {
    static std::vector<std::string> order;
    return order;
}

const std::map<std::string, std::string> &limits() {
    return limit_map();
}

const char *limit_vectors() {
    return widest().name;
}

} // namespace bench
