// corvelle --check as a whole process, from its start to its exit, side by side in one run with
// what it cannot do without: wc -l reading the same file, plus the verdict loop itself over the
// text already in memory. And the CPU that --check of a 10-line script costs, which shows that
// the check starts no GUI.
//   build/bench/command_line_bench
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/script_file.h"
#include "engine/syntax_checker.h"

extern char** environ;

namespace corvelle {
namespace {

using namespace bench;

constexpr int kLines = 1000000;
constexpr int kRuns = 11;

void Write(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

// A script of the lines a show has, a few of them rejected, so that the report is written too.
std::string Script(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 500) {
            case 0:
                text += "QUESTION.Go on to part " + std::to_string(i) + "?\r\n";
                break;
            case 1:
                text += "Y.ECHO.Part " + std::to_string(i) + "\r\n";
                break;
            case 2:
                text += "COPY.report" + std::to_string(i) + ".txt\r\n";  // rejected
                break;
            default:
                text += "ECHO.Line number " + std::to_string(i) + " of the show\r\n";
        }
    }
    return text;
}

struct ProcessCost {
    double wall = 0;  // seconds from the start to the exit
    double cpu = 0;   // user and system seconds of the process
};

double CpuOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Starts the program with its output thrown away and waits for its end.
ProcessCost Run(std::vector<std::string> words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const double cpuBefore = CpuOfChildren();
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const ProcessCost cost{Seconds(Clock::now() - start), CpuOfChildren() - cpuBefore};
    posix_spawn_file_actions_destroy(&actions);
    return cost;
}

// The medians of runs taken in turn, so that a busy moment of the machine falls on all.
std::vector<ProcessCost> Alternately(const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::vector<double>> walls(commands.size()), cpus(commands.size());
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const ProcessCost cost = Run(commands[i]);
            walls[i].push_back(cost.wall);
            cpus[i].push_back(cost.cpu);
        }
    }
    std::vector<ProcessCost> medians;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        medians.push_back({Median(walls[i]), Median(cpus[i])});
    }
    return medians;
}

int Main() {
    QTemporaryDir folder;
    const std::string large = folder.filePath("large.qvx").toStdString();
    const std::string small = folder.filePath("small.qvx").toStdString();
    Write(large, Script(kLines));
    Write(small, Script(10));

    const ScriptFileResult script = ReadScriptFile(large);
    std::int64_t rejected = 0;
    const double loop = BestOf(kRuns, [&] {
        return Time([&] {
            rejected = JudgeEveryLine(script.text, [](std::int64_t, const LineVerdict&) {});
        });
    });
    if (rejected != kLines / 500) {
        std::fprintf(stderr, "the loop rejected %lld lines\n", static_cast<long long>(rejected));
        return 1;
    }

    const std::vector<ProcessCost> costs = Alternately({
        {CORVELLE_PROGRAM, "--check", large},
        {"wc", "-l", large},
        {CORVELLE_PROGRAM, "--check", small},
    });
    std::printf("verdict loop over %d lines in memory: %.1f ms; wc -l: %.1f ms\n", kLines,
                loop * 1e3, costs[1].wall * 1e3);
    Report("--check of 1,000,000 lines, start to exit, vs wc -l + loop", costs[0].wall,
           costs[1].wall + loop, 2.0);
    Report("--check of 10 lines: CPU of the process, vs a 50 ms budget", costs[2].cpu, 0.050, 1.0);
    return 0;
}

}  // namespace
}  // namespace corvelle

int main() {
    return corvelle::Main();
}
