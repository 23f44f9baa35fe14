// What the development server reads besides its frames: the messages of its login,
// world-manager and zone roles, and the accounts file. Whatever a client sends, a role
// answers with bodies that fit a frame and a log line without line breaks; whatever the
// accounts file says, it is refused with a reason or read into a store that the world
// manager then lists and starts characters from; read as a scenario script, it is refused
// with a reason or its rules fire. The refusals a fault plays in place of an
// answer fit a frame too, and a fault read from the same text is armed or refused with a
// reason.
//
// Input: one byte choosing the role (0 login, 1 world manager, 2 zone) or the accounts
// file (3). For a role, the messages one connection sends, each as its 16-bit opcode
// (department << 10 | command) and 16-bit payload length (both little-endian) followed by
// the payload, answered over the store of a fixed accounts file. For the accounts file,
// the file's text.

#include "fuzz/DevServerSeed.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/devserver/DevDice.h"
#include "tools/devserver/DevFaults.h"
#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevGambleBank.h"
#include "tools/devserver/DevGambleDice.h"
#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevScenario.h"
#include "tools/devserver/DevStore.h"
#include "tools/devserver/DevWorldMgr.h"
#include "tools/devserver/DevZone.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver_messages_target {

namespace {

using fuzzing::Check;

void CheckReplies(const std::vector<devserver::DevReply>& replies, const std::string& note) {
    Check(note.find('\n') == std::string::npos && note.find('\r') == std::string::npos);
    for (const devserver::DevReply& reply : replies) {
        Check(reply.department < 64 && reply.command < 1024);
        Check(reply.payload.size() + 2 <= devserver::kMaxBody);
    }
}

// The dice tables' messages to one connection: at most one round's events a tick.
void CheckSends(const std::vector<std::pair<int, devserver::DevReply>>& sends, const std::string& note) {
    for (const auto& [to, reply] : sends) {
        Check(to == 1);
        CheckReplies({reply}, note);
    }
}

// The role's answers to every message of the input, from the given offset. The zone's
// store messages also go to the player stores, from two characters in turn, and its dice
// messages to the two houses' tables and the gamble house's purse, a second on between two
// messages.
void RunRole(std::uint8_t role, devserver::DevLogin& login, const std::uint8_t* data,
             std::size_t size) {
    devserver::DevWorldMgr world(login);
    devserver::DevZone zone(login);
    devserver::DevStore stores([](int id) { return static_cast<std::uint16_t>(500 + id); },
                               [](std::uint16_t handle) { return handle == 501 || handle == 502 ? handle - 500 : -1; },
                               [](int id) { return std::vector<int>{3 - id}; });
    devserver::DevDice houseDice;
    devserver::DevGambleDice gambleDice;
    // The gamble house's purse, told the gamble scenario's balances, settles the table's
    // rounds, paid at the demo's rates.
    devserver::DevGambleBank bank;
    bank.Saw(1, 4, 222, {0x88, 0x13, 0, 0, 0, 0, 0, 0, 0x87, 0xD6, 0x12, 0, 0, 0, 0, 0});
    gambleDice.SetRates({200, 200, 1100, 18100, 3100, 6100, 3100, 1800, 1300, 900, 700, 600, 200, 300, 400});
    gambleDice.SetSettle([&bank](int connection, std::int64_t change) { return bank.Settle(connection, change); });
    long long nowMs = 0;
    int storeTurn = 0;
    std::size_t at = 0;
    while (at + 4 <= size) {
        const unsigned opcode = data[at] | data[at + 1] << 8;
        const std::size_t length =
            std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        const std::vector<std::uint8_t> payload(data + at + 4, data + at + 4 + length);
        at += 4 + length;
        std::string note;
        std::vector<devserver::DevReply> replies;
        switch (role) {
        case 0:
            replies = login.Handle(opcode >> 10, opcode & 0x3FF, payload, note);
            break;
        case 1:
            replies = world.Handle(opcode >> 10, opcode & 0x3FF, payload, note);
            break;
        default:
            replies = zone.Handle(1, opcode >> 10, opcode & 0x3FF, payload, note);
            if (opcode >> 10 == 26) {
                std::string storeNote;
                for (const auto& [to, reply] : stores.Handle(1 + storeTurn, opcode & 0x3FF, payload, storeNote)) {
                    Check(to == 1 || to == 2);
                    CheckReplies({reply}, storeNote);
                }
                storeTurn ^= 1;
            }
            if (opcode >> 10 == 43 || opcode >> 10 == 47) {
                std::string diceNote;
                devserver::DevDice::Sends sends =
                    opcode >> 10 == 43 ? houseDice.Handle(1, 7, opcode & 0x3FF, payload, nowMs, diceNote)
                                       : gambleDice.Handle(1, 7, opcode & 0x3FF, payload, nowMs, diceNote);
                CheckSends(sends, diceNote);
            }
            if (opcode >> 10 == 47 || opcode >> 10 == 4) {
                // The purse reads the requests, and what a zone would tell (the same bytes).
                std::string bankNote;
                CheckSends(bank.Handle(1, opcode & 0x3FF, payload, bankNote), bankNote);
                CheckSends(bank.Saw(1, opcode >> 10, opcode & 0x3FF, payload), bankNote);
            }
            nowMs += 1000;
            CheckSends(houseDice.Tick(nowMs), note);
            CheckSends(gambleDice.Tick(nowMs), note);
            break;
        }
        CheckReplies(replies, note);
        for (const devserver::DevFaultAction action :
             {devserver::DevFaultAction::Refuse, devserver::DevFaultAction::Empty}) {
            devserver::DevFault fault;
            fault.action = action;
            fault.code = 327; // the zone's refusal that carries one byte more
            CheckReplies(
                {devserver::DevFaults::Refusal(fault, opcode >> 10, opcode & 0x3FF, payload)},
                note);
        }
    }
}

// The store read from a fuzzed file, as the roles hand it out: the world manager's login
// of the first character's account on the first world, its character list and a game
// start of every slot, and the zone login of every character with the way back.
void RunStore(devserver::DevLogin& login) {
    if (login.Chars().empty() || login.Worlds().empty()) {
        return;
    }
    std::vector<std::uint8_t> request(320, 0);
    const std::string& account = login.Chars().front().account;
    std::copy_n(account.begin(), std::min<std::size_t>(account.size(), 255), request.begin());
    const std::vector<std::uint8_t> key =
        devserver::DevLogin::WorldKey(login.Worlds().front().number);
    std::copy(key.begin(), key.end(), request.begin() + 256);
    devserver::DevWorldMgr world(login);
    std::string note;
    CheckReplies(world.Handle(3, 15, request, note), note);
    for (std::uint8_t slot = 0; slot < 6; ++slot) {
        CheckReplies(world.Handle(4, 1, {slot}, note), note);
    }
    devserver::DevZone zone(login);
    for (const devserver::DevChar& character : login.Chars()) {
        std::vector<std::uint8_t> zoneLogin(devserver::DevZone::kLoginSize, 0);
        const std::string& name = character.name;
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 20), zoneLogin.begin() + 2);
        CheckReplies(zone.Handle(1, 6, 1, zoneLogin, note), note);
        CheckReplies(zone.Handle(1, 4, 113, {}, note), note);
    }
}

} // namespace

// Longest input: a few dozen messages, or an accounts file of a few hundred lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0] % 4;
    devserver::DevLogin login;
    std::string error;
    if (mode == 3) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        devserver::DevFaults faults;
        std::string faultError;
        Check(faults.Arm(text, faultError) || !faultError.empty());
        // The same text as a scenario script: refused with a reason, or rules that fire
        // (a map change names a map of its list).
        devserver::DevScenario scenario;
        std::string scenarioError;
        if (scenario.Load(text, scenarioError)) {
            scenario.Start(1, 0);
            // A client message answered now or later (by the start of its body): the
            // answers go to the connection that asked, and a stopped one is owed nothing.
            const std::vector<std::uint8_t> body(data + 1, data + std::min<std::size_t>(size, 5));
            for (const auto& fired : scenario.OnMessage(12, 21, body, 1, 0)) {
                Check(fired.linkMap.size() <= devserver::DevScenario::kMaxMapName);
            }
            scenario.OnMessage(12, 21, body, 2, 0);
            scenario.Stop(2);
            for (const auto& [connection, fired] : scenario.Tick(86400000)) {
                Check(connection == 1 && fired.linkMap.size() <= devserver::DevScenario::kMaxMapName);
            }
        } else {
            Check(!scenarioError.empty());
        }
        if (!login.ParseAccounts(text, error)) {
            Check(!error.empty());
            return 0;
        }
        RunStore(login);
        return 0;
    }
    Check(login.ParseAccounts(fuzzing::kDevServerSeedAccounts, error));
    RunRole(mode, login, data + 1, size - 1);
    return 0;
}

} // namespace devserver_messages_target
