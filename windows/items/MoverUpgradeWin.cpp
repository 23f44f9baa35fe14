/*
 * Takes two mounts from the bag, checks them against the mount tables and asks the server to
 * upgrade one with the other. A drop goes through DropOnForgeSlot to PlaceItem; Ok runs
 * TryUpgrade, which only checks and asks. The request goes out from OnMessage once the player
 * agrees, and OnUpgradeResult later shows the outcome. The bag slots and the main mount's name
 * noted in TryUpgrade carry over to those later steps. Reset returns everything to the empty state
 * and also runs on every close.
 */
#include "windows/items/MoverUpgradeWin.h"

#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"

#include <string_view>

namespace {

constexpr std::uint32_t kMoverTexture = 4;      // "Game\MainInterface"
constexpr std::uint32_t kMoverIconTexture = 10; // "Game\MainInterface_10"
// TextData3.
constexpr std::uint32_t kMoverTitle3 = 0x83908ECD;
constexpr std::uint32_t kMoverOk3 = 0x0C555975;
constexpr std::uint32_t kMoverMainTip3 = 0x957066D1;
constexpr std::uint32_t kMoverSubTip3 = 0xAB6C7377;
constexpr std::uint32_t kMoverExplain3 = 0xCCDDB835;
constexpr std::uint32_t kMoverRiding3 = 0xE2CEEF05;
constexpr std::uint32_t kMoverNotRiding3 = 0x442A727E;
constexpr std::uint32_t kMoverMissing3 = 0x846E64D5;
constexpr std::uint32_t kMoverNotUpgradable3 = 0xE8BE0E22;
constexpr std::uint32_t kMoverWrongFeed3 = 0xD6180728;
constexpr std::uint32_t kMoverAsk3 = 0x509DA7D8;
constexpr std::uint32_t kMoverFirst3 = 0x8C8B5BCA;
constexpr std::uint32_t kMoverSecond3 = 0xF3B4B5BE;
constexpr std::uint32_t kMoverNeither3 = 0x2D3C166D;
// TextData.
constexpr std::uint32_t kMoverCancel = 0x97A4A8DF;
constexpr std::int32_t kMoverAskStyle = 2;
constexpr std::int32_t kMoverPlayGuideStep = 182;
constexpr std::uint8_t kMoverRideMode = 6;
// MoverMain: the name 4 bytes in, the word that must be 0 at 48; MoverHG: the name first,
// the feed kind at 32.
constexpr std::size_t kMoverMainName = 4;
constexpr std::size_t kMoverMainLock = 48;
constexpr std::size_t kMoverHGFeed = 32;
constexpr std::size_t kMoverNameSize = 32;
const NiColorA kMoverWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kMoverYellow(1.0f, 1.0f, 0.0f, 1.0f);

const char* MoverT3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// Walks the table from the top and returns the first row whose name, read at the given offset,
// equals the wanted one. An absent table, an empty name or no match gives an empty row, which
// tests as false. The offset is a parameter because the two mount tables keep the name in
// different places.
template <class Tab> DataRow MoverRowNamed(std::string_view kName, std::size_t uiAt) {
    const Tab* pkTable = Tab::GetInstance();
    for (std::uint32_t i = 0; pkTable && !kName.empty() && i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.Text(uiAt, kMoverNameSize) == kName) {
            return kRow;
        }
    }
    return DataRow();
}

} // namespace

std::string MoverUpgradeWin::MountName(const Item& kItem) {
    const std::string kName(kItem.GetInfo().GetName());
    const std::uint32_t uiLevel = kItem.GetRidingUpgradeLevel();
    // A mount named Horse at level 3 reads "(+3)Horse"; at level 0 it reads "Horse".
    return uiLevel != 0 ? FormatChecked("(+%d)%s", {static_cast<int>(uiLevel), kName}) : kName;
}

MoverUpgradeWin::MoverUpgradeWin() {
    // The drag record points at this window and at its own contents member, so the window has to
    // stay at one address for as long as the record is in use.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

MoverUpgradeWin::~MoverUpgradeWin() {
    // The manager may still point at this window's drag record. Without the reset that pointer
    // would outlive the memory it refers to.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

MoverUpgradeWin* MoverUpgradeWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<MoverUpgradeWin>([&](MoverUpgradeWin& kWin) { return kWin.Create(pkOwner); });
}

bool MoverUpgradeWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "MoverUpgradeWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMoverTexture);
    NiSourceTexture* pkIcons = GetInterfaceTexture(kMoverIconTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    // Node rectangles share the layout's coordinates, while children are placed relative to the
    // frame, so the frame's origin is subtracted below. With the frame at 100 and a slot node at
    // 120, the slot lands at 120 - 100 + 1 = 21.
    kBuilder.GetOrigin(fx, fy);
    // Falls back to the main texture when the icon texture is not available.
    kBuilder.CreateSpr("IconSlot", pkIcons ? pkIcons : pkTexture);
    for (const char* pcPanel : {"Panel01", "Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcPanel, pkTexture);
    }
    kBuilder.CreateTextAtNode("WinTitle", MoverT3(kMoverTitle3), kMoverYellow, 1);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, pkTexture);
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkNor", "OkOver", "OkClick", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkOk, MoverT3(kMoverOk3), kMoverWhite, 5);
    }
    // Cancel sends the same command as the close button, so both take one path in OnCommand.
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CLOSE, "CancelNor", "CancelOver", "CancelClick", nullptr, pkTexture)) {
        const char* pcCancel = TextData::GetText(kMoverCancel);
        kBuilder.CreateCaption(pkCancel, pcCancel ? pcCancel : "", kMoverWhite, 5);
    }
    const struct {
        const char* m_pcNode;
        std::uint32_t m_uiTip;
    } kFrames[SLOT_COUNT] = {{"MainSlot", kMoverMainTip3}, {"SubSlot", kMoverSubTip3}};
    for (std::int32_t i = 0; i < SLOT_COUNT; ++i) {
        // A slot without its node stays null in m_apkSlots, and the window is still built; the
        // methods that use the slots test for that.
        if (!GetLayoutNodeRect(spLayout, kFrames[i].m_pcNode, x, y, w, h)) {
            continue;
        }
        if (RkWinSpr* pkFrame = kBuilder.CreateSpr(kFrames[i].m_pcNode, pkTexture)) {
            pkFrame->SetTooltipWin(GetSharedTooltipWin());
            pkFrame->SetTooltipText(MoverT3(kFrames[i].m_uiTip));
        }
        SlotWin* pkSlot = SlotWin::New(x - fx + 1, y - fy + 1, i, this, pkOwner);
        if (pkSlot) {
            pkSlot->SetCommandId(CMD_SLOT);
            // The slot's index travels as the command's data, which is how OnCommand knows which
            // mount to take back.
            pkSlot->SetCommandData(i);
            pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
            pkSlot->SetRightCommandData(i);
            pkSlot->SetMarked(true);
            pkSlot->Clear();
        }
        m_apkSlots[static_cast<std::size_t>(i)] = pkSlot;
    }
    m_apkNames[SLOT_MAIN] = kBuilder.CreateTextAtNode("MainText", "", kMoverWhite, 5);
    m_apkNames[SLOT_SUB] = kBuilder.CreateTextAtNode("SubText", "", kMoverWhite, 4);
    if (RkWinText* pkText = kBuilder.CreateTextAtNode("Text01", "", kMoverWhite, 0)) {
        pkText->FitText(MoverT3(kMoverExplain3), 0);
    }
    if (GetLayoutNodeRect(spLayout, "MainSlot", x, y, w, h)) {
        // A 1 by 1 sprite at the main slot's corner serves as the anchor the start scene is played
        // on and detached from.
        m_pkStartSprite = RkWinSpr::NewSized(x - fx, y - fy, 1, 1, this, "MoverStart", 0);
    }
    m_upStart = SpriteEffect::FromEffectScene(kStartScene);
    // Unlike a slot node, the start scene is required: without it the creation fails.
    if (!m_upStart) {
        platform::Log(platform::LogLevel::Warning, "MoverUpgradeWin: no effect scene %s", kStartScene);
        return false;
    }
    if (NiNode* pkRoot = m_upStart->GetRoot()) {
        pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 1000.0f));
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

GameFrameWork* MoverUpgradeWin::Game() const {
    // The owner is known only as a messenger. When it is not the game, this gives null and the
    // callers skip their step.
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void MoverUpgradeWin::SystemText(const std::string& kText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(kText.c_str());
    }
}

bool MoverUpgradeWin::IsRiding() const {
    // Without a main character the answer is false, so the drop and the upgrade are not held back
    // by this test.
    return g_pkMainChar && g_pkMainChar->GetModeByte() == kMoverRideMode;
}

void MoverUpgradeWin::SetRunning(bool bRunning) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SetMoverUpgradeRunning(bRunning);
    }
}

bool MoverUpgradeWin::IsStartScenePlaying() const {
    return m_upStart && m_upStart->IsPlaying();
}

std::string MoverUpgradeWin::GetNameText(std::int32_t iSlot) const {
    const RkWinText* pkText = iSlot >= 0 && iSlot < SLOT_COUNT ? m_apkNames[static_cast<std::size_t>(iSlot)] : nullptr;
    // An index out of range, an absent text and a null string all give an empty result.
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

bool MoverUpgradeWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    // Riding is tested again in TryUpgrade, because the player can mount up after placing the
    // items.
    if (IsRiding()) {
        SystemText(MoverT3(kMoverRiding3));
        return false;
    }
    const DropContents& kDrop = *kDrag.m_pkContents;
    // Just items dragged from the bag are taken; other drags are refused without a message. The
    // item pointer has to be tested here, before its class is read below.
    if (kDrop.m_iLocation != ForgeSlotInvWin::kFromBag || kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem) {
        return false;
    }
    if (kDrop.m_pkItem->GetItemClass() != kRidingClass) {
        SystemText(MoverT3(kMoverNotRiding3));
        return false;
    }
    return PlaceItem(kSlot.GetIndex(), kDrag);
}

bool MoverUpgradeWin::PlaceItem(std::int32_t iSlot, RkWinDrop& kDrag) {
    SlotWin* pkSlot = GetSlot(iSlot);
    const Item* pkItem = kDrag.m_pkContents ? kDrag.m_pkContents->m_pkItem : nullptr;
    if (!pkSlot || !pkItem) {
        return false;
    }
    // The name is written while the drag still holds the item, before Take is handed the drag.
    if (RkWinText* pkName = m_apkNames[static_cast<std::size_t>(iSlot)]) {
        pkName->SetText(MountName(*pkItem).c_str());
    }
    // Empties the slot first, so a mount dropped on an occupied slot replaces the one shown.
    pkSlot->Clear();
    pkSlot->Take(kDrag);
    return true;
}

void MoverUpgradeWin::TakeBack(std::int32_t iSlot) {
    SlotWin* pkSlot = GetSlot(iSlot);
    // OnMessage locks both slots when the request goes out, so a mount that is part of a running
    // upgrade cannot be pulled out.
    if (!pkSlot || pkSlot->IsLocked()) {
        return;
    }
    if (RkWinText* pkName = m_apkNames[static_cast<std::size_t>(iSlot)]) {
        pkName->SetText("");
    }
    if (pkSlot->HasItem()) {
        // Uses the window's own drag record, the one the destructor withdraws from the manager.
        pkSlot->MoveToCursor(m_kDrag);
    }
}

// Checks in a fixed order and stops at the first failure: not riding, both slots filled, both
// mounts in MoverMain and not barred there, both in MoverHG with the right feed kind. Nothing is
// sent from here; passing the checks only opens the question.
void MoverUpgradeWin::TryUpgrade() {
    if (IsRiding()) {
        SystemText(MoverT3(kMoverRiding3));
        return;
    }
    SlotWin* pkMain = GetSlot(SLOT_MAIN);
    SlotWin* pkSub = GetSlot(SLOT_SUB);
    if (!pkMain || !pkSub || !pkMain->HasItem() || !pkSub->HasItem()) {
        SystemText(MoverT3(kMoverMissing3));
        return;
    }
    // Noted now because the answer comes later: OnMessage sends the two bag slots, and
    // OnUpgradeResult names the mount as it was before the upgrade.
    m_iMainBagSlot = pkMain->GetSourceSlot();
    m_kMainName = MountName(*pkMain->GetItem());
    m_iSubBagSlot = pkSub->GetSourceSlot();
    // The tables are searched by the index name, not by the displayed name that MountName uses.
    const std::string_view kMainName = pkMain->GetItem()->GetInfo().GetIndexName();
    const std::string_view kSubName = pkSub->GetItem()->GetInfo().GetIndexName();
    const DataRow kMainRow = MoverRowNamed<MoverMainTab>(kMainName, kMoverMainName);
    const DataRow kSubRow = MoverRowNamed<MoverMainTab>(kSubName, kMoverMainName);
    // A mount absent from the table ends the attempt without a message, unlike one the table bars.
    if (!kMainRow || !kSubRow) {
        return;
    }
    // One barred mount is enough to refuse the pair.
    if (kMainRow.U16(kMoverMainLock) != 0 || kSubRow.U16(kMoverMainLock) != 0) {
        SystemText(MoverT3(kMoverNotUpgradable3));
        return;
    }
    const DataRow kMainFeed = MoverRowNamed<MoverHGTab>(kMainName, 0);
    const DataRow kSubFeed = MoverRowNamed<MoverHGTab>(kSubName, 0);
    if (!kMainFeed || !kSubFeed) {
        return;
    }
    if (kMainFeed.Text(kMoverHGFeed, kMoverNameSize) != kFeedKind ||
        kSubFeed.Text(kMoverHGFeed, kMoverNameSize) != kFeedKind) {
        SystemText(MoverT3(kMoverWrongFeed3));
        return;
    }
    // The text is passed as an argument to "%s", so a percent sign in it is not taken as a format.
    m_pkBox = ShowMsgBoxModal(kMoverAskStyle, "%s", {MoverT3(kMoverAsk3)});
    if (m_pkBox) {
        // Directs the box's answer to this window, where it arrives in OnMessage as MSG_ANSWER.
        // The pointer is kept so that Reset can close a box still open.
        m_pkBox->SetParentTarget(this);
    }
}

void MoverUpgradeWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // An answer without data cannot be read, so it goes to the base class like any other message.
    if (uiId != MSG_ANSWER || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    // The box has done its work once it answers; forgetting it keeps Reset from closing it again.
    m_pkBox = nullptr;
    // 0 means the player agreed. Any other value leaves both mounts in place and unlocked, ready
    // for another try.
    if (*static_cast<const int*>(pvData) != 0) {
        return;
    }
    // Locked before the request goes out, so the slots cannot change while it is under way.
    for (SlotWin* pkSlot : m_apkSlots) {
        if (pkSlot) {
            pkSlot->SetLocked(true);
        }
    }
    if (GameFrameWork* pkGame = Game()) {
        // The request carries each bag slot as a single byte.
        pkGame->SendItem81Req(static_cast<std::uint8_t>(m_iMainBagSlot), static_cast<std::uint8_t>(m_iSubBagSlot));
    }
    if (m_upStart && m_pkStartSprite) {
        m_upStart->Play(m_pkStartSprite);
        // The flag is raised only when the scene really plays, since it is the end of the scene in
        // Update, or a Reset, that lowers it.
        SetRunning(true);
    }
}

// Empties the sub slot alone; the main mount, its name and its remembered bag slot stay for the
// result.
void MoverUpgradeWin::ClearSubSlot() {
    if (SlotWin* pkSub = GetSlot(SLOT_SUB)) {
        pkSub->Clear();
    }
    if (m_apkNames[SLOT_SUB]) {
        m_apkNames[SLOT_SUB]->SetText("");
    }
    m_iSubBagSlot = kNoSlot;
}

void MoverUpgradeWin::OnUpgradeResult(std::int32_t iBagSlot, bool bFirst, bool bSecond) {
    GameFrameWork* pkGame = Game();
    SlotWin* pkMain = GetSlot(SLOT_MAIN);
    // The main slot is filled again from the bag slot the answer names, and the name is rebuilt
    // from that item so that it shows the current level. If the slot cannot take it, the old name
    // stays.
    if (pkGame && pkGame->GetInventoryView() && pkMain && pkMain->TakeBagSlot(iBagSlot)) {
        if (m_apkNames[SLOT_MAIN]) {
            m_apkNames[SLOT_MAIN]->SetText(MountName(*pkMain->GetItem()).c_str());
        }
    }
    // The flags choose the message: first alone, second alone or neither. With both set no message
    // is shown.
    if (bFirst && !bSecond) {
        SystemText(FormatChecked(MoverT3(kMoverFirst3), {m_kMainName}));
        // The fed mount's old bag slot is no longer the one shown.
        if (m_iMainBagSlot >= 0 && m_iMainBagSlot < static_cast<std::int32_t>(ItemContainer::kBagSlots) &&
            m_iMainBagSlot != iBagSlot && pkGame && pkGame->GetInventoryView()) {
            pkGame->GetInventoryView()->SetBagSlotDimmed(m_iMainBagSlot, false);
        }
        m_iMainBagSlot = kNoSlot;
    } else if (bSecond && !bFirst) {
        SystemText(FormatChecked(MoverT3(kMoverSecond3), {m_kMainName}));
    } else if (!bFirst && !bSecond) {
        SystemText(MoverT3(kMoverNeither3));
    }
    // Played for every outcome, whichever message was shown.
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSoundByName(kStartSound);
    }
}

void MoverUpgradeWin::Reset() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The box may have closed by itself, so the manager is asked whether it is still open.
    if (m_pkBox && pkManager && pkManager->IsOpen(m_pkBox)) {
        pkManager->Close(m_pkBox);
    }
    m_pkBox = nullptr;
    if (m_upStart && m_pkStartSprite) {
        m_upStart->Detach(m_pkStartSprite);
    }
    // Lowered here because Update does so only when it sees the scene run to its end, which a
    // detached scene need not do.
    SetRunning(false);
    for (std::int32_t i = 0; i < SLOT_COUNT; ++i) {
        if (SlotWin* pkSlot = GetSlot(i)) {
            // Clears the slots directly and not through TakeBack, which would refuse a locked slot
            // and put the mount on the cursor.
            pkSlot->Clear();
        }
        if (m_apkNames[static_cast<std::size_t>(i)]) {
            m_apkNames[static_cast<std::size_t>(i)]->SetText("");
        }
    }
    m_iMainBagSlot = kNoSlot;
    m_iSubBagSlot = kNoSlot;
}

void MoverUpgradeWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowPlayGuideStep(kMoverPlayGuideStep);
    }
}

void MoverUpgradeWin::OnClose() {
    // Runs before the base class closes the frame, so no question box, scene or placed mount is
    // carried into the next opening.
    Reset();
    RkWinFrame::OnClose();
}

void MoverUpgradeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        TakeBack(static_cast<std::int32_t>(data));
        return;
    // A right click on a slot is consumed here and does not reach the base class.
    case CMD_SLOT_RIGHT:
        return;
    case CMD_OK:
        TryUpgrade();
        return;
    case CMD_CLOSE:
        m_pkBox = nullptr;
        if (GameFrameWork* pkGame = Game()) {
            // With the game as owner, the closing is left to it; otherwise the window manager
            // closes the window directly.
            pkGame->CloseMoverUpgradeWin(true);
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("MoverUpgrade");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

void MoverUpgradeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_upStart && m_upStart->IsPlaying()) {
        m_upStart->Update(fTime);
        // Tested again after the step, so the flag is lowered in the very frame in which the scene
        // ends, and only once.
        if (!m_upStart->IsPlaying()) {
            SetRunning(false);
        }
    }
}
