// `rowswap --run` from the command line against Free Pascal, each iteration one of each so that
// both see the same machine load, as processes started from here with their output thrown away:
// - BM_RunOverFpc: a program of 100,000 steps (a loop over an array), rowswap --run against
//   fpc's compile and run of it (the same options as the tests: -Mobjfpc -Cr -Co).
//   Goal: run_over_fpc at most 0.5.
// - BM_OneStepOverFpcBinary: a program of one step, rowswap --run against the binary fpc made
//   of it, run alone. Goal: one_step_over_binary at most 3.
// The program run is ROWSWAP_PROGRAM when set (another build's, to compare), else this build's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Program() {
    const char* given = std::getenv("ROWSWAP_PROGRAM");
    return given && *given ? given : ROWSWAP_PROGRAM_PATH;
}

// Runs a command with its output into /dev/null; returns its time in milliseconds, or a negative
// number when it could not be run or did not succeed.
double Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto began = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A scratch folder with the program's text in it.
struct Scratch {
    std::string folder;
    std::string source;
    std::string binary;
    explicit Scratch(const std::string& text) {
        char name[] = "/tmp/rowswap-fpc-XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        source = folder + "/program.pas";
        binary = folder + "/program";
        std::ofstream(source) << text;
    }
    ~Scratch() { std::system(("rm -rf '" + folder + "'").c_str()); }
    std::vector<std::string> Compile() const {
        return {"fpc", "-Mobjfpc", "-Cr", "-Co", "-FE" + folder, "-o" + binary, source};
    }
};

// 99,999 steps: the assignment, 33,332 passes of the loop's header and its two statements, and
// the output; well inside the 100,000-step limit.
const char* const kLongRun = "var\n"
                             "  i, s: integer;\n"
                             "  a: array[1..100] of integer;\n"
                             "begin\n"
                             "  s := 0;\n"
                             "  for i := 1 to 33332 do\n"
                             "  begin\n"
                             "    a[i mod 100 + 1] := i;\n"
                             "    s := (s + a[i mod 100 + 1]) mod 1000\n"
                             "  end;\n"
                             "  writeln(s)\n"
                             "end.\n";

const char* const kOneStep = "begin\n"
                             "  writeln('Привет')\n"
                             "end.\n";

void BM_RunOverFpc(benchmark::State& state) {
    const Scratch scratch(kLongRun);
    std::vector<double> rowswap;
    std::vector<double> fpc;
    for (auto _ : state) {
        const double r = Run({Program(), "--run", scratch.source});
        const double compile = Run(scratch.Compile());
        const double run = Run({scratch.binary});
        if (r < 0 || compile < 0 || run < 0) {
            state.SkipWithError("rowswap or fpc failed");
            break;
        }
        rowswap.push_back(r);
        fpc.push_back(compile + run);
        state.SetIterationTime(r / 1000);
    }
    state.counters["rowswap_ms"] = Median(rowswap);
    state.counters["fpc_compile_run_ms"] = Median(fpc);
    state.counters["run_over_fpc"] = Median(rowswap) / Median(fpc);
}

void BM_OneStepOverFpcBinary(benchmark::State& state) {
    const Scratch scratch(kOneStep);
    if (Run(scratch.Compile()) < 0) {
        state.SkipWithError("fpc failed");
        return;
    }
    std::vector<double> rowswap;
    std::vector<double> binary;
    for (auto _ : state) {
        const double r = Run({Program(), "--run", scratch.source});
        const double b = Run({scratch.binary});
        if (r < 0 || b < 0) {
            state.SkipWithError("rowswap or the fpc binary failed");
            break;
        }
        rowswap.push_back(r);
        binary.push_back(b);
        state.SetIterationTime(r / 1000);
    }
    state.counters["rowswap_ms"] = Median(rowswap);
    state.counters["binary_ms"] = Median(binary);
    state.counters["one_step_over_binary"] = Median(rowswap) / Median(binary);
}

} // namespace

BENCHMARK(BM_RunOverFpc)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(31);
BENCHMARK(BM_OneStepOverFpcBinary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(201);

BENCHMARK_MAIN();
