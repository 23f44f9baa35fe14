// The client program as a player starts it (offscreen video driver), on demo data the
// benchmark writes into a private folder together with the home and user folders the
// program writes to: the time from the process start to the first presented frame (the
// login screen: its 3D background, picture layers and account window) against
// a plain SDL + OpenGL program that opens its window, clears it and presents once (run in
// turn with the client), how often the OpenGL driver is loaded, and the processor share
// of the client idling in the background for 20 s.

#include "bench/BenchBrief.h"
#include "bench/BenchMedian.h"
#include "platform/ChildProcess.h"
#include "tests/support/DemoDataCopy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ClientStartClock = std::chrono::steady_clock;

constexpr double kStartLimitSeconds = 1.0;
constexpr double kStartLimitRatio = 1.5;
constexpr double kIdleSeconds = 20.0;
constexpr double kIdleLimitShare = 0.03;

using ClientStartEnvironment = std::vector<std::pair<std::string, std::string>>;

// A brief run shows the measurements work: one start instead of nine, one idle second
// instead of twenty.
double IdleSeconds() {
    return BenchAmount(kIdleSeconds, 1.0);
}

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
        if (!WriteDemoDataCopy((m_kRoot / "demo").string(), m_kError)) {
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

    // What a started program's environment changes of ours: the drivers and folders.
    ClientStartEnvironment Environment(const ClientStartEnvironment& extra = {}) const {
        std::map<std::string, std::string> values;
        values["SDL_VIDEODRIVER"] = "offscreen";
        values["SDL_AUDIODRIVER"] = "dummy";
        values["HOME"] = (m_kRoot / "home").string();
        values["XDG_DATA_HOME"] = (m_kRoot / "data").string();
        values["XDG_CACHE_HOME"] = (m_kRoot / "cache").string();
        values["XDG_DOCUMENTS_DIR"] = (m_kRoot / "docs").string();
        values["XDG_RUNTIME_DIR"] = (m_kRoot / "runtime").string();
        values["CLIENT_DATA_DIR"] = DataFolder();
        ClientStartEnvironment result(values.begin(), values.end());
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

// Starts the program with its output on a pipe and its error output (the client's log)
// discarded, so it does not mix with the benchmark's table.
bool StartProgram(platform::ChildProcess& child, const std::string& program,
                  const std::vector<std::string>& args, const ClientStartEnvironment& environment) {
    platform::SpawnRequest request;
    request.m_kProgram = program;
    request.m_kArguments = args;
    child.DiscardErrors(true);
    return child.Start(request, environment);
}

// Reads until the line appears or the output ends.
bool WaitForLine(platform::ChildProcess& child, const char* line) {
    std::string text;
    while (!child.OutputEnded()) {
        child.Read(text, 1000);
        if (text.find(line) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Waits for the program's end; its resource use in `usage`. True when it exited with 0.
bool FinishProgram(platform::ChildProcess& child, platform::ChildUsage* usage = nullptr) {
    return child.Wait(60000, usage) == 0;
}

// Seconds from the start to "first frame" on the program's output; negative on failure.
double SecondsToFirstFrame(const std::string& program, const std::vector<std::string>& args,
                           const ClientStartEnvironment& environment) {
    platform::ChildProcess child;
    const ClientStartClock::time_point start = ClientStartClock::now();
    if (!StartProgram(child, program, args, environment)) {
        return -1.0;
    }
    const bool seen = WaitForLine(child, "first frame");
    const double seconds = std::chrono::duration<double>(ClientStartClock::now() - start).count();
    const bool clean = FinishProgram(child);
    return seen && clean ? seconds : -1.0;
}

std::vector<std::string> ClientArgs(const ClientStartWorld& world, const char* frames) {
    return {"--data", world.DataFolder(), "--first-frame", "--frames", frames};
}

// How many times one OpenGL library (libGL, libEGL, libGLX ... as SDL loads them) was
// initialised in one client run, read from the dynamic loader's trace.
int MostOpenGLLibraryLoads(const ClientStartWorld& world) {
    const fs::path trace = world.GetRoot() / "ld-trace";
    const ClientStartEnvironment environment =
        world.Environment({{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", trace.string()}});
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
    const ClientStartEnvironment environment = world.Environment();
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
        const double a =
            SecondsToFirstFrame(peerFirst ? PEER_PATH : CLIENT_PATH,
                                peerFirst ? std::vector<std::string>{} : clientArgs, environment);
        const double b =
            SecondsToFirstFrame(peerFirst ? CLIENT_PATH : PEER_PATH,
                                peerFirst ? clientArgs : std::vector<std::string>{}, environment);
        if (a < 0.0 || b < 0.0) {
            state.SkipWithError("the client or the peer presented no frame");
            return;
        }
        client.push_back(peerFirst ? b : a);
        peer.push_back(peerFirst ? a : b);
        state.SetIterationTime(client.back());
    }
    const double clientMedian = BenchMedian(client);
    const double peerMedian = BenchMedian(peer);
    const double ratio = clientMedian / peerMedian;
    const int driverLoads = MostOpenGLLibraryLoads(world);
    state.counters["client_ms"] = clientMedian * 1000.0;
    state.counters["peer_ms"] = peerMedian * 1000.0;
    state.counters["x_peer"] = ratio;
    state.counters["driver_loads"] = driverLoads;
    // Printed as well: a failed benchmark shows no counters.
    std::printf("start-up to the login screen drawn: client %.0f ms, plain window %.0f ms, x%.2f; "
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
    ->Iterations(BenchAmount(9, 1));

// Where the start-up's time goes: the client started as above with --start-marks, each
// step's mark read against the moment the process was started (both on the monotonic
// clock); the medians of the steps, in order, with the plain window's whole start beside
// them.
struct ClientStartStep {
    const char* m_pcMark;  // the mark that ends the step
    const char* m_pcLabel; // what the step does
};
constexpr ClientStartStep kClientStartSteps[] = {
    {"main", "process start to main (the program and its libraries loaded)"},
    {"app", "SDL, the OpenGL driver and the window"},
    {"init-4", "text tables, instance lock"},
    {"init-5", "renderer and input"},
    {"init-6", "first loading picture (its textures, first draw and present)"},
    {"init-13", "window framework, cursor, fonts, network, second picture"},
    {"init-14", "data tables (with three loading pictures)"},
    {"init-19", "characters, models, drops, field scene"},
    {"init-20", "shader folder"},
    {"init-34", "last loading picture, sound, effects, frameworks, options"},
    {"init-35", "login screen built"},
    {"first-frame", "masks, scripts and the first frame"},
};

// The marks of one start: seconds from the process start for each mark seen; empty when
// the run failed.
std::map<std::string, double> StartMarks(const ClientStartWorld& world) {
    platform::ChildProcess child;
    std::vector<std::string> args = ClientArgs(world, "1");
    args.insert(args.begin(), "--start-marks");
    const double started =
        std::chrono::duration<double>(ClientStartClock::now().time_since_epoch()).count();
    if (!StartProgram(child, CLIENT_PATH, args, world.Environment())) {
        return {};
    }
    std::string text;
    while (!child.OutputEnded() && text.find("first frame") == std::string::npos) {
        child.Read(text, 1000);
    }
    if (!FinishProgram(child)) {
        return {};
    }
    std::map<std::string, double> marks;
    std::size_t at = 0;
    while ((at = text.find("mark ", at)) != std::string::npos) {
        char name[32] = {};
        double seconds = 0.0;
        if (std::sscanf(text.c_str() + at, "mark %31s %lf", name, &seconds) == 2) {
            marks[name] = seconds - started;
        }
        at += 5;
    }
    return marks;
}

void BM_StartUpSteps(benchmark::State& state) {
    ClientStartWorld& world = TheClientStartWorld();
    if (!world.IsReady()) {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const ClientStartEnvironment environment = world.Environment();
    // A first start fills the driver's shader cache, as on a player's machine (a brief run
    // only shows that the marks come).
    if (!BenchBrief() &&
        SecondsToFirstFrame(CLIENT_PATH, ClientArgs(world, "1"), environment) < 0.0) {
        state.SkipWithError("the client presented no frame");
        return;
    }
    std::map<std::string, std::vector<double>> steps;
    std::vector<double> whole;
    std::vector<double> peer;
    for (auto _ : state) {
        const std::map<std::string, double> marks = StartMarks(world);
        const double peerSeconds = SecondsToFirstFrame(PEER_PATH, {}, environment);
        if (marks.size() < std::size(kClientStartSteps) || peerSeconds < 0.0) {
            state.SkipWithError("the client or the peer did not start with every mark");
            return;
        }
        double previous = 0.0;
        for (const ClientStartStep& step : kClientStartSteps) {
            const auto found = marks.find(step.m_pcMark);
            if (found == marks.end()) {
                state.SkipWithError("a start-up mark is missing");
                return;
            }
            steps[step.m_pcMark].push_back(found->second - previous);
            previous = found->second;
        }
        whole.push_back(previous);
        peer.push_back(peerSeconds);
        state.SetIterationTime(previous);
    }
    double total = 0.0;
    std::printf("start-up steps of the client (medians):\n");
    for (const ClientStartStep& step : kClientStartSteps) {
        const double seconds = BenchMedian(steps[step.m_pcMark]);
        total += seconds;
        state.counters[std::string("ms_") + step.m_pcMark] = seconds * 1000.0;
        std::printf("  %7.1f ms  %s\n", seconds * 1000.0, step.m_pcLabel);
    }
    const double peerMedian = BenchMedian(peer);
    std::printf("  %7.1f ms  in all; the plain window's whole start %.1f ms (x%.2f)\n",
                total * 1000.0, peerMedian * 1000.0, total / peerMedian);
    // Beside the sum of the steps' medians, the median of the same starts taken whole.
    const double wholeMedian = BenchMedian(whole);
    std::printf("  %7.1f ms  the client's whole start (median of these starts, x%.2f)\n",
                wholeMedian * 1000.0, wholeMedian / peerMedian);
}
BENCHMARK(BM_StartUpSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchAmount(7, 1));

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
        platform::ChildProcess client;
        if (!StartProgram(client, CLIENT_PATH, ClientArgs(world, "0"), world.Environment()) ||
            !WaitForLine(client, "first frame")) {
            state.SkipWithError("the client presented no frame");
            client.Kill();
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuBefore = client.CpuSeconds();
        const auto wallBefore = ClientStartClock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds()));
        const double cpuAfter = client.CpuSeconds();
        const double wall =
            std::chrono::duration<double>(ClientStartClock::now() - wallBefore).count();
        client.Terminate();
        platform::ChildUsage usage;
        const bool clean = FinishProgram(client, &usage);
        if (cpuBefore < 0.0 || cpuAfter < 0.0) {
            state.SkipWithError("the client's processor time could not be read");
            return;
        }
        const double share = (cpuAfter - cpuBefore) / wall;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * share;
        state.counters["peak_rss_mb"] = usage.m_dPeakMemoryMegabytes;
        std::printf("background: %.2f %% of one core over %.1f s, peak memory %.0f MB\n",
                    100.0 * share, wall, usage.m_dPeakMemoryMegabytes);
        if (!clean) {
            state.SkipWithError("the client did not close cleanly on a quit request");
        } else if (share > kIdleLimitShare) {
            state.SkipWithError("more than 3 % of one core in the background");
        }
    }
}
BENCHMARK(BM_BackgroundProcessorShare)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
