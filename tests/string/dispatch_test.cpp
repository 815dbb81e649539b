// SPDX-License-Identifier: MIT
// Which version the exports run: on x86-64 with ifuncs, the CPU probe fed
// with made-up answers, the probe of this CPU against the compiler's own
// check, and every export's resolver against the registry's entry for the
// best version; elsewhere, the version that the build chose.
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "string/versions.hpp"

#if ZQ_IFUNC
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "string/x86_64/cpu.hpp"

#define ZQ_RESOLVER(ns, fn) extern "C" decltype(&zq_##fn) resolve_zq_##fn();
ZQ_VERSIONED(ZQ_RESOLVER, )
#undef ZQ_RESOLVER
#endif

namespace {

// The entry of the registry named `name`, or null.
const zq::version *named(const char *name) {
    for (const zq::version &v : zq::versions)
        if (!std::strcmp(v.name, name)) return &v;
    return nullptr;
}

#if ZQ_IFUNC

// A CPU that gives made-up answers, and notes whether XGETBV was asked.
struct made_up_cpu {
    unsigned max_leaf, leaf1_ecx, leaf7_ebx, xcr0;
    mutable bool xgetbv_asked = false;
    zq::x86::cpuid_registers cpuid(unsigned leaf) const {
        if (leaf > max_leaf) return {0, 0, 0, 0}; // what a real CPU answers is no better
        if (leaf == 0) return {max_leaf, 0, 0, 0};
        if (leaf == 1) return {0, 0, leaf1_ecx, 0};
        if (leaf == 7) return {0, leaf7_ebx, 0, 0};
        return {0, 0, 0, 0};
    }
    unsigned xgetbv() const {
        xgetbv_asked = true;
        return xcr0;
    }
};

constexpr unsigned osxsave = 1u << 27, avx = 1u << 28, avx2 = 1u << 5;
constexpr unsigned x87 = 1, xmm = 2, ymm = 4;

TEST(CpuProbe, MadeUpAnswersGiveTheirLevel) {
    struct row {
        const char *what;
        made_up_cpu cpu;
        int level;
        bool xgetbv_allowed;
    };
    const row rows[] = {
        {"SSE2 only, no leaf 7", {1, 0, 0, 0}, 1, false},
        {"leaf 7 absent, AVX2 bits elsewhere", {6, osxsave | avx, avx2, x87 | xmm | ymm}, 1, true},
        {"AVX2 without OSXSAVE", {7, avx, avx2, x87 | xmm | ymm}, 1, false},
        {"AVX2 without AVX", {7, osxsave, avx2, x87 | xmm | ymm}, 1, false},
        {"OSXSAVE without the YMM state", {7, osxsave | avx, avx2, x87 | xmm}, 1, true},
        {"the YMM state without the XMM state", {7, osxsave | avx, avx2, x87 | ymm}, 1, true},
        {"AVX without AVX2", {7, osxsave | avx, 0, x87 | xmm | ymm}, 1, true},
        {"AVX2 beside its neighbour bits", {7, osxsave | avx, ~avx2, ~0u}, 1, true},
        {"AVX2 with the system's support", {7, osxsave | avx, avx2, x87 | xmm | ymm}, 2, true},
        {"AVX2 alone in leaf 7", {7, osxsave | avx, avx2, xmm | ymm}, 2, true},
        {"a later leaf count", {13, osxsave | avx | 1, avx2 | 8, 0xE7}, 2, true},
    };
    for (const row &r : rows) {
        EXPECT_EQ(zq::x86::level_of(r.cpu), r.level) << r.what;
        if (!r.xgetbv_allowed) {
            EXPECT_FALSE(r.cpu.xgetbv_asked) << r.what << ": XGETBV faults without OSXSAVE";
        }
    }
}

bool under_valgrind() {
#ifdef RUNNING_ON_VALGRIND
    return RUNNING_ON_VALGRIND;
#else
    return false;
#endif
}

// The level this CPU and system run, found without the library's probe: the
// compiler's runtime check (which reads the OS's XSAVE state too), and, where
// the kernel lists the CPU's flags, its list, which leaves out what the
// system does not save.
int independent_level() {
    __builtin_cpu_init();
    const bool compiler = __builtin_cpu_supports("avx2");
    std::ifstream info("/proc/cpuinfo");
    std::string text;
    for (std::string l; std::getline(info, l);)
        if (l.rfind("flags", 0) == 0) {
            text = l + " ";
            break;
        }
    if (!text.empty()) {
        EXPECT_EQ(compiler, text.find(" avx2 ") != std::string::npos);
    }
    return compiler ? 2 : 1;
}

TEST(CpuProbe, ThisCpuAgreesWithAnIndependentCheck) {
    EXPECT_EQ(zq::x86::level_of(zq::x86::this_cpu{}), independent_level());
    EXPECT_EQ(zq::vector_level(), under_valgrind() ? 0 : independent_level());
}

// The best version this process runs, by the independent check, is the one
// every export resolves to, and runs() admits exactly the versions up to it.
TEST(Dispatch, ExportsResolveToTheBestVersionThisCpuRuns) {
    const char *best_names[] = {"portable", "sse2", "avx2"};
    const int level = under_valgrind() ? 0 : independent_level();
    const zq::version *best = named(best_names[level]);
    ASSERT_NE(best, nullptr) << best_names[level];
    EXPECT_TRUE(zq::runs(zq::feature::none));
    EXPECT_EQ(zq::runs(zq::feature::sse2), level >= 1);
    EXPECT_EQ(zq::runs(zq::feature::avx2), level >= 2);
#define ZQ_RESOLVES(ns, fn) EXPECT_EQ(resolve_zq_##fn(), best->fn) << #fn << " is not " << best->name;
    ZQ_VERSIONED(ZQ_RESOLVES, )
#undef ZQ_RESOLVES
}

#else

// Chosen at compile time: the first version of the registry, which the
// architecture guarantees, is the one the exports call.
TEST(Dispatch, TheBuildChoosesTheBestVersionTheArchitectureGuarantees) {
#if ZQ_VECTOR && defined(__x86_64__)
    const char *expected = "sse2";
#elif ZQ_VECTOR && defined(__aarch64__)
    const char *expected = "neon";
#else
    const char *expected = "portable";
#endif
    const zq::version *best = named(expected);
    ASSERT_NE(best, nullptr) << expected;
    EXPECT_EQ(best, &zq::versions[0]);
#define ZQ_CHOSEN(ns, fn) EXPECT_EQ(zq::choose<&zq::version::fn>(), best->fn) << #fn;
    ZQ_VERSIONED(ZQ_CHOSEN, )
#undef ZQ_CHOSEN
}

#endif

} // namespace
