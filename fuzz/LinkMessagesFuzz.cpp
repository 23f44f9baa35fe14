// The link screen (a map change onto another zone server) reads the new zone server's
// messages: the cipher seed (2/7, which sends the zone entry), the character's messages of
// department 4 (the base block among them), the stat block (6/2, which takes the player to
// the map) and the refusal (6/4). Whatever department, command and body arrive, in
// whatever order, the screen takes a message (answering the body's length) or leaves it
// (0) and reads nothing outside the body.
//
// Input: a run of messages, each its 16-bit opcode (department << 10 | command) and 16-bit
// body length (little-endian) and the body.
//
// The screen runs on the demo data, with the window manager and the network manager,
// whose connections call 127.0.0.1 port 1 (refused at once); it is started for each input
// towards the demo's first map and stopped after it. The screen switches its messages ask
// for (back to the game, or to the account screen) are dropped with the input: no other
// screen is registered, the messages' own work is what runs.

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ScreenFuzzSupport.h"
#include "gameapp/LinkFrameWork.h"
#include "login/LoginInfo.h"
#include "login/ZoneLoginMessages.h"
#include "ui/RkWin.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace link_messages_target {

namespace {

using fuzzing::Check;

struct LinkFuzzState : fuzzing::ScreenFixtures {
    std::unique_ptr<LinkFrameWork> m_pkLink;
    std::array<std::uint8_t, ZoneLogin::kOtherZoneTargetSize> m_kTarget{};
    std::vector<std::uint8_t> m_kSlot;
};

LinkFuzzState& State() {
    static LinkFuzzState* state = [] {
        auto* made = new LinkFuzzState; // lives for the process, as the client's screens do
        fuzzing::MakeScreenFixtures(*made);
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        Check(made->m_pkCharacters->CreateMainChar());
        Check(FieldScene::Instance().BuildSceneGraph());
        LinkFrameWork::ms_uiReconnectPauseMs = 0;
        LinkFrameWork::ms_uiReconnectJitterMs = 0;
        // The selected character, whose name the zone entry sends.
        made->m_kSlot.assign(130, 0);
        made->m_kSlot[0] = 1;
        std::memcpy(made->m_kSlot.data() + 4, "Demo", 4);
        ZoneLogin::OtherZoneTarget target;
        target.m_usMap = 1; // the demo's first map, whose loading picture the screen shows
        target.m_kAddress = "127.0.0.1";
        target.m_usPort = 1;
        target.m_usKey = 0x0321;
        made->m_kTarget = ZoneLogin::MakeOtherZoneTarget(target);
        made->m_pkLink = std::make_unique<LinkFrameWork>();
        return made;
    }();
    return *state;
}

} // namespace

// Longest input: a few messages, the largest a character's base block or stat block.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 16384, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LinkFuzzState& state = State();
    LoginInfo::Instance() = LoginInfo();
    AccountCharData& account = AccountCharData::Instance();
    account.SetAccountName("tester");
    account.SetCharSlots(state.m_kSlot.data(), state.m_kSlot.size(), 1);
    account.SetSelectedSlot(0);
    DataFileCheckList::Instance().Reset();
    fuzzing::PointConnectionsAtNothing();

    LinkFrameWork& link = *state.m_pkLink;
    RkFrameRecord record;
    record.b = reinterpret_cast<std::intptr_t>(state.m_kTarget.data());
    Check(link.Start(&record));
    std::size_t at = 0;
    while (at + 4 <= size) {
        const unsigned opcode = data[at] | data[at + 1] << 8;
        const std::size_t length =
            std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        // The body in a buffer of its own size, so a read past it is caught.
        const std::vector<std::uint8_t> body(data + at + 4, data + at + 4 + length);
        at += 4 + length;
        const std::int32_t taken = link.OnPacket(opcode >> 10, opcode & 0x3FF,
                                                 static_cast<std::int32_t>(body.size()),
                                                 body.empty() ? nullptr : body.data());
        Check(taken == 0 || taken == static_cast<std::int32_t>(body.size()));
    }
    link.Stop();
    // What the messages asked of the other screens, and the boxes they showed, go with
    // the input.
    RkFrameMgr::Instance().Shutdown();
    state.m_pkWindows->DestroyAll();
    state.m_pkWindows->ProcessRequests();
    NetMgr::Instance().DisconnectAll();
    return 0;
}

} // namespace link_messages_target
