// The game screen's social messages: the party (14), friends (21), charged items, holy
// promise and academy (36-38), instance levels (41), the chat block list (42), the
// expedition (44), renamed characters (45) and item moves into the academy storage (12/1),
// with a party and an expedition alive and the social windows open on the game's whole
// window set (the party finder, the four expedition party windows, the loot-option and
// loot-master windows, the shout window): whatever command and body arrive, no handler
// reads outside the body, every message is taken whole (the result is its length), the
// models keep their bounds (at most four other party members, five members per
// expedition party, a hundred friends, 20 rows of the party finder), and each open window
// survives a frame after it.
//
// Input: byte 0 picks the department and command (mod the count of the social commands),
// the rest is the body.

#include "data/AccountCharData.h"
#include "data/GuildAcademyStorage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWindowSetFuzzSupport.h"
#include "fuzz/SocialFuzzCommands.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/social/CPartyMatchWin.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace social_messages_target {

namespace {

// 44/5 is the longest fixed layout (542 bytes); lists of friends run longer.
constexpr std::size_t kSocialLongest = 1 + 4 + 100 * 72;

// The windows these messages fill, open while the messages come.
constexpr GameWinSlot kSocialOpenWindows[] = {GameWinSlot::CPartyMatchWin, GameWinSlot::ExpeditionLootOptionWin,
                                              GameWinSlot::ExpeditionLootSelectWin, GameWinSlot::RoarWin};

struct SocialFuzzState : fuzzing::ScreenFixtures {
    GameFrameWork* m_pkGame = nullptr;
    Party* m_pkParty = nullptr;
    RaidInfo* m_pkRaid = nullptr;
};

// The windows of the list and the four expedition party windows, opened.
void OpenSocialWindows(SocialFuzzState& kState) {
    for (GameWinSlot eSlot : kSocialOpenWindows) {
        if (RkWin* pkWin = kState.m_pkGame->GetWin(eSlot)) {
            kState.m_pkWindows->Open(pkWin);
        }
    }
    for (std::size_t i = 0; i < RaidInfo::kPartyCount; ++i) {
        if (RkWin* pkWin = kState.m_pkGame->GetWin(GameWinSlot::ExpeditionPartyWin, i)) {
            kState.m_pkWindows->Open(pkWin);
        }
    }
    kState.m_pkWindows->ProcessRequests();
}

SocialFuzzState& SocialFuzz() {
    static SocialFuzzState* s_pkState = [] {
        auto* pkState = new SocialFuzzState; // lives for the process, as the client's screens do
        pkState->m_pkGame = fuzzing::MakeGameWithWindowSet(*pkState);
        pkState->m_pkParty = Party::GetInstance() ? Party::GetInstance() : new Party;
        pkState->m_pkRaid = RaidInfo::GetInstance() ? RaidInfo::GetInstance() : new RaidInfo;
        AccountCharData::Instance().SetCharName("Me");
        OpenSocialWindows(*pkState);
        return pkState;
    }();
    return *s_pkState;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, kSocialLongest, [] { SocialFuzz(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    SocialFuzzState& kState = SocialFuzz();
    const SocialCommand& kCommand = kSocialCommands[data[0] % std::size(kSocialCommands)];
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 1, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult = kState.m_pkGame->OnPacket(kCommand.m_ucDepartment, kCommand.m_usCommand, iLength,
                                                           kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == iLength);
    fuzzing::Check(kState.m_pkParty->GetMemberCount() <= Party::kMaxMembers);
    for (std::uint32_t uiParty = 0; uiParty < RaidInfo::kPartyCount; ++uiParty) {
        fuzzing::Check(kState.m_pkRaid->GetPartySize(uiParty) <= RaidInfo::kSlotCount);
    }
    fuzzing::Check(kState.m_pkGame->GetSocialLists().m_kFriends.GetCount() <= FriendList::kCapacity);
    if (auto* pkMatch = dynamic_cast<CPartyMatchWin*>(kState.m_pkGame->GetWin(GameWinSlot::CPartyMatchWin))) {
        fuzzing::Check(!pkMatch->GetList() || pkMatch->GetList()->GetRowCount() <= CPartyMatchWin::kRowsPerPage);
    }
    // A frame of the open windows over what the message left.
    kState.m_pkWindows->ProcessRequests();
    for (RkWin* pkWin : kState.m_pkWindows->GetOpenWindows()) {
        pkWin->Update(1.0f);
    }
    kState.m_pkWindows->ProcessRequests();

    // Each input starts from no party and no expedition.
    kState.m_pkParty->Clear();
    kState.m_pkRaid->Reset();
    GuildAcademyStorage::Instance().Clear();
    // The frame manager holds the game with its window set for the process: only the
    // leaving mark goes.
    kState.m_pkGame->SetLeaving(false);
    OpenSocialWindows(kState);
    return 0;
}

} // namespace social_messages_target
