// Server messages whose bodies the game screen's windows read themselves, through the
// client's wiring of the game to its windows: the chat window's spam settings (2/69), the
// character sheet's passive bonus entries (4/223), the minimap's NPC marks (7/8, 7/9,
// 7/14) and map marks (27/23), the item shop's repurchase entries (12/92, 12/93), the
// key remapping's server defaults (28/68), the inventory's side pages (12/33 charged goods,
// 12/45 compensation items) and a charged good's take-out answer (12/35), the gem windows'
// answers (12/65, 12/67), a script message (27/18), and the HUD's: the server clock (2/73),
// a notice on the announcement lines (8/17) and the prison clock (31/3, 31/5), and with the
// skill book's power-up, trade choice and reset windows and the production window open,
// the skill department (18/x) and a product's answer to the production task (8/59), and the
// travel dialogs': the gate channel list (6/31), the wing stone's save and flight answers
// (6/21, 6/23) with its window open, the chat colour answer (12/86) during a spin, the class
// change offer (12/96) and the pet naming (53/5), and the mount status windows': a riding
// pet mounted (8/63) and its hunger (8/70), a mover boarded (51/2) and its hunger (51/10),
// a feed's or riding item's use answered (12/22), and the title windows': a weapon title's
// result (23/2), a character title's result (24/2) and the title removal's opening
// (36/11), and the special shops' and the vault badge's: the skill trainer reopened (15/4)
// and filled (15/10), the soul-stone prices (15/5), the special shop's table (15/11) and
// the vault key's countdown (4/212), each window open, and the item mall's answer (2/111,
// its page window recorded, not opened), and the item upgrade's results (12/24, 12/110,
// 12/112) with its roulette running, a random option roll and its application (12/84,
// 12/98) and a Karis answer (12/43), the mount upgrade's, term extension's, mix's and
// option recovery's answers (12/82, 12/88, 12/106, 12/108), the minimon's automatic use
// messages (4/291-4/301), and the card collection's login lists (4/228, 4/231, 4/234)
// and answers (49/5, 49/6, 49/7, 49/11, 49/15, 49/19), and the kingdom quest's and the
// events' windows: the quest timer (2/16), the attendance (4/237, 4/240, 4/242, 4/245,
// 4/246), the kingdom quest's rankings, lives, counts and scores (22/20 to 22/61) and the
// scenario's timers, stop-watch and ranking (27/22 to 27/34). Whatever the bytes, every
// message is taken whole (the result is its length) and no window reads outside the body.
//
// Input: a run of messages, each a byte choosing the message (mod the count of the listed
// ones), a 16-bit body length (little-endian) and the body.
//
// The game screen's whole window set is made once on the demo data by the client's
// factory, with the client's service hooks; the item shop is shown, as the repurchase
// entries reach only a shown shop, and so are the inventory's charged-goods tab and the
// three-row gem window. The production task runs with its window open on the alchemy
// trade. The actors and marks an input made go with it.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWindowBodiesList.h"
#include "fuzz/GameWindowSetFuzzSupport.h"
#include "data/LearnedSkills.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "game/ProductTask.h"
#include "game/SightServices.h"
#include "ui/RkWin.h"
#include "ui/WebCtrlWindow.h"
#include "windows/character/SkillWin.h"
#include "windows/items/ProductionWin.h"
#include "windows/items/ItemUpgradeWin.h"
#include "windows/system/ChatColorSpinWin.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace game_window_bodies_target {

namespace {

using fuzzing::Check;

struct WindowFuzzState : fuzzing::ScreenFixtures {
    GameFrameWork* m_pkGame = nullptr;
};

WindowFuzzState& State() {
    static WindowFuzzState* state = [] {
        auto* made = new WindowFuzzState; // lives for the process, as the client's screens do
        // The item mall's page window never reaches a browser.
        SetWebCtrlOpener([](const WebCtrlRequest&) { return true; });
        // The random option window needs its progress scene from the effect manager.
        made->m_pkGame = fuzzing::MakeGameWithWindowSet(*made, [] {
            static EffectMgr effects; // lives for the process, as the client's does
            effects.Initialize();
        });
        if (RkWin* shop = made->m_pkGame->GetWin(GameWinSlot::ItemShopWin)) {
            made->m_pkWindows->Open(shop);
            shop->Show(true);
        }
        for (RkWin* win : {made->m_pkGame->GetWin(GameWinSlot::InventoryWin),
                           made->m_pkGame->GetWin(GameWinSlot::EnchantGemWin, 2)}) {
            if (win) {
                made->m_pkWindows->Open(win);
                win->Show(true);
            }
        }
        if (RkWin* inventory = made->m_pkGame->GetWin(GameWinSlot::InventoryWin)) {
            inventory->OnCommand(15, 0); // the charged-goods tab
        }
        // The skill windows and production, on a trade with its recipes.
        AddLearnedSkill(1, nullptr, 0);
        AddLearnedSkill(29101, nullptr, 0);
        AddLearnedSkill(20100, nullptr, 1500);
        if (auto* book = dynamic_cast<SkillWin*>(made->m_pkGame->GetWin(GameWinSlot::SkillWin))) {
            made->m_pkWindows->Open(book);
            book->RefreshSkillList();
            book->OnCommand(SkillWin::CMD_POWER_ROW, 0);
            book->OpenProductSkillSelect();
            book->OpenSkillInitWin(1);
        }
        new ProductTask(ITask::GetRootTask());
        TickTasks(0.0f);
        if (auto* production = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin())) {
            production->OpenForSkill(29101);
        }
        // The wing stone open and the chat colour spinning.
        if (RkWin* wing = made->m_pkGame->GetWin(GameWinSlot::WingStoneWin)) {
            made->m_pkWindows->Open(wing);
        }
        if (auto* spin = dynamic_cast<ChatColorSpinWin*>(made->m_pkGame->GetWin(GameWinSlot::ChatColorSpinWin))) {
            made->m_pkWindows->Open(spin);
            spin->StartSpin(0.0f);
        }
        return made;
    }();
    return *state;
}

} // namespace

// Longest input: a few messages, the largest a list of mob records.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 16384, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WindowFuzzState& state = State();
    // The upgrade's roulette runs, so that its results are heard.
    auto* upgrade = dynamic_cast<ItemUpgradeWin*>(state.m_pkGame->GetWin(GameWinSlot::ItemUpgradeWin));
    if (upgrade) {
        upgrade->SendRequest();
    }
    fuzzing::ForEachFramedMessage(data, size, [&state](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const game_window_bodies::WindowMessage& message =
            game_window_bodies::kWindowMessages[selector % std::size(game_window_bodies::kWindowMessages)];
        const auto bodyLength = static_cast<std::int32_t>(body.size());
        const std::int32_t taken = state.m_pkGame->OnPacket(message.m_ucDepartment, message.m_usCommand,
                                                            bodyLength, body.empty() ? nullptr : body.data());
        // The take-out answer has no row of its own: only a running take-out task hears it.
        const bool bTaskOnly = message.m_ucDepartment == 12 && message.m_usCommand == 35;
        Check(taken == bodyLength || bTaskOnly);
    });
    // The actors and marks of the input go with it (the repurchase list keeps at most 42
    // entries).
    if (const auto& clear = GetSightServices().m_kClearMiniMap) {
        clear();
    }
    state.m_pkCharacters->RemoveAll();
    if (upgrade) {
        upgrade->Update(1.0f);
        upgrade->Reset();
    }
    state.m_pkWindows->ProcessRequests();
    // The frame's end, as the program's drawing step has it (without a renderer): the
    // window root drops the empty slots the input's windows left behind.
    state.m_pkWindows->Render(nullptr);
    return 0;
}

} // namespace game_window_bodies_target
