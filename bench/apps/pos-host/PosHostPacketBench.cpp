// pos-host on packets of N payment types (half of them foreign currencies), as --packet FILE.json:
//
//   ToFirstPrompt/N     the whole program, from exec to the first prompt waiting for the operator
//                       (an empty keys script with no grace ends it there, status 3), with the
//                       child's peak resident memory as the counter peak_MiB
//   PacketFromJson/N    the host's own part of it: the JSON text made into the packet the module
//                       gets
//
//   ninja -C build bench_pos_host && build/bin/bench_pos_host
//
// The whole run is the host's loading, then the module's (N log N: the sort of its index).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "apps/pos-host/PacketFile.h"

namespace {

void WritePacketJson(std::ostream& out, int paymentTypes) {
    out << "[";
    char record[256];
    for (int i = 0; i < paymentTypes; ++i) {
        std::snprintf(
            record, sizeof record,
            R"(%s{"CDFILIAL": "0001", "CDTIPORECE": "%03d", "NMTIPORECE": "MOEDA %d", "IDTIPORECE": "%s", )"
            R"("CDINDICE": "X", "DSIMPFISCAL": "Tipo %d", "VRTAXAADMI": 1.5})",
            i ? ", " : "", i % 1000, i, i % 2 ? "1" : "6", i);
        out << record;
    }
    out << "]";
}

// One run of pos-host; the wall time from fork to its end, and its peak memory in KiB.
double RunToFirstPrompt(const std::string& packet, long& peakKiB) {
    const std::string posHost = std::string(COT_BIN_DIR) + "/pos-host";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(posHost.c_str(), posHost.c_str(), "--headless", "--locale", "C", "--device", "none",
              "--packet", packet.c_str(), "--keys", "", "--grace", "0",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3)
        throw std::runtime_error("pos-host did not reach the first prompt (status " +
                                 std::to_string(status) + ")");
    peakKiB = usage.ru_maxrss;
    return elapsed.count();
}

void ToFirstPrompt(benchmark::State& state) {
    char name[] = "/tmp/bench-packet-XXXXXX.json";
    const int fd = mkstemps(name, 5);
    close(fd);
    {
        // Streamed to the file: the child's peak memory counts this process's pages at the fork.
        std::ofstream file(name);
        WritePacketJson(file, static_cast<int>(state.range(0)));
    }
    long peakKiB = 0;
    for (auto _ : state) state.SetIterationTime(RunToFirstPrompt(name, peakKiB));
    unlink(name);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ToFirstPrompt)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void PacketFromJson(benchmark::State& state) {
    std::ostringstream text;
    WritePacketJson(text, static_cast<int>(state.range(0)));
    const std::string json = text.str();
    for (auto _ : state) benchmark::DoNotOptimize(poshost::PacketFromJson(json, "bench.json"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(PacketFromJson)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
