// The NPC dialogue's window actions on the game screen's whole window set: "opendlg" with
// whatever argument the dialogue's script gives, and "linkto" with whatever numbers. An
// argument that names no window opens none; "linkto" changes the face cut only for two
// numbers; nothing reads outside the text.
//
// Input: byte 0 chooses the word (even "opendlg", odd "linkto"), byte 1 the inventory's
// click mode before the action, the rest is the argument (cut at its first zero byte, as
// the dialogue's texts are).
//
// The window set is made once on the demo data by the client's factory; every window the
// input opened is closed again after it.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWindowSetFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <string>

namespace npc_dialog_windows_target {

namespace {

using fuzzing::Check;

constexpr std::size_t kDialogHeader = 2;
constexpr std::size_t kDialogLongest = kDialogHeader + 256;

// The arguments "opendlg" knows.
bool IsKnownWindow(const std::string& kArgument) {
    for (const char* pcKnown : {"itemupgrade", "weapontitle", "enchant", "kingdomquestwin", "make_karis",
                                "guildmenu", "moverupgrade", "itemmix"}) {
        if (kArgument == pcKnown) {
            return true;
        }
    }
    return false;
}

struct DialogFuzzState : fuzzing::ScreenFixtures {
    GameFrameWork* m_pkGame = nullptr;
};

DialogFuzzState& State() {
    static DialogFuzzState* state = [] {
        auto* made = new DialogFuzzState; // lives for the process, as the client's screens do
        made->m_pkGame = fuzzing::MakeGameWithWindowSet(*made);
        return made;
    }();
    return *state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, kDialogLongest, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kDialogHeader) {
        return 0;
    }
    DialogFuzzState& state = State();
    const bool bLink = (data[0] & 1) != 0;
    GameFrameWork::SetInventoryMode(data[1]);
    // The text in a string of its own size, so a read past its end is caught.
    const std::string kArgument(reinterpret_cast<const char*>(data + kDialogHeader), size - kDialogHeader);
    const std::string kText = std::string(bLink ? "linkto " : "opendlg ") + kArgument.c_str();
    const std::size_t uiOpenBefore = state.m_pkWindows->GetOpenWindows().size();
    GameFrameWork::NpcAction kAction;
    kAction.m_pcText = kText.c_str();
    state.m_pkGame->OnMessage(37, &kAction, nullptr);
    state.m_pkWindows->ProcessRequests();
    const GameFrameWork::NpcActionWords kWords = GameFrameWork::SplitNpcAction(kText.c_str());
    if (!bLink && !IsKnownWindow(kWords.m_kArgument)) {
        // An argument that names no window opens none and leaves the click mode.
        Check(state.m_pkWindows->GetOpenWindows().size() == uiOpenBefore);
        Check(GameFrameWork::GetInventoryMode() == data[1]);
    }
    state.m_pkWindows->CloseAll();
    state.m_pkWindows->ProcessRequests();
    GameFrameWork::SetGemWinFromDialog(false);
    return 0;
}

} // namespace npc_dialog_windows_target
