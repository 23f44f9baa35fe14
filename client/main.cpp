// The client program.
//
//   client [--start-marks] [--data <folder>] [--window] [--frames <n>] [game options...]
//   client --help | --version

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "client/MoviePlayer.h"
#include "client/ProcessEntry.h"
#include "gameapp/MainApp.h"
#include "gameapp/StartupWork.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/MemoryPolicy.h"
#include "platform/PathResolver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "0.20";

void PrintHelp() {
    std::printf(
        "Usage: client [--start-marks] [--data <folder>] [--window] [--frames <n>] [game "
        "options]\n"
        "       client --help | --version\n"
        "\n"
        "  --data <folder>  game data folder (else CLIENT_DATA_DIR, else the program folder)\n"
        "  --window         start in a window rather than full screen (the choice is kept in\n"
        "                   the display options, as the game's own display setting is)\n"
        "  --frames <n>     close after n frames (development and benchmark runs)\n"
        "  --first-frame    print \"first frame\" once the first frame is presented\n"
        "  --movie <file>   play the movie file in a window, then exit (development start)\n"
        "  --start-marks    (first) print \"mark <step> <seconds>\" at each start-up step\n"
        "                   (the monotonic clock, for the start-up benchmark)\n"
        "  --help           this text\n"
        "  --version        the program's version\n"
        "\n"
        "Game options: -i <address> -p <port> -u <text> -tip <address> -tvr_server <address>\n"
        "  -tvr_store <text> -steam_login -f -d -win -w <value>; direct test starts:\n"
        "  -c <class> -g <n> -h <n> -face <n> -m <map> -a <slot> -s -t -n -app <caption>.\n"
        "Launcher hand-over: -tvr_token <token> -tvr_ticket <file>, the ticket file a\n"
        "private (0600) file of the runtime folder, read once and deleted.\n"
        "Engine options come from ./cmdline.txt when it exists (-full -refrast -swvertex\n"
        "-nvperf), else from the command line.\n");
}

// What the process prints for the benchmarks (set once, from the command line).
bool g_bMainFirstFrame = false;
bool g_bMainStartMarks = false;

// One start-up step on the output, with the monotonic clock's reading (which the
// benchmark starting the program reads too).
void PrintStartMark(const char* step, int number = -1) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (number >= 0) {
        std::printf("mark %s-%d %.6f\n", step, number, seconds);
    } else {
        std::printf("mark %s %.6f\n", step, seconds);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    g_bMainStartMarks = argc > 1 && std::strcmp(argv[1], "--start-marks") == 0;
    if (g_bMainStartMarks) {
        PrintStartMark("main");
    }
    platform::ReserveHeapInLargePages();
    std::vector<const char*> args;
    args.push_back(argc > 0 ? argv[0] : "client");
    std::uint32_t frames = 0;
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("client %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--movie") == 0 && i + 1 < argc) {
            return PlayMovieInWindow(argv[i + 1]);
        }
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            platform::PathResolver::Instance().SetDataRoot(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--window") == 0) {
            windowed = true;
            continue;
        }
        if (std::strcmp(argv[i], "--first-frame") == 0) {
            g_bMainFirstFrame = true;
            continue;
        }
        if (std::strcmp(argv[i], "--start-marks") == 0) {
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        args.push_back(argv[i]);
    }
    if (windowed) {
        // The saved display option the start-up reads: a window.
        LoadSystemOptions();
        GetSystemOptions().m_ucFullScreen = 0;
        SaveSystemOptions();
    }
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
    ProcessEntryOptions options;
    options.m_uiFrameLimit = frames;
    // The work that needs no OpenGL runs beside the window and the OpenGL driver: the
    // table files. (The sound device was tried there too: opened beside the driver's
    // loading it slowed that loading by more than its own step gave back.)
    StartupWork work;
    work.Begin();
    options.m_pkStartupWork = &work;
    if (g_bMainFirstFrame || g_bMainStartMarks) {
        options.m_pfnBeforeInitialize = [](MainApp& app) {
            if (g_bMainStartMarks) {
                // The application and its window exist: the OpenGL driver is loaded.
                PrintStartMark("app");
                app.SetLifeObserver([](const char* phase, int step) {
                    if (std::strcmp(phase, "init") == 0) {
                        PrintStartMark("init", step);
                    }
                });
            }
            app.SetFirstFrameCallback([] {
                if (g_bMainStartMarks) {
                    PrintStartMark("first-frame");
                }
                if (g_bMainFirstFrame) {
                    std::printf("first frame\n");
                    std::fflush(stdout);
                }
            });
        };
    }
    const ProcessEntryResult result =
        RunProcessEntry(static_cast<int>(args.size()), args.data(), options);
    platform::SetDirect3DBackEnd({});
    return result.m_iExitCode;
}
