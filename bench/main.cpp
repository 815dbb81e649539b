// SPDX-License-Identifier: MIT
// Runs every registered case and ends with one table: for each workload,
// zq's time and zq's time divided by each peer's and by the limit's (below
// 1.00 zq is faster).  With --benchmark_repetitions each case's fastest
// repetition is used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench.hpp"

namespace {

// The columns of the table: the peers, then the limit, then the exact
// comparison beside the case-insensitive one.
const char *const peers[] = {"glibc", "icu", "fmt", "std"};
const char *const exact[] = {"wcscmp", "wcsncmp"};

class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        const Run *chosen = nullptr;
        for (const Run &run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                chosen = &run;
            else if (!chosen && run.run_type == Run::RT_Iteration)
                chosen = &run;
        }
        if (!chosen) return;
        const std::string &name = chosen->run_name.function_name;
        auto cut = name.rfind('/');
        if (cut == std::string::npos) return;
        std::string workload = name.substr(0, cut);
        times_[workload][name.substr(cut + 1)] = ns(*chosen);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios: zq time / peer time, the fastest repetitions (below 1.00: zq "
                    "is faster); limit: %s\n",
                    bench::limit_vectors());
        std::printf("%-30s %10s %10s %7s %7s %7s %7s %7s %7s\n", "workload", "zq ns", "glibc ns",
                    "glibc", "icu", "fmt", "std", "limit", "exact");
        const auto &limits = bench::limits();
        for (const std::string &workload : bench::workloads()) {
            if (workload.rfind("limit/", 0) == 0 || !times_.count(workload)) continue;
            auto &t = times_[workload];
            auto zq = t.find("zq");
            if (zq == t.end()) { // the versions of one function: each one's time
                std::printf("%-30s", workload.c_str());
                for (const auto &[peer, time] : t) std::printf("  %s %.1f", peer.c_str(), time);
                std::printf("\n");
                continue;
            }
            const double z = zq->second;
            std::printf("%-30s %10.1f", workload.c_str(), z);
            auto g = t.find("glibc");
            if (g == t.end())
                std::printf(" %10s", "-");
            else
                std::printf(" %10.1f", g->second);
            for (const char *peer : peers) ratio(z, t, peer);
            auto l = limits.find(workload);
            if (l != limits.end())
                ratio(z, times_["limit/" + l->second], "vector");
            else
                std::printf(" %7s", "-");
            bool shown = false;
            for (const char *e : exact)
                if (t.count(e)) {
                    ratio(z, t, e);
                    shown = true;
                }
            if (!shown) std::printf(" %7s", "-");
            std::printf("\n");
        }
        std::fflush(stdout);
    }

  private:
    static void ratio(double zq, const std::map<std::string, double> &t, const char *peer) {
        auto p = t.find(peer);
        if (p == t.end() || p->second <= 0)
            std::printf(" %7s", "-");
        else
            std::printf(" %7.2f", zq / p->second);
    }

    static double ns(const Run &run) {
        double t = run.GetAdjustedCPUTime(); // a preempted thread is not charged
        switch (run.time_unit) {
        case benchmark::kSecond: return t * 1e9;
        case benchmark::kMillisecond: return t * 1e6;
        case benchmark::kMicrosecond: return t * 1e3;
        default: return t;
        }
    }

    std::map<std::string, std::map<std::string, double>> times_;
};

// Writes each workload's limit workload as one JSON object, for bench/plot.py,
// which draws each row beside its limit.
bool write_limits(const char *path) {
    std::FILE *out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out, "{");
    const char *separator = "\n";
    for (const auto &[workload, limit] : bench::limits()) {
        std::fprintf(out, "%s  \"%s\": \"limit/%s\"", separator, workload.c_str(), limit.c_str());
        separator = ",\n";
    }
    std::fprintf(out, "\n}\n");
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char **argv) {
    // --limits_out=FILE: the map of workloads to their limits, for the plots.
    const char *limits_out = nullptr;
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], "--limits_out=", 13) == 0) {
            limits_out = argv[i] + 13;
            for (int j = i; j < argc; j++) argv[j] = argv[j + 1];
            argc--;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (limits_out && !write_limits(limits_out)) {
        std::fprintf(stderr, "cannot write %s\n", limits_out);
        return 1;
    }
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
