// SPDX-License-Identifier: MIT
// Runs every registered case and ends with one table: for each workload, zq's
// time and each peer's time divided by it (above 1.00 means zq is faster).
// With --benchmark_repetitions the medians are used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const peers[] = {"glibc", "icu", "std"};

class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        const Run *chosen = nullptr;
        for (const Run &run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                chosen = &run;
            else if (!chosen && run.run_type == Run::RT_Iteration)
                chosen = &run;
        }
        if (!chosen) return;
        const std::string &name = chosen->run_name.function_name;
        auto cut = name.rfind('/');
        if (cut == std::string::npos) return;
        std::string workload = name.substr(0, cut);
        if (!times_.count(workload)) order_.push_back(workload);
        times_[workload][name.substr(cut + 1)] = ns(*chosen);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios: peer time / zq time (above 1.00: zq is faster)\n");
        std::printf("%-28s %10s", "workload", "zq ns");
        for (const char *peer : peers) std::printf(" %8s", peer);
        std::printf("\n");
        for (const std::string &workload : order_) {
            auto &t = times_[workload];
            std::printf("%-28s", workload.c_str());
            auto zq = t.find("zq");
            if (zq == t.end()) {
                std::printf(" %10s\n", "-");
                continue;
            }
            std::printf(" %10.1f", zq->second);
            for (const char *peer : peers) {
                auto p = t.find(peer);
                if (p == t.end())
                    std::printf(" %8s", "-");
                else
                    std::printf(" %7.2fx", p->second / zq->second);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

  private:
    static double ns(const Run &run) {
        double t = run.GetAdjustedRealTime();
        switch (run.time_unit) {
        case benchmark::kSecond: return t * 1e9;
        case benchmark::kMillisecond: return t * 1e6;
        case benchmark::kMicrosecond: return t * 1e3;
        default: return t;
        }
    }

    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
