// The class-specific steps of the game screen's window set still asked through the window
// services (the classes not yet speaking a view of the game's).

#include "client/GameWindowFactory.h"

#include "client/GameWindowClassIncludes.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/SocialWinUpdate.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The social windows' updates: the central information window shows the expedition
// notice; the party, community and expedition windows answer once their classes are built.
std::int64_t RunSocialUpdate(RkWin* pkWin, const SocialWinUpdate& kUpdate) {
    // A guild window answers Refresh alone; any other kind ends here with 0 and doesn't reach the
    // switch below.
    if (auto* guild = dynamic_cast<GuildWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::Refresh) {
            guild->Refresh();
        }
        return 0;
    }
    if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::ShowFaceCut) {
            // The NPC's second greeting block; the first close ends it.
            dialog->OpenNpcMenu(static_cast<std::uint16_t>(kUpdate.m_iA), 1);
            dialog->SetKeepOpen(false);
        } else if (kUpdate.m_eKind == SocialWinKind::AddDialogButton && kUpdate.m_pucData) {
            // The action is built from pointer and size, so its bytes need no closing zero. It is
            // handed on through c_str(), so a zero byte inside it would end it early.
            const std::string action(reinterpret_cast<const char*>(kUpdate.m_pucData), kUpdate.m_uiSize);
            dialog->AddPendingButton(action.c_str(), kUpdate.m_pcText);
        }
        return 0;
    }
    // Windows that are neither the guild window nor the NPC dialogue come this far, a null one
    // included, since the casts above give null for it.
    switch (kUpdate.m_eKind) {
    case SocialWinKind::ShowLargeInform:
        if (auto* inform = dynamic_cast<GTInformWin*>(pkWin); inform && kUpdate.m_pcText) {
            // The colour is packed with red in the top byte, then green, blue and alpha. Each byte
            // is scaled to 0..1: 0xFF8000FF gives 1.0, about 0.5, 0.0 and 1.0.
            const auto uiColour = static_cast<std::uint32_t>(kUpdate.m_iA);
            const NiColorA kColour((uiColour >> 24 & 0xFF) / 255.0f, (uiColour >> 16 & 0xFF) / 255.0f,
                                   (uiColour >> 8 & 0xFF) / 255.0f, (uiColour & 0xFF) / 255.0f);
            // The time travels as whole thousandths, so 2500 is handed on as 2.5.
            inform->ShowInform(kUpdate.m_pcText, kColour, false, static_cast<float>(kUpdate.m_iB) / 1000.0f);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

// Runs one step on pkWin. What iValue holds depends on the step: a plain number, two 32-bit
// halves, or the address of text or a struct that must stay valid during the call. Each step casts
// pkWin to the class it needs; a null window or one of another class gives 0. A 0 can therefore
// mean "no" as well as "not done".
std::int64_t RunGameWindowStep(GameWinStep eStep, RkWin* pkWin, RkWin* pkOther,
                               std::int64_t iValue) {
    (void)pkOther;
    switch (eStep) {
    case GameWinStep::RecomputeQuestNews:
        if (auto* news = dynamic_cast<QuestNewsWin*>(pkWin)) {
            // The value is cut to eight bits, so only 0 to 255 arrive unchanged; 300 would arrive
            // as 44.
            return news->RecomputeForLevel(static_cast<std::uint8_t>(iValue)) ? 1 : 0;
        }
        return 0;
    case GameWinStep::UpdateQuestListLevel:
        if (auto* quests = dynamic_cast<CQuestWin2*>(pkWin)) {
            quests->UpdateForLevel(static_cast<std::uint8_t>(iValue));
        }
        return 0;
    case GameWinStep::ShowGuildWarInform:
        if (auto* inform = dynamic_cast<GuildWarInformWin*>(pkWin)) {
            inform->ShowInform(TextData::GetText(static_cast<std::uint32_t>(iValue)));
        }
        return 0;
    case GameWinStep::SocialUpdate:
        // iValue must be the address of a SocialWinUpdate whatever the window is, as it is turned
        // into a reference before the window's class is looked at.
        return RunSocialUpdate(pkWin, *reinterpret_cast<const SocialWinUpdate*>(iValue));
    case GameWinStep::SetOptionBase:
        // The one step that uses pkOther: pkWin is the page and pkOther the frame that takes it.
        // Both must be of the right class, or nothing is added.
        if (auto* page = dynamic_cast<OptionPageWin*>(pkWin)) {
            if (auto* frame = dynamic_cast<OptionBaseWin*>(pkOther)) {
                frame->AddPage(page);
            }
        }
        return 0;
    case GameWinStep::ReloadGraphicOptions:
        if (auto* graphic = dynamic_cast<OptionGraphicWin*>(pkWin)) {
            graphic->TakeLiveRecord();
        }
        return 0;
    case GameWinStep::SetGraphicResolution:
        if (auto* graphic = dynamic_cast<OptionGraphicWin*>(pkWin)) {
            // The high half is the first argument and the low half the second: (1024 << 32) | 768
            // gives 1024 and 768. The unsigned cast makes the shift bring in zeros.
            graphic->SetResolutionText(static_cast<std::uint32_t>(static_cast<std::uint64_t>(iValue) >> 32),
                                       static_cast<std::uint32_t>(iValue & 0xFFFFFFFF));
        }
        return 0;
    case GameWinStep::EnterKeyBindings:
        if (auto* keys = dynamic_cast<KeyRemappingWin*>(pkWin)) {
            keys->EnterGame(iValue != 0);
        }
        return 0;
    case GameWinStep::SetPrisonTargetName:
        if (auto* prison = dynamic_cast<GMPrisonWin*>(pkWin)) {
            // The value is the address of the name's text and goes on untested, so 0 arrives as a
            // null pointer.
            prison->SetTargetName(reinterpret_cast<const char*>(iValue));
        }
        return 0;
    case GameWinStep::LoadNpcFaceCut:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            // Here the low half comes first, the reverse of the resolution step: (5 << 32) | 7
            // calls LoadFaceCut(7, 5). Both halves are signed, so a caller packing a negative low
            // half must mask it to 32 bits, or its sign bits overwrite the high half.
            dialog->LoadFaceCut(static_cast<std::int32_t>(iValue & 0xFFFFFFFF),
                                static_cast<std::int32_t>(iValue >> 32));
        }
        return 0;
    case GameWinStep::CloseNpcDialog:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            dialog->CloseDialog();
        }
        return 0;
    case GameWinStep::OpenNpcDialogWithFace:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin); dialog && iValue) {
            const auto& face = *reinterpret_cast<const GameNpcFace*>(iValue);
            const DataRow pet = FindPupMainRow(face.m_uiPetId);
            // An id without a row gives an empty face name, and the dialogue still opens with its
            // text. The string keeps its own copy, which c_str() needs to end in a zero.
            const std::string faceName(pet ? pet.Text(4, 32) : std::string_view());
            dialog->OpenWithFace(faceName.c_str(), face.m_pcText, false);
            // The dialogue is filled before the manager opens it; without a manager it is filled
            // but not opened from here.
            if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
                manager->Open(dialog);
            }
        }
        return 0;
    case GameWinStep::IsCardBusy:
    case GameWinStep::IsCollectCardBusy:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin)) {
            return card->IsBusy() ? 1 : 0;
        }
        return 0;
    case GameWinStep::ResetCollectCard:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin)) {
            card->Reset();
        }
        return 0;
    case GameWinStep::OpenCollectCard:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            card->ShowCard(view.m_uiCardId, view.m_uiStars, view.m_uiSerial, view.m_bUnidentified);
            // This is the sole difference from ShowCardView, which shows the same card without the
            // flash. The card is set first, then the flash starts on it.
            card->StartFlash();
        }
        return 0;
    case GameWinStep::ShowCardView:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            card->ShowCard(view.m_uiCardId, view.m_uiStars, view.m_uiSerial, view.m_bUnidentified);
        }
        return 0;
    case GameWinStep::IsShowingCardView:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            // Only the card id and the serial are compared; a view differing in stars or in the
            // unidentified flag still counts as the same card.
            return card->IsShowingCard(view.m_uiCardId, view.m_uiSerial) ? 1 : 0;
        }
        return 0;
    case GameWinStep::SetMouseControlMode:
        if (auto* control = dynamic_cast<mhMouseControlWin*>(pkWin)) {
            control->SetMode(static_cast<int>(iValue));
        }
        return 0;
    case GameWinStep::PlaceMouseControl:
        if (auto* control = dynamic_cast<mhMouseControlWin*>(pkWin)) {
            // The high half is x and the low half y, both signed. The control's own offset is
            // taken off: a point of 400, 300 with an offset of 16, 8 puts the window at 384, 292.
            control->SetPos(static_cast<std::int32_t>(iValue >> 32) - control->GetOffsetX(),
                            static_cast<std::int32_t>(iValue & 0xFFFFFFFF) - control->GetOffsetY());
        }
        return 0;
    case GameWinStep::KingdomQuestAllowsVote:
        if (auto* quests = dynamic_cast<KingdomQuestWin*>(pkWin)) {
            return quests->CurrentQuestAllowsVote() ? 1 : 0;
        }
        return 0;
    case GameWinStep::SetVoteNames:
        if (auto* vote = dynamic_cast<VoteWin*>(pkWin); vote && iValue) {
            // iValue is the address of an array of two text pointers, the user's name first and
            // the target's second.
            const auto* names = reinterpret_cast<const char* const*>(iValue);
            vote->SetUserName(names[0]);
            vote->SetTargetName(names[1]);
        }
        return 0;
    case GameWinStep::IsKingdomQuestPlayer:
        // Without a player list or a name the answer is 0, the same as for a name that isn't in
        // the list.
        if (auto* quests = dynamic_cast<KingdomQuestWin*>(pkWin); quests && quests->GetPlayerList() && iValue) {
            return quests->GetPlayerList()->HasPlayer(reinterpret_cast<const char*>(iValue)) ? 1 : 0;
        }
        return 0;
    default:
        // The steps of the classes still to be built do nothing.
        return 0;
    }
}
