// Development server for the client's connections, on 127.0.0.1 only.
//
//   devserver [--port N] [--role login|world|zone|all] [--seed N] [--manual]
//             [--keepalive-ms N] [--time-ms N] [--clock H:M:S] [--no-stdin] [--max-seconds N]
//             [--settings FILE] [--accounts FILE [--keep-accounts]] [--world-port N] [--data DIR]
//             [--zone-port N] [--fault REQUEST:ACTION]... [--scenario FILE]
//             [--sight-pace-ms N] [--walkers-pace-ms N] [--combat-pace-ms N]
//
// The roles read the accounts file (DevLogin.h): accounts and worlds for the login role,
// accounts, worlds and characters for the world-manager and zone roles. "all" plays the
// three roles in one process with one store; each role listens on a port of its own (the
// login role on --port), and the roles name each other's ports. --fault arms a fault for
// the next request of a kind (DevFaults.h); it may be given more than once. --scenario
// plays a scenario script on the zone role (DevScenario.h). --keep-accounts writes the
// character store back to the accounts file after each creation, deletion and rename.
// --sight-pace-ms lets a client's map-ready report (6/3) start the zone role's sight
// scenario (DevSight.h) with that step; 0 sends its actor lists and nothing after them.
// --walkers-pace-ms starts the walkers (DevWalkers.h) on the same report.
// --combat-pace-ms likewise starts the combat-text scenario (DevCombatText.h): numbers over
// a walking monster; 0 sends its still scene (with one result banner) only.
//
// Port 0 (the default) lets the system choose; the first output line names the port (the
// login role's with "all", then one line for each other role).

#include "platform/Settings.h"
#include "tools/devserver/DevServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: devserver [--port N] [--role login|world|zone|all] [--seed N] "
                 "[--manual] [--keepalive-ms N] [--time-ms N] [--clock H:M:S] [--no-stdin] "
                 "[--max-seconds N] [--settings FILE] [--accounts FILE [--keep-accounts]] "
                 "[--world-port N] [--data DIR] [--zone-port N] [--fault REQUEST:ACTION]... "
                 "[--scenario FILE] [--sight-pace-ms N] [--walkers-pace-ms N] "
                 "[--combat-pace-ms N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    devserver::Options options;
    std::string scenarioPath;
    bool keepAccounts = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (arg == "--port" && hasValue && ParseNumber(argv[++i], 0, 65535, value)) {
            options.port = static_cast<std::uint16_t>(value);
        } else if (arg == "--role" && hasValue) {
            options.role = argv[++i];
            if (options.role != "login" && options.role != "world" && options.role != "zone" &&
                options.role != "all") {
                return Usage();
            }
        } else if (arg == "--seed" && hasValue && ParseNumber(argv[++i], 0, 65535, value)) {
            options.fixedSeed = true;
            options.seed = static_cast<std::uint16_t>(value);
        } else if (arg == "--manual") {
            options.manual = true;
        } else if (arg == "--keepalive-ms" && hasValue &&
                   ParseNumber(argv[++i], 0, 3600000, value)) {
            options.keepAliveMs = static_cast<int>(value);
        } else if (arg == "--time-ms" && hasValue && ParseNumber(argv[++i], 0, 3600000, value)) {
            options.timeMs = static_cast<int>(value);
        } else if (arg == "--clock" && hasValue) {
            unsigned hour = 0;
            unsigned minute = 0;
            unsigned second = 0;
            char end = 0;
            if (std::sscanf(argv[++i], "%u:%u:%u%c", &hour, &minute, &second, &end) != 3 ||
                hour > 23 || minute > 59 || second > 59) {
                return Usage();
            }
            options.clockSeconds = static_cast<int>(hour * 3600 + minute * 60 + second);
        } else if (arg == "--no-stdin") {
            options.readStdin = false;
        } else if (arg == "--max-seconds" && hasValue && ParseNumber(argv[++i], 1, 86400, value)) {
            options.maxSeconds = static_cast<int>(value);
        } else if (arg == "--settings" && hasValue) {
            if (!platform::Settings::Instance().LoadFile(argv[++i])) {
                std::fprintf(stderr, "devserver: cannot read settings %s\n", argv[i]);
                return 1;
            }
        } else if (arg == "--accounts" && hasValue) {
            options.accountsPath = argv[++i];
        } else if (arg == "--keep-accounts") {
            keepAccounts = true;
        } else if (arg == "--world-port" && hasValue && ParseNumber(argv[++i], 1, 65535, value)) {
            options.worldPort = static_cast<std::uint16_t>(value);
        } else if (arg == "--data" && hasValue) {
            options.dataPath = argv[++i];
        } else if (arg == "--zone-port" && hasValue && ParseNumber(argv[++i], 1, 65535, value)) {
            options.zonePort = static_cast<std::uint16_t>(value);
        } else if (arg == "--sight-pace-ms" && hasValue &&
                   ParseNumber(argv[++i], 0, 3600000, value)) {
            options.sightPaceMs = static_cast<int>(value);
        } else if (arg == "--walkers-pace-ms" && hasValue &&
                   ParseNumber(argv[++i], 0, 3600000, value)) {
            options.walkersPaceMs = static_cast<int>(value);
        } else if (arg == "--combat-pace-ms" && hasValue &&
                   ParseNumber(argv[++i], 0, 3600000, value)) {
            options.combatPaceMs = static_cast<int>(value);
        } else if (arg == "--fault" && hasValue) {
            options.faults.push_back(argv[++i]);
        } else if (arg == "--scenario" && hasValue) {
            scenarioPath = argv[++i];
        } else {
            return Usage();
        }
    }
    devserver::DevServer server(options, stdout);
    for (const std::string& fault : options.faults) {
        std::string error;
        if (!server.ArmFault(fault, error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.accountsPath.empty()) {
        std::string error;
        if (!server.GetLogin().LoadAccounts(options.accountsPath, error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        if (keepAccounts) {
            server.GetLogin().KeepStoreIn(options.accountsPath);
        }
    }
    if (!scenarioPath.empty()) {
        std::string error;
        if (!server.LoadScenario(scenarioPath, error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
    }
    return server.Run();
}
