// The client program as a player starts it (offscreen video driver), on demo data the
// benchmark writes into a private folder together with the home and user folders the
// program writes to: the time from the process start to the first presented frame against
// a plain SDL + OpenGL program that opens its window, clears it and presents once (run in
// turn with the client), how often the OpenGL driver is loaded, and the processor share
// of the client idling in the background for 20 s.

#include "tools/demodata/DemoData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ClientStartClock = std::chrono::steady_clock;

constexpr double kStartLimitSeconds = 1.0;
constexpr double kStartLimitRatio = 1.5;
constexpr double kIdleSeconds = 20.0;
constexpr double kIdleLimitShare = 0.03;

// A private folder with the demo data and the user folders; removed with the object.
class ClientStartWorld {
public:
    ClientStartWorld() {
        std::string pattern = (fs::temp_directory_path() / "client_start_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            m_kError = std::string("no private folder: ") + std::strerror(errno);
            return;
        }
        m_kRoot = pattern;
        for (const char* folder : {"home", "data", "cache", "docs", "runtime"}) {
            fs::create_directories(m_kRoot / folder);
        }
        fs::permissions(m_kRoot / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        if (!WriteDemoData((m_kRoot / "demo").string(), {}, m_kError)) {
            return;
        }
        m_bReady = true;
    }
    ~ClientStartWorld() {
        std::error_code ignored;
        if (!m_kRoot.empty()) {
            fs::remove_all(m_kRoot, ignored);
        }
    }
    ClientStartWorld(const ClientStartWorld&) = delete;
    ClientStartWorld& operator=(const ClientStartWorld&) = delete;

    bool IsReady() const { return m_bReady; }
    const std::string& GetError() const { return m_kError; }
    const fs::path& GetRoot() const { return m_kRoot; }
    std::string DataFolder() const { return (m_kRoot / "demo").string(); }

    // The environment of a started program: ours with the drivers and folders replaced.
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
        std::map<std::string, std::string> values;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos) {
                values[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        values["SDL_VIDEODRIVER"] = "offscreen";
        values["SDL_AUDIODRIVER"] = "dummy";
        values["HOME"] = (m_kRoot / "home").string();
        values["XDG_DATA_HOME"] = (m_kRoot / "data").string();
        values["XDG_CACHE_HOME"] = (m_kRoot / "cache").string();
        values["XDG_DOCUMENTS_DIR"] = (m_kRoot / "docs").string();
        values["XDG_RUNTIME_DIR"] = (m_kRoot / "runtime").string();
        values.erase("CLIENT_DATA_DIR");
        std::vector<std::string> result;
        for (const auto& [name, value] : values) {
            result.push_back(name + "=" + value);
        }
        result.insert(result.end(), extra.begin(), extra.end());
        return result;
    }

private:
    fs::path m_kRoot;
    std::string m_kError;
    bool m_bReady = false;
};

ClientStartWorld& TheClientStartWorld() {
    static ClientStartWorld world;
    return world;
}

// A started program with its standard output on a pipe.
struct ClientStartRun {
    pid_t m_iPid = -1;
    int m_iOutput = -1;
    ClientStartClock::time_point m_kStart;
};

ClientStartRun StartProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) {
    ClientStartRun run;
    int pipes[2];
    if (::pipe(pipes) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    // The client's log lines would mix with the benchmark's table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argStore = args;
    argStore.insert(argStore.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStore = environment;
    std::vector<char*> envp;
    for (std::string& e : envStore) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    run.m_kStart = ClientStartClock::now();
    if (posix_spawn(&run.m_iPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) !=
        0) {
        run.m_iPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes[1]);
    run.m_iOutput = pipes[0];
    return run;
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

// Waits for the program's end; its resource use in `usage`. True when it exited with 0.
bool FinishProgram(ClientStartRun& run, rusage* usage = nullptr) {
    int status = 0;
    rusage ignored{};
    const bool waited = ::wait4(run.m_iPid, &status, 0, usage ? usage : &ignored) == run.m_iPid;
    ::close(run.m_iOutput);
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds from the start to "first frame" on the program's output; negative on failure.
double SecondsToFirstFrame(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    ClientStartRun run = StartProgram(program, args, environment);
    if (run.m_iPid < 0) {
        return -1.0;
    }
    const bool seen = WaitForLine(run.m_iOutput, "first frame");
    const double seconds = std::chrono::duration<double>(ClientStartClock::now() - run.m_kStart).count();
    const bool clean = FinishProgram(run);
    return seen && clean ? seconds : -1.0;
}

std::vector<std::string> ClientArgs(const ClientStartWorld& world, const char* frames) {
    return {"--data", world.DataFolder(), "--first-frame", "--frames", frames};
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

// How many times one OpenGL library (libGL, libEGL, libGLX ... as SDL loads them) was
// initialised in one client run, read from the dynamic loader's trace.
int MostOpenGLLibraryLoads(const ClientStartWorld& world) {
    const fs::path trace = world.GetRoot() / "ld-trace";
    const std::vector<std::string> environment = world.Environment(
        {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + trace.string()});
    if (SecondsToFirstFrame(CLIENT_PATH, ClientArgs(world, "1"), environment) < 0.0) {
        return -1;
    }
    std::map<std::string, int> loads;
    for (const auto& entry : fs::directory_iterator(world.GetRoot())) {
        if (entry.path().filename().string().rfind("ld-trace", 0) != 0) {
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            const std::size_t at = line.find("calling init: ");
            if (at == std::string::npos) {
                continue;
            }
            const std::string library = fs::path(line.substr(at + 14)).filename().string();
            if (library.rfind("libGL", 0) == 0 || library.rfind("libEGL", 0) == 0) {
                ++loads[library];
            }
        }
        fs::remove(entry.path());
    }
    int most = 0;
    for (const auto& [library, count] : loads) {
        most = std::max(most, count);
    }
    return most;
}

// Each iteration starts the peer and the client in turn (which one first alternates);
// the counters are the medians of both and their ratio.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    ClientStartWorld& world = TheClientStartWorld();
    if (!world.IsReady()) {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const std::vector<std::string> environment = world.Environment();
    const std::vector<std::string> clientArgs = ClientArgs(world, "1");
    // The first runs fill the driver's shader cache, as on a player's machine.
    if (SecondsToFirstFrame(PEER_PATH, {}, environment) < 0.0 ||
        SecondsToFirstFrame(CLIENT_PATH, clientArgs, environment) < 0.0) {
        state.SkipWithError("the client or the peer presented no frame");
        return;
    }
    std::vector<double> client;
    std::vector<double> peer;
    for (auto _ : state) {
        const bool peerFirst = client.size() % 2 == 0;
        const double a = SecondsToFirstFrame(peerFirst ? PEER_PATH : CLIENT_PATH,
                                             peerFirst ? std::vector<std::string>{} : clientArgs,
                                             environment);
        const double b = SecondsToFirstFrame(peerFirst ? CLIENT_PATH : PEER_PATH,
                                             peerFirst ? clientArgs : std::vector<std::string>{},
                                             environment);
        if (a < 0.0 || b < 0.0) {
            state.SkipWithError("the client or the peer presented no frame");
            return;
        }
        client.push_back(peerFirst ? b : a);
        peer.push_back(peerFirst ? a : b);
        state.SetIterationTime(client.back());
    }
    const double clientMedian = MedianOf(client);
    const double peerMedian = MedianOf(peer);
    const double ratio = clientMedian / peerMedian;
    const int driverLoads = MostOpenGLLibraryLoads(world);
    state.counters["client_ms"] = clientMedian * 1000.0;
    state.counters["peer_ms"] = peerMedian * 1000.0;
    state.counters["x_peer"] = ratio;
    state.counters["driver_loads"] = driverLoads;
    // Printed as well: a failed benchmark shows no counters.
    std::printf("start-up to the first frame: client %.0f ms, plain window %.0f ms, x%.2f; "
                "OpenGL driver loaded %d time(s)\n",
                clientMedian * 1000.0, peerMedian * 1000.0, ratio, driverLoads);
    if (driverLoads != 1) {
        state.SkipWithError("the OpenGL driver was not loaded exactly once");
    } else if (clientMedian > kStartLimitSeconds) {
        state.SkipWithError("the first frame took longer than 1 s");
    } else if (ratio > kStartLimitRatio) {
        state.SkipWithError("the first frame took more than 1.5 times the plain window's");
    }
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// User and system time of a running process so far.
double ProcessCpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return -1.0;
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
        return -1.0;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The client in the background (the offscreen window never has the input focus): its
// processor time over 20 s after the first frame and a second to settle, as a share of
// one core; then it is asked to close (a quit request) and must exit cleanly.
void BM_BackgroundProcessorShare(benchmark::State& state) {
    ClientStartWorld& world = TheClientStartWorld();
    if (!world.IsReady()) {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    for (auto _ : state) {
        ClientStartRun run = StartProgram(CLIENT_PATH, ClientArgs(world, "0"), world.Environment());
        if (run.m_iPid < 0 || !WaitForLine(run.m_iOutput, "first frame")) {
            state.SkipWithError("the client presented no frame");
            if (run.m_iPid >= 0) {
                ::kill(run.m_iPid, SIGKILL);
                FinishProgram(run);
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuBefore = ProcessCpuSeconds(run.m_iPid);
        const auto wallBefore = ClientStartClock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        const double cpuAfter = ProcessCpuSeconds(run.m_iPid);
        const double wall = std::chrono::duration<double>(ClientStartClock::now() - wallBefore).count();
        ::kill(run.m_iPid, SIGTERM);
        rusage usage{};
        const bool clean = FinishProgram(run, &usage);
        if (cpuBefore < 0.0 || cpuAfter < 0.0) {
            state.SkipWithError("the client's processor time could not be read");
            return;
        }
        const double share = (cpuAfter - cpuBefore) / wall;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * share;
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        std::printf("background: %.2f %% of one core over %.1f s, peak memory %.0f MB\n",
                    100.0 * share, wall, static_cast<double>(usage.ru_maxrss) / 1024.0);
        if (!clean) {
            state.SkipWithError("the client did not close cleanly on a quit request");
        } else if (share > kIdleLimitShare) {
            state.SkipWithError("more than 3 % of one core in the background");
        }
    }
}
BENCHMARK(BM_BackgroundProcessorShare)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
