// The player's target keys (self, the party members, the next monster, attack), the emote
// keys, the private store question and the records some framework messages carry.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/Party.h"
#include "game/RequestFrame.h"
#include "platform/KeyboardFocus.h"
#include "ui/MsgBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// The main character is seated on a mini-house object.
constexpr std::int32_t kTargetSeatedActionState = 4;
// The emote states of a character: playing and frozen.
constexpr std::int32_t kEmotePlaying = 1;
constexpr std::int32_t kEmoteFrozen = 2;
// The longest emote time 8/34 carries.
constexpr float kMaxEmoteMs = 65535.0f;

// The private store question (TextData), its box style (three choices and cancel) and its
// play-guide entry.
constexpr std::uint32_t kStoreQuestionText = 0x42325082;
constexpr std::uint32_t kStoreMetamorphText = 0x3AB2967C; // TextData2
constexpr std::uint32_t kStoreHiddenOthersText = 0x9B756275;
constexpr std::int32_t kStoreQuestionStyle = 4;
constexpr std::int32_t kStoreQuestionGuide = 53;

// The prison request of framework message 250: its remark (TextData2, the own name and the
// named one), its reason (TextData2) and its minutes.
constexpr std::uint32_t kPrisonRemarkText = 0x9BB6A8F5;
constexpr std::uint32_t kPrisonReasonText = 0x98A3EBF9;
constexpr std::uint16_t kPrisonMinutes = 30000;

// The actor a target key settles on: a vehicle is targeted through its driver, a
// passenger through its vehicle; null for a vehicle nobody drives.
Char* RideTargetOf(Char* pkActor) {
    if (auto* pkMover = dynamic_cast<Mover*>(pkActor)) {
        return pkMover->GetOccupant(0);
    }
    if (Char* pkVehicle = pkActor->GetVehicle(); pkVehicle && pkActor->GetSeat() != 0) {
        return pkVehicle;
    }
    return pkActor;
}

} // namespace

bool GameFrameWork::SelectTargetActor(Char* pkActor) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain || !pkActor || pkActor->GetHandle() == 0xFFFF || !pkMain->CanTarget(pkActor)) {
        return false;
    }
    Char* pkChosen = RideTargetOf(pkActor);
    if (!pkChosen) {
        return false;
    }
    pkMain->SetTarget(pkChosen);
    // Maps that forbid targets keep the old one (the main character says why).
    if (pkMain->GetTargetChar() != pkChosen) {
        return false;
    }
    SendTargetReq(pkChosen->GetHandle());
    return true;
}

bool GameFrameWork::TargetSelf() {
    if (RequestFrame::IsInMiniHouse()) {
        return false;
    }
    return SelectTargetActor(g_pkMainChar);
}

bool GameFrameWork::TargetPartyMember(std::uint32_t uiIndex) {
    const Party* pkParty = Party::GetInstance();
    const Party::Member* pkMember = pkParty ? pkParty->GetMember(uiIndex) : nullptr;
    CharacterManager* pkCharacters = CharacterManager::GetInstance();
    if (!pkMember || !pkCharacters) {
        return false;
    }
    char acName[20];
    std::copy(pkMember->m_kName.begin(), pkMember->m_kName.end(), acName);
    return SelectTargetActor(pkCharacters->FindByNameKey(acName));
}

void GameFrameWork::AttackTarget() {
    if (g_pkMainChar) {
        AttackActor(g_pkMainChar->GetTargetChar());
    }
}

std::vector<Char*> GameFrameWork::FindCycleTargets() const {
    std::vector<Char*> kFound;
    const MainChar* pkMain = g_pkMainChar;
    const CharacterManager* pkCharacters = CharacterManager::GetInstance();
    if (!pkMain || !pkCharacters) {
        return kFound;
    }
    for (Char* pkActor : pkCharacters->GetCharList()) {
        // Monsters only: no NPC, no herb or ore to gather.
        if (pkActor && pkActor != pkMain && pkActor->IsMob() && !pkActor->IsNpc() &&
            !pkActor->IsGatherObject() && pkActor->IsAlive() && !pkActor->IsKilled() &&
            pkMain->DistanceTo(pkActor) <= kCycleTargetRange) {
            kFound.push_back(pkActor);
        }
    }
    std::stable_sort(kFound.begin(), kFound.end(), [pkMain](const Char* a, const Char* b) {
        return pkMain->DistanceTo(a) < pkMain->DistanceTo(b);
    });
    if (kFound.size() > kCycleTargetCount) {
        kFound.resize(kCycleTargetCount);
    }
    return kFound;
}

void GameFrameWork::CycleTarget() {
    MainChar* pkMain = g_pkMainChar;
    const CharacterManager* pkCharacters = CharacterManager::GetInstance();
    if (!pkMain || !pkCharacters || (m_spBlindEffect && m_spBlindEffect->IsActive())) {
        return;
    }
    const std::vector<Char*> kCandidates = FindCycleTargets();
    const Char* pkTarget = pkMain->GetTargetChar();
    // A new round starts without a monster in the target, or past the list's end.
    if (!pkTarget || pkTarget->GetClassId() != 0 || pkTarget->IsNpc() || pkTarget->IsKilled() ||
        m_uiCycleTargetPos >= std::min(kCandidates.size(), kCycleTargetCount)) {
        m_uiCycleTargetPos = 0;
    }
    if (m_uiCycleTargetPos >= kCandidates.size() ||
        !pkCharacters->Contains(kCandidates[m_uiCycleTargetPos])) {
        return;
    }
    while (m_uiCycleTargetPos < kCandidates.size()) {
        Char* pkCandidate = kCandidates[m_uiCycleTargetPos++];
        if (SelectActor(pkCandidate)) {
            return;
        }
    }
}

std::uint16_t GameFrameWork::EmoteTimeMs(float fSeconds) {
    // A sequence without an end key reports the largest float: the longest time.
    const float fMs = std::floor(std::max(fSeconds, 0.0f) * 1000.0f);
    return static_cast<std::uint16_t>(std::min(fMs, kMaxEmoteMs));
}

void GameFrameWork::RepeatEmote() {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain || pkMain->GetActionState() == kTargetSeatedActionState || platform::GetKeyboardFocus()) {
        return;
    }
    if (pkMain->IsActionRunning(false, -1.0f)) {
        // The running emote stops where it stands; the others see it played to its end.
        const float fEnd = pkMain->GetActionEndTime();
        const std::int32_t iKey = pkMain->GetActionId();
        if (fEnd < 0.0f || iKey < 0) {
            return;
        }
        const ActionViewInfo kRow = FindActionViewInfoByKey(iKey);
        if (!kRow) {
            return;
        }
        SendEmoteTimeReq(kRow.GetId(), EmoteTimeMs(fEnd));
        return;
    }
    const ActionViewInfo kRow = FindActionViewInfoByKey(pkMain->GetCurrentCode());
    if (kRow) {
        SendEmoteReq(kRow.GetId());
    }
}

void GameFrameWork::RunEmoteControl(std::int32_t iKind) {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain || pkMain->GetActionId() < 0) {
        return;
    }
    const std::int32_t iState = pkMain->GetActionState();
    switch (iKind) {
    case kEmoteEndMessage:
        if (iState == kEmotePlaying || iState == kEmoteFrozen) {
            pkMain->ClearMoveTarget();
        }
        return;
    case kEmoteFreezeMessage:
        if (iState == kEmotePlaying) {
            pkMain->GetActionRemaining(); // asking freezes it
        }
        return;
    case kEmoteResumeMessage:
        if (iState == kEmoteFrozen) {
            pkMain->ResumeAction();
        }
        return;
    default:
        return;
    }
}

void GameFrameWork::OpenPrivateStoreQuestion() {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return;
    }
    if (pkMain->IsMetamorphosed()) {
        ShowSystemMessage(TextData2::GetText(kStoreMetamorphText));
        return;
    }
    // The store is the main character's own business: it becomes its own target.
    SelectTargetActor(pkMain);
    if (IsHideOthersActive()) {
        ShowSystemMessage(TextData::GetText(kStoreHiddenOthersText));
        return;
    }
    if (pkMain->GetHP() <= 0) {
        return;
    }
    if (RkWin* pkStore = GetWin(GameWinSlot::PrivateStoreWin); pkStore && pkStore->IsShown()) {
        CloseSlot(GameWinSlot::PrivateStoreWin);
        return;
    }
    if (m_bStoreQuestionPending) {
        return;
    }
    MsgBox* pkBox = ShowMsgBox(kStoreQuestionStyle, "%s", {TextData::GetText(kStoreQuestionText)});
    if (!pkBox) {
        return;
    }
    const MsgBoxMessage akAnswers[MsgBox::kButtonCount] = {{kStoreSellAnswerMessage, 0, 0},
                                                           {kStoreBuyAnswerMessage, 0, 0},
                                                           {kStoreSearchAnswerMessage, 0, 0},
                                                           {kStoreCancelAnswerMessage, 0, 0}};
    const MsgBoxMessage* apkAnswers[MsgBox::kButtonCount] = {&akAnswers[0], &akAnswers[1],
                                                             &akAnswers[2], &akAnswers[3]};
    pkBox->SetTargets4(this, apkAnswers);
    ShowPlayGuideStep(kStoreQuestionGuide);
    m_bStoreQuestionPending = true;
}

// ---- records carried by framework messages ----------------------------------------------------

void GameFrameWork::QueueNamedRecord(std::int32_t iKind, const CharName& kName) {
    auto* pkRecord = new NamedRecord;
    pkRecord->m_kName = kName;
    QueueMessage(iKind, reinterpret_cast<std::intptr_t>(pkRecord), 0);
}

void GameFrameWork::HandleNamedRecord(std::int32_t iKind, std::intptr_t a) {
    // The message owns its record: it goes once the message is handled, whatever it asked.
    const std::unique_ptr<NamedRecord> pkRecord(reinterpret_cast<NamedRecord*>(a));
    if (!pkRecord) {
        return;
    }
    if (iKind == kPrisonRecordMessage) {
        const std::string kOwn(AccountCharData::Instance().GetCharName());
        const std::string kNamed(CharNameText(pkRecord->m_kName));
        const std::string kRemark = FormatChecked(TextData2::GetText(kPrisonRemarkText),
                                                  {kOwn.c_str(), kNamed.c_str()});
        SendPrisonReq(pkRecord->m_kName, kPrisonMinutes, TextData2::GetText(kPrisonReasonText),
                      kRemark.c_str());
    } else if (iKind == kConfirmRecordMessage) {
        SendWorldMessage(2, 97, pkRecord->m_kName.data(),
                         static_cast<std::uint32_t>(pkRecord->m_kName.size()));
    }
}
