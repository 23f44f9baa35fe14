// The server menu, the report window's replies, the timed map marks and the NPC records
// through the game screen's window set (the minimap passing every mark to its full map
// first): whatever the bytes, every message is taken whole (the result is its length), no
// window reads outside the body, and the answers a menu sends are single bytes.
//
// Input: a run of messages, each a byte choosing the message (fuzz/MapMenusFuzzMessages.h,
// mod the count), a 16-bit body length (little-endian) and the body.
//
// The window set is made once on the demo data by the client's factory with the client's
// service hooks; the marks, the actors and the open windows of an input go with it.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWindowSetFuzzSupport.h"
#include "fuzz/MapMenusFuzzMessages.h"
#include "game/GameFrameWork.h"
#include "game/SightServices.h"
#include "ui/RkWin.h"
#include "windows/system/ServerMenuWin.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace map_menus_target {

namespace {

using fuzzing::Check;
using map_menus_fuzz::kMapMenusMessages;

fuzzing::ScreenFixtures* g_pkFixtures = nullptr;
GameFrameWork* g_pkGame = nullptr;

void MakeState() {
    g_pkFixtures = new fuzzing::ScreenFixtures; // lives for the process, as the client's screens do
    g_pkGame = fuzzing::MakeGameWithWindowSet(*g_pkFixtures);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 8192, [] { MakeState(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_pkGame) {
        MakeState();
    }
    fuzzing::ForEachFramedMessage(data, size, [](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const auto& message = kMapMenusMessages[selector % std::size(kMapMenusMessages)];
        const auto length = static_cast<std::int32_t>(body.size());
        const std::int32_t taken =
            g_pkGame->OnPacket(message.m_ucDepartment, message.m_usCommand, length, body.empty() ? nullptr : body.data());
        Check(taken == length);
        // The menu shown answers with one of its buttons and by its cancel.
        if (auto* menu = dynamic_cast<ServerMenuWin*>(g_pkGame->GetWin(GameWinSlot::ServerMenuWin))) {
            menu->Update(0.0f);
            menu->OnCommand(static_cast<std::int32_t>(selector % ServerMenuWin::kButtonCount), 0);
            menu->AnswerCancel();
        }
    });
    if (const auto& clear = GetSightServices().m_kClearMiniMap) {
        clear();
    }
    g_pkFixtures->m_pkCharacters->RemoveAll();
    for (GameWinSlot slot : {GameWinSlot::ServerMenuWin, GameWinSlot::ReportWin}) {
        if (RkWin* win = g_pkGame->GetWin(slot)) {
            g_pkFixtures->m_pkWindows->Close(win);
        }
    }
    g_pkFixtures->m_pkWindows->ProcessRequests();
    g_pkFixtures->m_pkWindows->Render(nullptr);
    return 0;
}

} // namespace map_menus_target
