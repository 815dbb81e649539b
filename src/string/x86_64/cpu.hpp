// SPDX-License-Identifier: MIT
// The x86-64 CPU probe: which version level the CPU and the system run.
#pragma once

namespace zq::x86 {

struct cpuid_registers {
    unsigned a, b, c, d;
};

// The level that a CPU's answers give: 2 where the CPU has AVX2 and the
// system saves the YMM registers, else 1 (SSE2). cpu.cpuid(leaf) answers
// CPUID for a leaf (subleaf 0) and cpu.xgetbv() XGETBV for register 0, which
// is asked only once CPUID reports OSXSAVE: without it the instruction
// faults. The only place that reads either, so a test can feed it answers.
template <class Cpu>
int level_of(const Cpu &cpu) {
    if (cpu.cpuid(0).a < 7) return 1;
    const unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((cpu.cpuid(1).c & (osxsave | avx)) != (osxsave | avx)) return 1;
    const unsigned xmm_and_ymm = 6;
    if ((cpu.xgetbv() & xmm_and_ymm) != xmm_and_ymm) return 1;
    const unsigned avx2 = 1u << 5;
    return cpu.cpuid(7).b & avx2 ? 2 : 1;
}

// This CPU.
struct this_cpu {
    cpuid_registers cpuid(unsigned leaf) const {
        cpuid_registers r;
        __asm__("cpuid" : "=a"(r.a), "=b"(r.b), "=c"(r.c), "=d"(r.d) : "a"(leaf), "c"(0));
        return r;
    }
    unsigned xgetbv() const {
        unsigned low, high;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return low;
    }
};

} // namespace zq::x86
