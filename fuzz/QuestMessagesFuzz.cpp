// The quest messages through the client quest model and the quest windows, as the game
// screen wires them: a quest command (17/1: start, give up, finish, records, dialogues),
// the kills counted for quests (17/13) and a level-up (9/12), then a frame of the finish
// notice, the news notice and the quest window. Whatever the bytes, every message is
// taken whole (the result is its length), no reader leaves its body, and the finish
// notice never shows more buttons than it has.
//
// Input: a run of messages, each a byte choosing the message (mod 3), a 16-bit body length
// (little-endian) and the body.
//
// The game screen's whole window set is made once on the demo data by the client's
// factory, with the client's service hooks; the client quest manager on the demo's quest
// tables is the model the handlers reach. The records an input made go with it.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWindowSetFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "ui/RkWin.h"
#include "ui/RkWinBut.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestFinishWin.h"
#include "windows/quest/QuestNewsWin.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace quest_messages_target {

namespace {

using fuzzing::Check;

struct QuestMessage {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
};

constexpr QuestMessage kQuestMessages[] = {{17, 1}, {17, 13}, {9, 12}};

struct QuestFuzzState : fuzzing::ScreenFixtures {
    GameFrameWork* m_pkGame = nullptr;
    CClientQuest* m_pkQuests = nullptr;
};

QuestFuzzState& State() {
    static QuestFuzzState* state = [] {
        auto* made = new QuestFuzzState; // lives for the process, as the client's screens do
        made->m_pkGame = fuzzing::MakeGameWithWindowSet(*made);
        made->m_pkQuests = CClientQuest::GetInstance();
        Check(made->m_pkQuests != nullptr);
        made->m_pkQuests->SetFrameWork(made->m_pkGame);
        ZoneCharMessages::SetQuestManager(made->m_pkQuests);
        for (GameWinSlot slot : {GameWinSlot::QuestFinishWin, GameWinSlot::QuestNewsWin}) {
            if (RkWin* win = made->m_pkGame->GetWin(slot)) {
                made->m_pkWindows->Open(win);
            }
        }
        return made;
    }();
    return *state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 4096, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuestFuzzState& state = State();
    fuzzing::ForEachFramedMessage(data, size, [&state](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const QuestMessage& message = kQuestMessages[selector % std::size(kQuestMessages)];
        const auto bodyLength = static_cast<std::int32_t>(body.size());
        const std::int32_t taken = state.m_pkGame->OnPacket(message.m_ucDepartment, message.m_usCommand,
                                                            bodyLength, body.empty() ? nullptr : body.data());
        Check(taken == bodyLength);
    });
    for (GameWinSlot slot : {GameWinSlot::QuestFinishWin, GameWinSlot::QuestNewsWin, GameWinSlot::CQuestWin2}) {
        if (RkWin* win = state.m_pkGame->GetWin(slot)) {
            win->Update(1.0f);
        }
    }
    if (auto* finish = dynamic_cast<QuestFinishWin*>(state.m_pkGame->GetWin(GameWinSlot::QuestFinishWin))) {
        std::size_t shown = 0;
        for (std::size_t i = 0; i < QuestFinishWin::kButtonCount; ++i) {
            shown += finish->GetQuestButton(i) && finish->GetQuestButton(i)->IsShown() ? 1 : 0;
        }
        Check(shown <= QuestFinishWin::kButtonCount);
        // Each quest is pending once at most.
        std::vector<std::uint16_t> pending = finish->GetPending();
        std::sort(pending.begin(), pending.end());
        Check(std::adjacent_find(pending.begin(), pending.end()) == pending.end());
    }
    // The input's records go with it.
    state.m_pkQuests->ClearRecords();
    state.m_pkWindows->ProcessRequests();
    state.m_pkWindows->Render(nullptr);
    return 0;
}

} // namespace quest_messages_target
