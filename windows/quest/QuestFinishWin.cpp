/*
 * Keeps the list of quests ready to be handed in and shows a notice while it is not empty.
 * UpdateFinishableQuests scans the quest table and sorts each quest by status into m_kPending,
 * what still waits, and m_kSeen, what was already announced. ShowPortrait then picks one of two
 * pairs of face windows for the newest quest's NPC. A click on either face button reaches
 * OpenNextQuest through OnCommand, which takes the last pending quest, and Update derives what is
 * visible from m_kPending in each frame.
 */
#include "windows/quest/QuestFinishWin.h"

#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/GameFrameClock.h"
#include "data/ActorTables.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "script/Tutorial.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "windows/character/HudGauge.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"

#include <algorithm>
#include <cstdio>

namespace {

// The NPC view id of a MobViewInfo row.
constexpr std::size_t kFinishNpcViewAt = 174;
constexpr std::int32_t kFinishOtherFaceClass = 64;
constexpr std::int32_t kFinishFaceClasses[] = {1, 6, 11, 16};
constexpr std::uint32_t kFinishOwnFaceKind = 4;
constexpr std::uint32_t kFinishMobFaceKind = 5;
constexpr std::int32_t kFinishNoGrade = 5;
constexpr std::uint16_t kFinishNoMob = 0xFFFF;

// A quest in one of these states keeps its place in m_kSeen; any other status clears it.
bool IsActiveStatus(std::uint8_t ucStatus) {
    return ucStatus == 6 || ucStatus == 7 || ucStatus == 8;
}

bool Holds(const std::vector<std::uint16_t>& kIds, std::uint16_t usId) {
    return std::find(kIds.begin(), kIds.end(), usId) != kIds.end();
}

// The NPC a quest is handed in to: its first objective's target.
std::uint16_t FinishNpcOf(std::uint16_t usQuest) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    // Without the quest object, its table or the row the result is 0xFFFF, no NPC.
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    const QuestInfoRow* pkRow = pkTable ? pkTable->Find(usQuest) : nullptr;
    return pkRow ? pkRow->GetGoalTarget(0) : kFinishNoMob;
}

} // namespace

// Kinds 0 to 3 index the table, so kind 2 gives 11; kind 4 gives kOwnFace and the rest 64.
// ShowPortrait handles kind 5 before it asks here.
std::int32_t QuestFinishWin::FaceClassOfKind(std::uint32_t uiKind) {
    if (uiKind < std::size(kFinishFaceClasses)) {
        return kFinishFaceClasses[uiKind];
    }
    return uiKind == kFinishOwnFaceKind ? kOwnFace : kFinishOtherFaceClass;
}

QuestFinishWin::QuestFinishWin() = default;
QuestFinishWin::~QuestFinishWin() = default;

QuestFinishWin* QuestFinishWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<QuestFinishWin>(pkOwner);
}

// Only a missing layout or effect file makes this fail. A missing button or face leaves a null
// pointer, which is why the other methods test each one before use. The faces and quest buttons
// start hidden; ShowPortrait and Update bring them up.
bool QuestFinishWin::Create(IDirectMessenger* pkOwner) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Plane01", "QuestFinishWin", pkOwner)) {
        return false;
    }
    UIUtil& kBuilder = kLayout.m_kBuilder;
    NiSourceTexture* pkTheme = GetInterfaceTexture(4);
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "Quest%02d", static_cast<int>(i + 1));
        m_apkQuests[i] = kBuilder.CreateBut(CMD_QUEST, acNode, nullptr, nullptr, nullptr, pkTheme);
        if (m_apkQuests[i]) {
            m_apkQuests[i]->Show(false);
        }
    }
    m_pkFaceBack = kBuilder.CreateSpr("NPCFaceBack", pkTheme);
    if (m_pkFaceBack) {
        m_pkFaceBack->Show(false);
    }
    m_pkMasked = NewHudPortrait(kLayout, "Face_Mask", 0);
    if (m_pkMasked) {
        m_pkMasked->Show(false);
    }
    m_pkFacePanel = kBuilder.CreateBut(CMD_OPEN_NEXT, "Face_Panel_Nor", "Face_Panel_Click", "Face_Panel_Over",
                                       nullptr, pkTheme);
    if (m_pkFacePanel) {
        m_pkFacePanel->Show(false);
    }
    m_pkFace = kBuilder.CreateBut(CMD_OPEN_NEXT, "NPCFaceNor", "NPCFaceClick", "NPCFaceOver", nullptr, pkTheme);
    if (m_pkFace) {
        m_pkFace->Show(false);
    }
    // The notice's plane: it draws nothing over the portrait and the buttons.
    m_pkPlane = kBuilder.CreateSpr("Plane01", nullptr);
    if (m_pkPlane) {
        m_pkPlane->SetAlpha(0.0f);
        m_pkPlane->Enable(false);
    }
    NiNodePtr spEffect;
    if (!LoadLayout(kEffectFile, spEffect)) {
        return false;
    }
    m_upEffect = std::make_unique<SpriteEffect>(spEffect);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    return true;
}

// A game given through SetGame wins, then the owner if it is one, then the global lookup.
GameFrameWork* QuestFinishWin::Game() const {
    if (m_pkGame) {
        return m_pkGame;
    }
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    return pkGame ? pkGame : GameFrameWork::Find();
}

// A quest reaching status 8 enters both lists. Once opened it leaves m_kPending but stays in
// m_kSeen, so the next scan, still finding status 8, does not announce it again.
void QuestFinishWin::UpdateFinishableQuests() {
    if (Tutorial::GetInstance()->m_bEnabled) {
        return;
    }
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    bool bAdded = false;
    std::uint16_t usNpc = kFinishNoMob;
    // A non-null table implies a non-null pkQuests, so the body uses it unchecked.
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (!pkRow) {
            continue;
        }
        const std::uint16_t usQuest = pkRow->GetQuestId();
        const std::uint8_t ucStatus = pkQuests->GetQuestStatus(*pkRow);
        if (ucStatus == 8 && !Holds(m_kSeen, usQuest)) {
            m_kSeen.push_back(usQuest);
            m_kPending.push_back(usQuest);
            // Overwritten by each new quest, so after the scan it belongs to the last one added,
            // the same quest OpenNextQuest will take first. Several new quests in one scan thus
            // flash one portrait.
            usNpc = pkRow->GetGoalTarget(0);
            bAdded = true;
        } else if (ucStatus == 6 || ucStatus == 7) {
            // The seen mark stays, so only the waiting entry goes.
            std::erase(m_kPending, usQuest);
        } else if (!IsActiveStatus(ucStatus)) {
            // Finished or given up: a repeatable quest taken again is announced again,
            // and a quest handed in at its NPC no longer waits here.
            std::erase(m_kSeen, usQuest);
            std::erase(m_kPending, usQuest);
        }
    }
    if (bAdded) {
        ShowPortrait(usNpc);
    }
}

void QuestFinishWin::OpenNextQuest() {
    if (m_kPending.empty()) {
        return;
    }
    // Works from the back: with 12, 30 and 45 pending, 45 opens and the portrait of 30's NPC
    // follows. The quest leaves the list and is recorded as last opened even when no game is
    // found.
    const std::uint16_t usQuest = m_kPending.back();
    m_kPending.pop_back();
    if (GameFrameWork* pkGame = Game()) {
        pkGame->OpenQuestWinAt(usQuest, CQuestWin2::kProgressTab);
    }
    m_iLastOpened = usQuest;
    if (!m_kPending.empty()) {
        ShowPortrait(FinishNpcOf(m_kPending.back()));
    }
}

void QuestFinishWin::ShowPortrait(std::uint16_t usNpc) {
    m_usPortraitNpc = usNpc;
    // Over the whole notice (the plane that stands for it draws nothing, and so would
    // its children).
    if (m_upEffect) {
        m_upEffect->Play(this);
    }
    const MobViewInfo kView = FindMobViewInfo(usNpc);
    // The two-byte view id needs a row of at least 176 bytes. A missing or shorter row counts as
    // view 0, which falls back to the mob's own portrait.
    const std::uint16_t usNpcView = kView && kView.Size() >= kFinishNpcViewAt + 2 ? kView.U16(kFinishNpcViewAt) : 0;
    if (usNpcView == 0) {
        ShowPlain(GetMobPortraitTexture(usNpc));
        return;
    }
    const NpcViewInfo kNpc = FindNpcViewInfo(usNpcView);
    // A view id without a row leaves the faces as they were.
    if (!kNpc) {
        return;
    }
    const std::uint32_t uiKind = kNpc.GetKind();
    if (uiKind == kFinishMobFaceKind) {
        ShowPlain(GetMobPortraitTexture(kNpc.GetMobId()));
        return;
    }
    NiTexture* pkFace = nullptr;
    const std::int32_t iClass = FaceClassOfKind(uiKind);
    // Must be tested before the cast below, which would turn -1 into class 255.
    if (iClass == kOwnFace) {
        pkFace = g_pkMainChar ? GetCharPortraitTexture(*g_pkMainChar) : nullptr;
    } else {
        pkFace = GetPortraitByAppearance(GetPortraitClassLine(static_cast<std::uint8_t>(iClass)),
                                         kNpc.GetGender() != 0, kNpc.GetFaceId(), kNpc.GetHairId(),
                                         kNpc.GetHairColor(), kFinishNoMob, kFinishNoGrade);
    }
    ShowMasked(pkFace);
}

// Shows the back and face pair and hides the masked pair; ShowMasked does the reverse, so one pair
// is up at a time. A null texture leaves the picture already set. The casts give the list a single
// element type.
void QuestFinishWin::ShowPlain(NiTexture* pkTexture) {
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkMasked), static_cast<RkWin*>(m_pkFacePanel)}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
    for (RkWinSpr* pkSprite : {static_cast<RkWinSpr*>(m_pkFaceBack), static_cast<RkWinSpr*>(m_pkFace)}) {
        if (pkSprite) {
            pkSprite->Show(true);
            if (pkTexture) {
                pkSprite->SetSprTexture(pkTexture);
            }
        }
    }
}

void QuestFinishWin::ShowMasked(NiTexture* pkTexture) {
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkFaceBack), static_cast<RkWin*>(m_pkFace)}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
    if (m_pkMasked) {
        m_pkMasked->Show(true);
        if (pkTexture) {
            m_pkMasked->SetTexture(pkTexture);
        }
    }
    // This button sends the same command as m_pkFace, so a click works with either pair.
    if (m_pkFacePanel) {
        m_pkFacePanel->Show(true);
        if (pkTexture) {
            m_pkFacePanel->SetSprTexture(pkTexture);
        }
    }
}

void QuestFinishWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_upEffect) {
        m_upEffect->Update(fTime);
    }
    // Set from the list in every frame, so code that changes m_kPending need not touch visibility.
    // Three pending quests show the first three buttons; more than ten still show ten.
    Show(!m_kPending.empty());
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        if (m_apkQuests[i]) {
            m_apkQuests[i]->Show(i < m_kPending.size());
        }
    }
}

void QuestFinishWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Quest buttons send CMD_QUEST, which goes on to the base class.
    if (iId == CMD_OPEN_NEXT) {
        OpenNextQuest();
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}
