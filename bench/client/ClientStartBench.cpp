// The client program as a player starts it (offscreen video driver): the time from the
// process start to the first presented frame, and the processor time it takes while its
// window is in the background.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Starts the client with the arguments, its standard output on a pipe; -1 on failure.
pid_t StartClient(const std::vector<std::string>& args, int& outFd) {
    int pipes[2];
    if (::pipe(pipes) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    std::vector<char*> argv;
    std::string program = CLIENT_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, CLIENT_PATH, &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes[1]);
    outFd = pipes[0];
    return pid;
}

// User and system time of a running process so far.
double ProcessCpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return 0.0;
    }
    char text[1024] = {};
    const std::size_t got = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[got] = '\0';
    // Fields after the command name (which may hold blanks) start past the last ')'.
    const char* rest = std::strrchr(text, ')');
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (!rest || std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                             &utime, &stime) != 2) {
        return 0.0;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Reads until the line appears or the pipe ends.
bool WaitForLine(int fd, const char* line) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof(buffer))) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.find(line) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int fd = -1;
        const pid_t pid = StartClient({"--first-frame", "--frames", "1"}, fd);
        if (pid < 0) {
            state.SkipWithError("cannot start the client");
            return;
        }
        const bool seen = WaitForLine(fd, "first frame");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fd);
        if (!seen) {
            state.SkipWithError("the client presented no frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 51 frames at the background rate (5 a second) are 10 s; the processor time of the
// whole run against its wall time must stay under 5 % of one core.
void BM_BackgroundProcessorShare(benchmark::State& state) {
    for (auto _ : state) {
        int fd = -1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartClient({"--first-frame", "--frames", "51"}, fd);
        if (pid < 0 || !WaitForLine(fd, "first frame")) {
            state.SkipWithError("cannot start the client");
            return;
        }
        // Only the steady state counts: start-up is measured above.
        const double startCpu = ProcessCpuSeconds(pid);
        const auto steady = std::chrono::steady_clock::now();
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        ::close(fd);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - steady).count();
        const double cpu =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        const double total =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["cpu_percent"] = 100.0 * (cpu - startCpu) / wall;
        state.counters["cpu_percent_with_startup"] = 100.0 * cpu / total;
        if ((cpu - startCpu) / wall > 0.05) {
            state.SkipWithError("more than 5 % of one core in the background");
        }
    }
}
BENCHMARK(BM_BackgroundProcessorShare)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
