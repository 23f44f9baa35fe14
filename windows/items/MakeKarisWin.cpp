/*
 * Turns one piece of equipment in a slot into a dismantling request, with an effect scene between
 * the Ok press and the send. A drop fills the slot and shows the yield looked up by KarisAmount;
 * TryMake checks the slot and StartScene sets the busy flag. Update advances the scene and, once
 * it has ended, posts EVENT_SEND, which OnEvent turns into SendRequest. Two flags drive this:
 * m_bSceneOn covers the scene alone, while m_bBusy lasts on past the send until ClearBusy, OnOpen
 * or OnClose resets it.
 */
#include "windows/items/MakeKarisWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"

#include <cstring>

namespace {

constexpr std::uint32_t kKarisTexture = 4;
// TextData.
constexpr std::uint32_t kKarisTitle = 0x3F367F81;
constexpr std::uint32_t kKarisExplain = 0x847C8683;
constexpr std::uint32_t kKarisAmount = 0x403C7D83;
constexpr std::uint32_t kKarisOk = 0x6D874F7A;
constexpr std::uint32_t kKarisCancel = 0x88A297E1;
constexpr std::uint32_t kKarisBusy = 0x3675817E;
constexpr std::uint32_t kKarisNoItem = 0x3814292E;
constexpr std::uint32_t kKarisNotDismantlable = 0xA7D2B8D9;
// TextData2: the slot frame's and the slot's tooltips.
constexpr std::uint32_t kKarisFrameTip2 = 0x5B4D2295;
constexpr std::uint32_t kKarisSlotTip2 = 0x8DF3F602;
// Where each class's five grades start in an ItemDismantle row (grade 1 at base + 4).
struct KarisClassColumn {
    std::uint32_t m_uiClass;
    std::size_t m_uiBase;
};
// The blocks are 20 bytes apart, five 4-byte amounts for each class. They do not follow class
// order, so a base has to be looked up here and cannot be computed from the class number.
constexpr KarisClassColumn kKarisColumns[] = {{6, 0}, {8, 20}, {7, 40}, {5, 60}, {4, 80}};
constexpr std::size_t kKarisLevelByte = 1;
constexpr std::size_t kKarisAmountsAt = 2;
constexpr std::uint32_t kKarisGrades = 5;
// The least alpha the glow has when the scene ends; the fade-out starts from there.
constexpr float kKarisGlowHold = 0.8f;
const NiColorA kKarisWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Turns a missing text into an empty string, so callers can pass the result on without a null
// check.
const char* KarisText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

// Scans for the first row whose level byte matches and decides on that row alone. Callers rely on
// the two kinds of "nothing": nullopt makes DropOnForgeSlot refuse the item, while 0 lets it into
// the slot and is turned down later by IsDismantlable.
std::optional<std::int32_t> MakeKarisWin::KarisAmount(std::uint32_t uiLevel, std::uint32_t uiClass,
                                                      std::uint32_t uiGrade) {
    const ItemDismantleTab* pkTable = ItemDismantleTab::GetInstance();
    if (!pkTable) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (!kRow || kRow.U8(kKarisLevelByte) != uiLevel) {
            continue;
        }
        for (const KarisClassColumn& kColumn : kKarisColumns) {
            // The lower bound on the grade matters because the values are unsigned: grade 0 would
            // wrap round in the subtraction below.
            if (kColumn.m_uiClass == uiClass && uiGrade >= 1 && uiGrade <= kKarisGrades) {
                // Class 7, grade 3 reads at 2 + 40 + 2 * 4 = byte 50.
                return kRow.I32(kKarisAmountsAt + kColumn.m_uiBase + (uiGrade - 1) * 4);
            }
        }
        return 0;
    }
    return std::nullopt;
}

// Stricter than the drop check: the class must be 4 to 8 and the amount above zero, so a missing
// row and a zero yield both fail.
bool MakeKarisWin::IsDismantlable(const Item& kItem) {
    const std::uint32_t uiClass = kItem.GetItemClass();
    if (uiClass < 4 || uiClass > 8) {
        return false;
    }
    const auto oAmount = KarisAmount(kItem.GetUpgradeLevel(), uiClass, kItem.GetInfo().GetUpgradeGrade());
    return oAmount && *oAmount > 0;
}

// The drag record points at this window and at its own contents member, so it is valid only as
// long as the window lives.
MakeKarisWin::MakeKarisWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

MakeKarisWin::~MakeKarisWin() {
    // If the window goes while its item is on the cursor, the manager's global drag pointer would
    // be left pointing into a destroyed member.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

MakeKarisWin* MakeKarisWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<MakeKarisWin>([&](MakeKarisWin& kWin) { return kWin.Create(pkOwner); });
}

bool MakeKarisWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    // A scene that fails to load does not stop the window from being built; StartScene then sends
    // without one.
    m_upScene = SpriteEffect::FromEffectScene(kSceneName);
    if (m_upScene && m_upScene->GetRoot()) {
        m_upScene->GetRoot()->SetTranslate(NiPoint3(-130.0f, -135.0f, 50.0f));
    }
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "MakeKarisWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kKarisTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateTextAtNode("WinTitle", KarisText(kKarisTitle), NiColorA(1.0f, 1.0f, 0.0f, 1.0f), 1);
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.CreateSpr("ImageBack01", pkTexture);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel02", pkTexture)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("IconSlot", pkTexture);
    if (GetLayoutNodeRect(spLayout, "ForgeSlot01", x, y, w, h)) {
        m_pkFrame = kBuilder.CreateSpr("ForgeSlot01", pkTexture);
        // The layout rectangle is made relative to the frame's origin, then moved one unit in on
        // both axes: a node at x 310 in a frame at 300 puts the slot at 11.
        m_pkSlot = ForgeSlotInvWin::New(x - fx + 1, y - fy + 1, 0, this, pkOwner);
    }
    if (m_pkFrame) {
        m_pkFrame->Enable(true);
        m_pkFrame->SetTooltipWin(GetSharedTooltipWin());
        m_pkFrame->SetTooltipText(TextData2::GetText(kKarisFrameTip2) ? TextData2::GetText(kKarisFrameTip2) : "");
    }
    if (m_pkSlot) {
        m_pkSlot->SetMode(kSlotMode);
        m_pkSlot->SetCommandId(CMD_SLOT);
        // Left and right click share one command, so either takes the item back.
        m_pkSlot->SetRightCommandId(CMD_SLOT);
        m_pkSlot->SetMarked(true);
        m_pkSlot->Clear();
    }
    // The glow over the slot, drawn above it.
    m_pkGlow = kBuilder.CreateSpr("ForgeSlot02", pkTexture);
    if (m_pkGlow) {
        m_pkGlow->Show(false);
        m_pkGlow->Enable(false);
    }
    kBuilder.CreateSprWithText("ForgeText01", KarisText(kKarisExplain), 0, kKarisWhite, 5, pkTexture, 0, 0);
    m_pkAmount = kBuilder.CreateSprWithText("ForgeText", "", 0, kKarisWhite, 5, pkTexture, 0, 0);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkNor", "OkClick", "OkOver", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkOk, KarisText(kKarisOk), kKarisWhite, 5);
    }
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CLOSE, "CancelNor", "CancelClick", "CancelOver", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkCancel, KarisText(kKarisCancel), kKarisWhite, 5);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

GameFrameWork* MakeKarisWin::Game() const {
    // Null when the owner is not a GameFrameWork, so callers test the result before using it.
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void MakeKarisWin::SystemText(std::uint32_t uiText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(KarisText(uiText));
    }
}

std::string MakeKarisWin::GetAmountText() const {
    return m_pkAmount && m_pkAmount->GetText() ? m_pkAmount->GetText() : "";
}

bool MakeKarisWin::IsScenePlaying() const {
    return m_bSceneOn;
}

bool MakeKarisWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    if (kDrop.m_iLocation != ForgeSlotInvWin::kFromBag || kDrop.m_iKind != DropContents::KIND_ITEM ||
        !kDrop.m_pkItem || kSlot.GetMode() != kSlotMode) {
        return false;
    }
    const Item& kItem = *kDrop.m_pkItem;
    // Items with no upgrade limit are refused with a message before the table is consulted.
    if (kItem.GetInfo().GetUpgradeLimit() == 0) {
        SystemText(kKarisNotDismantlable);
        return false;
    }
    // Tests only whether a row exists for the item's level. A yield of 0 passes here, and the slot
    // then shows that amount.
    if (!KarisAmount(kItem.GetUpgradeLevel(), kItem.GetItemClass(), kItem.GetInfo().GetUpgradeGrade())) {
        return false;
    }
    // Emptied first, so a second drop replaces the item already there.
    kSlot.Clear();
    kSlot.Take(kDrag);
    // The frame is enabled while the slot is empty and disabled while it is filled; TakeBack and
    // ClearSlot enable it again.
    if (m_pkFrame) {
        m_pkFrame->Enable(false);
    }
    const std::int32_t iAmount =
        KarisAmount(kItem.GetUpgradeLevel(), kItem.GetItemClass(), kItem.GetInfo().GetUpgradeGrade()).value_or(0);
    if (m_pkAmount) {
        m_pkAmount->SetText(FormatChecked(KarisText(kKarisAmount), {iAmount}).c_str());
    }
    return true;
}

void MakeKarisWin::OnOpen() {
    m_bBusy = false;
    RkWinFrame::OnOpen();
}

void MakeKarisWin::OnClose() {
    // Closing in mid-scene has to detach the effect and hide the glow here, since the normal
    // ending in Update is not reached.
    if (m_bBusy) {
        if (m_upScene && m_pkSlot) {
            m_upScene->Detach(m_pkSlot);
        }
        m_bSceneOn = false;
        if (m_pkGlow) {
            m_pkGlow->Show(false);
        }
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendNpcMenuClose();
    }
    // Emptying the slot also cancels a send that is already posted: SendRequest finds no item and
    // returns.
    ClearSlot();
    m_bBusy = false;
    RkWinFrame::OnClose();
}

void MakeKarisWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        TryMake();
        return;
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = Game()) {
            // With a game owner, closing goes through it; the manager is the fallback for any
            // other owner.
            pkGame->ShowMakeKarisWin(false);
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_SLOT:
        TakeBack();
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("makekaris");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

void MakeKarisWin::OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    // Posted by Update after the scene, or by StartScene when there is none.
    if (iKind == EVENT_SEND) {
        SendRequest();
        return;
    }
    RkWinFrame::OnEvent(iKind, a, b);
}

void MakeKarisWin::TryMake() {
    // Tested first, so a second Ok during the scene or while the answer is awaited cannot start
    // another request.
    if (m_bBusy) {
        SystemText(kKarisBusy);
        return;
    }
    const Item* pkItem = m_pkSlot ? m_pkSlot->GetItem() : nullptr;
    if (!pkItem) {
        SystemText(kKarisNoItem);
        return;
    }
    if (!IsDismantlable(*pkItem)) {
        SystemText(kKarisNotDismantlable);
        return;
    }
    StartScene();
}

void MakeKarisWin::StartScene() {
    // Set before anything is played or posted; from here TakeBack refuses to release the item.
    m_bBusy = true;
    float fLength = 0.0f;
    if (m_upScene && m_pkSlot) {
        m_upScene->Play(m_pkSlot);
        m_bSceneOn = true;
        fLength = m_upScene->GetDuration();
    } else {
        // Without the scene the request goes out at once.
        m_bSceneOn = false;
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->PostRequest(this, EVENT_SEND, 0, 0);
        }
    }
    if (m_pkGlow) {
        m_pkGlow->Show(true);
        m_pkGlow->SetAlpha(0.0f);
    }
    // The step is added once per Update call and is not scaled by elapsed time. A length of 3
    // gives 0.03; a length below 1, or no scene at all, gives 0.01.
    m_fGlowStep = fLength >= 1.0f ? fLength / 100.0f : 0.01f;
}

void MakeKarisWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const bool bRunning = m_bSceneOn && m_upScene && m_upScene->IsPlaying();
    if (bRunning) {
        m_upScene->Update(fTime);
    }
    // Asked again after the update above, because that call may have just finished the scene.
    // Clearing m_bSceneOn makes this branch run once per scene.
    if (m_bSceneOn && m_upScene && !m_upScene->IsPlaying()) {
        // The scene has ended: the request follows.
        m_bSceneOn = false;
        if (m_bBusy) {
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->PostRequest(this, EVENT_SEND, 0, 0);
            }
        }
        if (m_pkGlow && m_pkGlow->GetAlpha() < kKarisGlowHold) {
            m_pkGlow->SetAlpha(kKarisGlowHold);
        }
    } else if (m_pkGlow && m_pkGlow->IsShown()) {
        if (m_bSceneOn) {
            m_pkGlow->SetAlpha(m_pkGlow->GetAlpha() + m_fGlowStep);
        } else {
            // Fades out at twice the fade-in step: from 0.8 with a step of 0.01 it takes about 40
            // updates. Without a scene the glow starts at 0 and is hidden on the first pass.
            const float fAlpha = m_pkGlow->GetAlpha() - 2.0f * m_fGlowStep;
            m_pkGlow->SetAlpha(fAlpha > 0.0f ? fAlpha : 0.0f);
            if (fAlpha <= 0.0f) {
                m_pkGlow->Show(false);
            }
        }
    }
    // Checked on every update, so the code that empties the slot need not clear the amount text
    // itself.
    if (m_pkAmount && (!m_pkSlot || !m_pkSlot->HasItem())) {
        m_pkAmount->SetText("");
    }
}

void MakeKarisWin::SendRequest() {
    if (!m_pkSlot || !m_pkSlot->HasItem()) {
        return;
    }
    if (GameFrameWork* pkGame = Game()) {
        // The request names only the bag slot the item came from, narrowed to one byte.
        pkGame->SendItem42Req(static_cast<std::uint8_t>(m_pkSlot->GetSourceSlot()));
    }
}

void MakeKarisWin::TakeBack() {
    // A busy window keeps its item, so the slot still holds it when the posted request is handled.
    if (!m_pkSlot || !m_pkSlot->HasItem() || m_bBusy) {
        return;
    }
    m_pkSlot->MoveToCursor(m_kDrag);
    if (m_pkFrame) {
        m_pkFrame->Enable(true);
    }
}

// Used both for the server's answer, through Reset, and on closing. It leaves m_bBusy alone;
// ending the wait is a separate step.
void MakeKarisWin::ClearSlot() {
    if (m_pkSlot && m_pkSlot->HasItem()) {
        m_pkSlot->Clear();
    }
    if (m_pkFrame) {
        m_pkFrame->Enable(true);
    }
}
