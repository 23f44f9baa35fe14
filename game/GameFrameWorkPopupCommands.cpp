// The choices of the game's popup menu (window message 15): the entry's command number
// and its argument, the name the menu was opened for. Each choice sends its request or
// opens its window; the menu closes first.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/GuildJoinReqTask.h"
#include "game/QuestWinViews.h"
#include "game/RaidInfo.h"
#include "game/SocialWinViews.h"
#include "ui/PopupMenu.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <cstring>
#include <string>

namespace {

// The longest name an entry's argument may hold (the menus' name buffer is 256 bytes).
constexpr std::size_t kPopupNameMax = 255;
constexpr std::uint32_t kRideNotFoundText = 0x64868AD3; // TextData3
constexpr std::int32_t kAcademyGuideStep = 166;

// The name an entry carries: its argument points at the menu's name buffer; none for a
// null argument.
std::string PopupName(std::intptr_t pArgument) {
    const char* pcName = reinterpret_cast<const char*>(pArgument);
    return pcName ? std::string(pcName, strnlen(pcName, kPopupNameMax)) : std::string();
}

Char* FindCharByName(const std::string& kName) {
    CharacterManager* pkCharacters = CharacterManager::GetInstance();
    return pkCharacters && !kName.empty() ? pkCharacters->FindByName(kName.c_str()) : nullptr;
}

} // namespace

void GameFrameWork::RunPopupCommand(std::int32_t iCommand, std::intptr_t pArgument) {
    if (RkWin* pkMenu = GetWin(GameWinSlot::PopupMenuWin)) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkManager->IsRegistered(pkMenu)) {
            pkManager->Close(pkMenu);
        }
    }
    // Every command but the closing one and the leave requests acts on the menu's name.
    const std::string kText = PopupName(pArgument);
    const CharName kName = MakeCharName(kText);
    const bool bNamed = !kText.empty();
    switch (iCommand) {
    case 1:
        // The menu carries the name, not the actor: the actor is looked up now, so one
        // that left in the meantime gets no proposal.
        if (Char* pkActor = FindCharByName(kText); pkActor && pkActor->IsPlayerType()) {
            ProposeTrade(pkActor);
        }
        return;
    case 2:
        if (bNamed) {
            SendPartyInviteReq(kName);
        }
        return;
    case 3:
        if (bNamed) {
            SendPartyKickOutReq(kName);
        }
        return;
    case 4:
        if (bNamed) {
            SendPartyChangeMasterReq(kName);
        }
        return;
    case 5:
        SendPartyLeaveReq();
        return;
    case 6:
        if (Char* pkActor = FindCharByName(kText)) {
            StartFollowing(pkActor);
        }
        return;
    case 7:
        // The whisper line to the name opens in the chat input.
        if (bNamed) {
            TypeIntoChat(("/w " + kText + " ").c_str());
        }
        return;
    case 8:
        SendZoneMessage(4, 176, nullptr, 0);
        return;
    case 9:
        return;
    case 10:
        if (bNamed) {
            GuildJoinReqTask* pkTask = GuildJoinReqTask::GetInstance();
            pkTask->SetGuildName(kText.c_str());
            if (!pkTask->GetParentTarget()) {
                pkTask->SetParentTarget(this);
            }
        }
        return;
    case 1005:
        if (RkWin* pkWin = GetWin(GameWinSlot::HolyPromiseAddWin); pkWin && bNamed) {
            if (auto* pkRequest = GetView<INameRequestView>(GameWinSlot::HolyPromiseAddWin)) {
                pkRequest->SetRequestName(std::string(CharNameText(kName)).c_str());
            }
            ShowOnScreen(pkWin);
        }
        return;
    case 1014:
        // A member of a shown expedition party window: that window's row opens its filter
        // menu; otherwise the party windows mark the member.
        if (const RaidInfo* pkRaid = RaidInfo::GetInstance(); pkRaid && pkRaid->IsActive() && bNamed) {
            for (std::uint32_t uiParty = 0; uiParty < RaidInfo::kPartyCount; ++uiParty) {
                for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(uiParty); ++uiSlot) {
                    const RaidInfo::Member* pkMember = pkRaid->GetMemberAt(uiParty, uiSlot);
                    RkWin* pkWin = GetWin(GameWinSlot::ExpeditionPartyWin, uiParty);
                    if (pkMember && pkMember->m_kName == kName && pkWin && pkWin->IsShownWithParents()) {
                        if (auto* pkRows = GetView<IExpeditionPartyView>(GameWinSlot::ExpeditionPartyWin, uiParty)) {
                            pkRows->OpenRaidFilterMenu(static_cast<std::uint8_t>(uiSlot));
                        }
                        return;
                    }
                }
            }
        }
        if (const RaidInfo* pkRaid = RaidInfo::GetInstance(); pkRaid && pkRaid->IsActive() && bNamed) {
            const std::string kText(CharNameText(kName));
            if (IPartyView* pkParty = GetView<IPartyView>(GameWinSlot::PartyWin)) {
                pkParty->MarkMember(kText.c_str());
            }
            if (IExpeditionView* pkRaid = GetView<IExpeditionView>(GameWinSlot::ExpeditionWin)) {
                pkRaid->MarkMember(kText.c_str());
            }
        }
        return;
    case 1020:
        if (Char* pkActor = FindCharByName(kText)) {
            SelectActor(pkActor);
        }
        return;
    case 1023:
        SendRaidLeaveReq();
        return;
    case 1031:
        OpenCommunityTab(kTabAcademy);
        ShowPlayGuideStep(kAcademyGuideStep);
        return;
    case 1036:
        RideAlongWith(kText);
        return;
    case 1037:
        if (bNamed) {
            const std::string kOwn(AccountCharData::Instance().GetCharName());
            if (IVoteNamesView* pkVote = GetView<IVoteNamesView>(GameWinSlot::VoteWin)) {
                pkVote->SetVoteNames(kOwn.c_str(), kText.c_str());
            }
            SendVoteOpenReq();
        }
        return;
    default:
        break;
    }
    if (!bNamed) {
        return;
    }
    switch (iCommand) {
    case 1021:
        SendRaidInviteReq(kName);
        return;
    case 1022:
        SendRaidKickOutReq(kName);
        return;
    case 1024:
        SendRaidChangeMasterReq(kName);
        return;
    case 1025:
        SendRaid58(kName);
        return;
    case 1026:
        SendRaidSubMasterAddReq(kName);
        return;
    case 1027:
        SendRaidSubMasterRemoveReq(kName);
        return;
    case 1034:
        SendZoneMessage(49, 1, kName.data(), static_cast<std::uint32_t>(kName.size()));
        return;
    case 1035:
        SendFriendAddReq(kName);
        return;
    default:
        return;
    }
}

void GameFrameWork::RideAlongWith(const std::string& kName) {
    CharacterManager* pkCharacters = CharacterManager::GetInstance();
    const CharName kKey = MakeCharName(kName);
    char acKey[20] = {};
    std::memcpy(acKey, kKey.data(), sizeof(acKey));
    Char* pkPlayer = pkCharacters && !kName.empty() ? pkCharacters->FindPlayerByName(acKey) : nullptr;
    if (!pkPlayer) {
        ShowSystemMessage(TextData3::GetText(kRideNotFoundText));
        return;
    }
    // Only a summoned mount takes passengers: the request names the mount and a free seat.
    Char* pkVehicle = pkPlayer->GetVehicle();
    std::uint32_t uiSeat = 0;
    if (!pkVehicle || !pkVehicle->IsMover() || !static_cast<Mover*>(pkVehicle)->FindFreeSeat(uiSeat)) {
        return;
    }
    SendSummonBoardReq(pkVehicle->GetHandle(), static_cast<std::uint8_t>(uiSeat));
}
