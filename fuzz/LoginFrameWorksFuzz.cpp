// Server messages reach the login screens through their frameworks' message handlers: the
// account screen (login server), the world-manager login, the zone login, the character
// select screen and the character creation screen. Whatever department, command and body
// arrive, in whatever order, a handler takes the message (answering the body's length) or
// leaves it (0), reads nothing outside the body, and the screen switches it asks for run.
//
// Input: one byte choosing the screen (0 account, 1 world-manager login, 2 zone login,
// 3 character select, 4 character creation), then the messages, each its 16-bit opcode
// (department << 10 | command) and 16-bit body length (little-endian) and the body.
//
// The screens run on the demo data with its tables, the window manager and the network
// manager, whose connections call 127.0.0.1 port 1 (refused at once): starting a screen
// costs far more than its messages, so a started screen stays up from one input to the
// next, and each input starts from the same account (three characters, slot 0 chosen)
// and login records. Screen switches a message asks for are carried out after it, and the
// chosen screen is started again when one left it.

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ScreenFuzzSupport.h"
#include "login/AccountFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "ui/MsgBox.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace login_frameworks_target {

namespace {

using fuzzing::Check;

// A 130-byte slot record: slot number, name, level, map and looks (class, gender).
std::vector<std::uint8_t> LoginFuzzSlot(std::uint8_t slot, const char* name, std::uint8_t jobClass,
                                        bool male) {
    std::vector<std::uint8_t> record(130, 0);
    record[0] = static_cast<std::uint8_t>(slot + 1);
    std::memcpy(record.data() + 4, name, std::strlen(name));
    record[24] = 10;
    record[26] = slot;
    std::memcpy(record.data() + 27, "Rou", 3);
    record[44] = static_cast<std::uint8_t>(jobClass << 2 | (male ? 0x80 : 0));
    std::memset(record.data() + 48, 0xFF, 40);
    return record;
}

struct LoginFuzzState : fuzzing::ScreenFixtures {
    std::vector<std::uint8_t> m_kSlots;
};

RkFrameMgr& Frames() {
    return RkFrameMgr::Instance();
}

LoginFuzzState& State() {
    static LoginFuzzState* state = [] {
        auto* made = new LoginFuzzState; // lives for the process, as the client's screens do
        fuzzing::MakeScreenFixtures(*made);
        for (const auto& slot :
             {LoginFuzzSlot(0, "Demo", 1, true), LoginFuzzSlot(2, "Tarn", 11, false),
              LoginFuzzSlot(4, "Vok", 21, true)}) {
            made->m_kSlots.insert(made->m_kSlots.end(), slot.begin(), slot.end());
        }
        Frames().Register(new AccountFrameWork);
        Frames().Register(new LoginWorldNetFrameWork);
        Frames().Register(new ZoneLoginNetFrameWork);
        Frames().Register(new CharSelectFrameWork);
        Frames().Register(new CharCreateFrameWork);
        Frames().Init();
        return made;
    }();
    return *state;
}

// The account and login records every input starts from.
void ResetRecords(const LoginFuzzState& state) {
    LoginInfo::Instance() = LoginInfo();
    LoginInfo& info = LoginInfo::Instance();
    std::memcpy(info.m_acZoneAddress, "127.0.0.1", 10);
    info.m_uiZonePort = 1;
    info.m_usWorldSession = 7;
    AccountCharData& account = AccountCharData::Instance();
    account.SetAccountName("tester");
    account.SetCharSlots(state.m_kSlots.data(), state.m_kSlots.size(), 3);
    account.SetSelectedSlot(0);
    ZoneLoginNetFrameWork::ClearMarks();
    DataFileCheckList::Instance().Reset();
    fuzzing::PointConnectionsAtNothing();
}

RkFrameWorkId ScreenId(std::uint8_t screen) {
    switch (screen) {
    case 0:
        return &AccountFrameWork::ms_RTTI;
    case 1:
        return &LoginWorldNetFrameWork::ms_RTTI;
    case 2:
        return &ZoneLoginNetFrameWork::ms_RTTI;
    case 3:
        return &CharSelectFrameWork::ms_RTTI;
    default:
        return &CharCreateFrameWork::ms_RTTI;
    }
}

std::int32_t Deliver(RkFrameWork* frame, std::uint8_t screen, std::uint32_t department,
                     std::uint32_t command, const std::vector<std::uint8_t>& body) {
    const auto length = static_cast<std::int32_t>(body.size());
    const std::uint8_t* bytes = body.empty() ? nullptr : body.data();
    switch (screen) {
    case 0:
        return static_cast<AccountFrameWork*>(frame)->OnPacket(department, command, length, bytes);
    case 1:
        return static_cast<LoginWorldNetFrameWork*>(frame)->OnPacket(department, command, length,
                                                                     bytes);
    case 2:
        return static_cast<ZoneLoginNetFrameWork*>(frame)->OnPacket(department, command, length,
                                                                    bytes);
    case 3:
        return static_cast<CharSelectFrameWork*>(frame)->OnPacket(department, command, length,
                                                                  bytes);
    default:
        return static_cast<CharCreateFrameWork*>(frame)->OnPacket(department, command, length,
                                                                  bytes);
    }
}

} // namespace

// Longest input: a few dozen messages.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 16384, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoginFuzzState& state = State();
    if (size == 0) {
        return 0;
    }
    const std::uint8_t screen = data[0] % 5;
    const RkFrameWorkId id = ScreenId(screen);
    ResetRecords(state);
    if (!Frames().IsRunning(id) && !Frames().Start(id, nullptr)) {
        return 0;
    }
    RkFrameWork* frame = Frames().GetFrameWork(id);
    Check(frame != nullptr);
    std::size_t at = 1;
    while (at + 4 <= size && frame->IsRunning()) {
        const unsigned opcode = data[at] | data[at + 1] << 8;
        const std::size_t length =
            std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        // The body in a buffer of its own size, so a read past it is caught.
        const std::vector<std::uint8_t> body(data + at + 4, data + at + 4 + length);
        at += 4 + length;
        const std::int32_t taken = Deliver(frame, screen, opcode >> 10, opcode & 0x3FF, body);
        Check(taken == 0 || taken == static_cast<std::int32_t>(body.size()));
        Frames().ProcessCommands();
    }
    // The message boxes the input showed wait for a player who never comes: they go with
    // the input, or they pile up and every later box's opening updates them all again.
    for (RkWin* window : state.m_pkWindows->GetOpenWindows()) {
        if (NiDynamicCast<MsgBox>(window)) {
            state.m_pkWindows->Destroy(window);
        }
    }
    // The frame's end, as the program's drawing step has it (without a renderer): the
    // window root drops the empty slots that windows brought to the front left behind.
    state.m_pkWindows->Render(nullptr);
    return 0;
}

} // namespace login_frameworks_target
