// The client program.
//
//   client [--data <folder>] [--frames <n>] [game options...]
//   client --help | --version

#include "app/MainApp.h"
#include "client/ProcessEntry.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/PathResolver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "0.20";

void PrintHelp() {
    std::printf(
        "Usage: client [--data <folder>] [--frames <n>] [game options]\n"
        "       client --help | --version\n"
        "\n"
        "  --data <folder>  game data folder (else CLIENT_DATA_DIR, else the program folder)\n"
        "  --frames <n>     close after n frames (development and benchmark runs)\n"
        "  --first-frame    print \"first frame\" once the first frame is presented\n"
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

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args;
    args.push_back(argc > 0 ? argv[0] : "client");
    std::uint32_t frames = 0;
    bool reportFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("client %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            platform::PathResolver::Instance().SetDataRoot(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--first-frame") == 0) {
            reportFirstFrame = true;
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        args.push_back(argv[i]);
    }
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
    ProcessEntryOptions options;
    options.m_uiFrameLimit = frames;
    if (reportFirstFrame) {
        options.m_pfnBeforeInitialize = [](MainApp& app) {
            app.SetFirstFrameCallback([] {
                std::printf("first frame\n");
                std::fflush(stdout);
            });
        };
    }
    const ProcessEntryResult result =
        RunProcessEntry(static_cast<int>(args.size()), args.data(), options);
    platform::SetDirect3DBackEnd({});
    return result.m_iExitCode;
}
