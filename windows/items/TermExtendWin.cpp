/*
 * Runs the window that extends the expiry date of one bag item with a chosen extension item.
 * SetExtensionItem records the extension's group, hours and bag slot, and DropOnForgeSlot accepts
 * only a dated item whose match row names that same group; Update enables Ok once both have
 * happened. AskConfirm opens a message box whose answer comes back through OnMessage, which locks
 * the slot and sends the request. OnExtended then takes the item from its bag slot again and shows
 * the new date. m_bChosen and m_bPlaced carry this progress, and ClearAll resets it on cancel and
 * on close.
 */
#include "windows/items/TermExtendWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "game/ServerCalendar.h"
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

constexpr std::uint32_t kTermTexture = 4; // "Game\MainInterface"
// TextData3.
constexpr std::uint32_t kTermTitle3 = 0x3F8C848E;
constexpr std::uint32_t kTermOk3 = 0xB3EE354E;
constexpr std::uint32_t kTermNoItem3 = 0xD0F48A22;
constexpr std::uint32_t kTermDescription3 = 0x7EF6C3CE;
constexpr std::uint32_t kTermNotExtendable3 = 0x51E5D2C7;
constexpr std::uint32_t kTermOtherGroup3 = 0xA4CCCE21;
constexpr std::uint32_t kTermAsk3 = 0xC6071319;
constexpr std::uint32_t kTermDone3 = 0xE2E8E424;
// TextData.
constexpr std::uint32_t kTermCancel = 0x97A4A8DF;
constexpr std::int32_t kTermAskStyle = 2;
// TermExtendMatch: the group's name, then the item's; TermExtendMatchGroupDesc: the group's
// name, then its description.
constexpr std::size_t kTermNameSize = 32;
constexpr std::size_t kTermDescriptionSize = 128;
const NiColorA kTermWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kTermYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kTermGreen(102.0f / 255.0f, 1.0f, 51.0f / 255.0f, 1.0f);
const NiColorA kTermRed(1.0f, 0.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, because callers build a std::string from the result and
// that must not start from null.
const char* TermT3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// The first row of the table whose name at `uiAt` is the name.
template <class Tab> DataRow TermRowNamed(std::string_view kName, std::size_t uiAt) {
    const Tab* pkTable = Tab::GetInstance();
    // An empty name matches nothing, so a row with a blank name field is not taken for a hit. The
    // scan stops at the first match; without a table or a match the result is a default DataRow,
    // which the callers test as no match.
    for (std::uint32_t i = 0; pkTable && !kName.empty() && i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.Text(uiAt, kTermNameSize) == kName) {
            return kRow;
        }
    }
    return DataRow();
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t TermDaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day at the end of the year, so January and
    // February belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306
    // and doe 135080, and 4 * 146097 + 135080 - 719468 gives day 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds toward zero, so 399 is taken off negative years first to round down:
    // year -1 gives era -1 and not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// No time zone enters the count, so two results may be subtracted only when both dates follow the
// same clock.
std::int64_t TermSeconds(std::int64_t y, std::int64_t m, std::int64_t d, std::int64_t h, std::int64_t mi,
                         std::int64_t s) {
    return TermDaysFromCivil(y, m, d) * 86400 + h * 3600 + mi * 60 + s;
}

// Zero stands for no expiry date, both for a null item and for one without the field; the callers
// rely on that.
std::uint32_t TermExpiryOf(const Item* pkItem) {
    const std::uint8_t* pucTerm = pkItem ? pkItem->GetExpiryTime() : nullptr;
    return pucTerm ? ReadItemU32(pucTerm) : 0;
}

} // namespace

// Seconds are taken as 0, so a term ends at the start of its minute.
std::int64_t TermExtendWin::ExpirySeconds(std::uint32_t uiExpiry) {
    const ItemExpiryTime kTime = ItemExpiryTime::Decode(uiExpiry);
    return TermSeconds(kTime.m_iYear, kTime.m_iMonth, kTime.m_iDay, kTime.m_iHour, kTime.m_iMinute, 0);
}

std::int64_t TermExtendWin::HoursLeft(std::uint32_t uiExpiry) {
    const ServerCalendar& kCalendar = ServerCalendar::Instance();
    if (!kCalendar.IsSet()) {
        return 0;
    }
    // Seconds, minutes, hours, day, month 0-11, years since 1900.
    const auto& aiNow = kCalendar.GetFields();
    // The fields are shifted to a full year and a month from 1: 124 and 0 become January 2024.
    const std::int64_t iNow = TermSeconds(aiNow[5] + 1900, aiNow[4] + 1, aiNow[3], aiNow[2], aiNow[1], aiNow[0]);
    // The fraction is cut toward zero: 90 minutes left give 1, a term that ended 30 minutes ago
    // gives 0, and one that ended 3 hours ago gives -3.
    return (ExpirySeconds(uiExpiry) - iNow) / 3600;
}

// The drag record points back into this object, so the window must stay at one address while the
// record is in use.
TermExtendWin::TermExtendWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

TermExtendWin::~TermExtendWin() {
    // The manager's current drag may still be this window's member; clearing it keeps a pointer
    // into the destroyed window from being left behind.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

TermExtendWin* TermExtendWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<TermExtendWin>([&](TermExtendWin& kWin) { return kWin.Create(pkOwner); });
}

// A missing layout frame or effect scene makes creation fail. The slot, the scene sprite and the
// texts may stay null instead, which is why the other methods test them before use.
bool TermExtendWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "TermExtendWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kTermTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    for (const char* pcSprite : {"IconSlot", "Panel01", "Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcSprite, pkTexture);
    }
    kBuilder.CreateTextAtNode("WinTitle", TermT3(kTermTitle3), kTermYellow, 1);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, pkTexture);
    kBuilder.CreateCloseBut("ClsNor", "ClsOver", "ClsClick");
    m_pkOk = kBuilder.CreateButByPrefix(CMD_OK, "Ok", pkTexture, 3);
    if (m_pkOk) {
        kBuilder.CreateCaption(m_pkOk, TermT3(kTermOk3), kTermWhite, 5);
    }
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "CancelNor", "CancelOver", "CancelClick", nullptr, pkTexture)) {
        const char* pcCancel = TextData::GetText(kTermCancel);
        kBuilder.CreateCaption(pkCancel, pcCancel ? pcCancel : "", kTermWhite, 5);
    }
    if (GetLayoutNodeRect(spLayout, "MainSlot", x, y, w, h)) {
        kBuilder.CreateSpr("MainSlot", pkTexture);
        // Layout positions become frame positions by subtracting the frame's origin. The slot sits
        // one pixel inside its picture: with the frame at x 200 and the node at 250 it lands at
        // 51.
        m_pkSlot = ItemSlotWin::New(x - fx + 1, y - fy + 1, 0, this, pkOwner);
        // This 1 by 1 sprite at the slot's corner is the anchor on which OnMessage plays the
        // extension scene.
        m_pkSceneSprite = RkWinSpr::NewSized(x - fx, y - fy, 1, 1, this, "TermScene", 0);
    }
    if (m_pkSlot) {
        m_pkSlot->SetCommandId(CMD_SLOT);
        m_pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
        m_pkSlot->SetMarked(true);
        m_pkSlot->Clear();
    }
    m_apkNotices[0] = kBuilder.CreateTextAtNode("NoticeText01", TermT3(kTermNoItem3), kTermWhite, 5);
    m_apkNotices[1] = kBuilder.CreateTextAtNode("NoticeText02", "", kTermWhite, 5);
    m_apkNotices[2] = kBuilder.CreateTextAtNode("NoticeText03", "", kTermWhite, 5);
    m_upScene = SpriteEffect::FromEffectScene(kScene);
    if (!m_upScene) {
        platform::Log(platform::LogLevel::Warning, "TermExtendWin: no effect scene %s", kScene);
        return false;
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

GameFrameWork* TermExtendWin::Game() const {
    // Null when the owner is missing or is not the game framework, so each caller has to test the
    // result.
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void TermExtendWin::SystemText(const std::string& kText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(kText.c_str());
    }
}

std::string TermExtendWin::GetNotice(int iLine) const {
    const RkWinText* pkText = iLine >= 0 && iLine < 3 ? m_apkNotices[iLine] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

void TermExtendWin::SetExtensionDimmed(bool bOn) const {
    GameFrameWork* pkGame = Game();
    IInventoryView* pkInventory = pkGame ? pkGame->GetInventoryView() : nullptr;
    // A slot number outside the bag, such as a negative one, is ignored here, so callers need not
    // check it first.
    if (pkInventory && m_iExtensionSlot >= 0 && m_iExtensionSlot < static_cast<std::int32_t>(ItemContainer::kBagSlots)) {
        pkInventory->SetBagSlotDimmed(m_iExtensionSlot, bOn);
    }
}

void TermExtendWin::SetExtensionItem(const char* pcName, std::uint16_t usHours, std::int32_t iBagSlot) {
    const std::string_view kName(pcName ? pcName : "");
    const DataRow kGroup = TermRowNamed<TermExtendMatchGroupDescTable>(kName, 0);
    // An extension whose group has no description row is ignored, and the earlier choice stays as
    // it was.
    if (!kGroup) {
        return;
    }
    // The old slot is undimmed while m_iExtensionSlot still names it. After the assignment below
    // its number would be lost and the slot would stay dim.
    SetExtensionDimmed(false);
    m_iExtensionSlot = iBagSlot;
    m_kExtensionName = kName;
    m_usHours = usHours;
    if (m_apkNotices[2]) {
        const std::string kDescription(kGroup.Text(kTermNameSize, kTermDescriptionSize));
        // The text gives whole days: 720 hours read as 30, and 36 hours as 1.
        m_apkNotices[2]->FitText(FormatChecked(TermT3(kTermDescription3), {kDescription, usHours / 24}).c_str(), 0);
    }
    SetExtensionDimmed(true);
    m_bChosen = true;
}

bool TermExtendWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    // The item must come straight from the bag, since the request sent later names it by its bag
    // slot.
    if (kDrop.m_iLocation != ForgeSlotInvWin::kFromBag || kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem) {
        return false;
    }
    const Item& kItem = *kDrop.m_pkItem;
    // The item's index name is looked up in the row's second field, at offset 32; the group name
    // compared below is the first field, at offset 0.
    const DataRow kMatch = TermRowNamed<TermExtendMatchTable>(kItem.GetInfo().GetIndexName(), kTermNameSize);
    if (!kMatch || TermExpiryOf(&kItem) == 0) {
        SystemText(TermT3(kTermNotExtendable3));
        return false;
    }
    // With no extension chosen m_kExtensionName is empty, so an item whose row names a group is
    // turned down here too.
    if (kMatch.Text(0, kTermNameSize) != m_kExtensionName) {
        SystemText(TermT3(kTermOtherGroup3));
        return false;
    }
    ShowItemTerm(&kItem);
    kSlot.Clear();
    kSlot.Take(kDrag);
    m_bPlaced = true;
    return true;
}

void TermExtendWin::ShowItemTerm(const Item* pkItem) {
    // The flag is cleared before the early returns, so an item without a date never keeps the red
    // state of the one before it.
    m_bDateRed = false;
    if (!pkItem) {
        if (m_apkNotices[0]) {
            m_apkNotices[0]->SetText(TermT3(kTermNoItem3));
        }
        if (m_apkNotices[1]) {
            m_apkNotices[1]->SetText("");
        }
        return;
    }
    if (m_apkNotices[0]) {
        m_apkNotices[0]->SetText(std::string(pkItem->GetInfo().GetName()).c_str());
    }
    const std::uint32_t uiExpiry = TermExpiryOf(pkItem);
    if (uiExpiry == 0 || !m_apkNotices[1]) {
        return;
    }
    m_apkNotices[1]->SetText(FormatItemExpiryTime(uiExpiry).c_str());
    // The date turns red only above the limit of 2160 hours: a 720 hour extension on 1440 hours
    // left is still green, on 1441 it is red. Without a calendar time HoursLeft is 0 and the
    // extension's hours count alone.
    m_bDateRed = m_usHours + HoursLeft(uiExpiry) > kMaxHours;
    m_apkNotices[1]->SetColor(m_bDateRed ? kTermRed : kTermGreen);
}

void TermExtendWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_upScene && m_upScene->IsPlaying()) {
        m_upScene->Update(fTime);
    }
    if (m_pkOk) {
        // Ok follows the two flags on each update, so the methods that change them need not touch
        // the button.
        m_pkOk->Enable(m_bChosen && m_bPlaced);
    }
}

void TermExtendWin::AskConfirm() {
    if (!m_bChosen || !m_bPlaced || !m_pkSlot || !m_pkSlot->HasItem()) {
        return;
    }
    // The bag slot is noted when the question is asked; both the request in OnMessage and the
    // reload in OnExtended use this number.
    m_iItemSlot = m_pkSlot->GetSourceSlot();
    m_pkBox = ShowMsgBox(kTermAskStyle, "%s", {TermT3(kTermAsk3)});
    if (m_pkBox) {
        m_pkBox->SetParentTarget(this);
    }
}

void TermExtendWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != MSG_ANSWER || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    // The box is forgotten on either answer, so OnClose does not try to close it later.
    m_pkBox = nullptr;
    // Zero is the agreeing answer; with another value nothing is sent and the item stays in the
    // slot.
    if (*static_cast<const int*>(pvData) != 0) {
        return;
    }
    if (m_pkSlot) {
        // While the slot is locked TakeBack refuses to hand the item back, so it stays put after
        // the request has gone out.
        m_pkSlot->SetLocked(true);
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendItem87Req(static_cast<std::uint8_t>(m_iExtensionSlot), static_cast<std::uint8_t>(m_iItemSlot));
    }
    if (m_upScene && m_pkSceneSprite) {
        m_upScene->Play(m_pkSceneSprite);
    }
}

void TermExtendWin::OnExtended() {
    GameFrameWork* pkGame = Game();
    if (!pkGame || !pkGame->GetInventoryView() || !m_pkSlot || !m_pkSlot->TakeBagSlot(m_iItemSlot)) {
        return;
    }
    // m_usHours still holds the used extension's hours, so the colour now tells whether one more
    // of the same length would pass the limit.
    ShowItemTerm(m_pkSlot->GetItem());
    SystemText(TermT3(kTermDone3));
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSoundByName(kSound);
    }
    // The extension item was the last of its stack: another one must be used first.
    if (m_iExtensionSlot < 0 || m_iExtensionSlot >= static_cast<std::int32_t>(ItemContainer::kBagSlots) ||
        !ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(m_iExtensionSlot))) {
        // Ok goes dark at the next Update, while the extended item stays placed.
        m_bChosen = false;
    }
}

void TermExtendWin::TakeBack() {
    if (!m_pkSlot || m_pkSlot->IsLocked()) {
        return;
    }
    ShowItemTerm(nullptr);
    if (m_pkSlot->HasItem()) {
        // The item leaves through m_kDrag, whose contents were bound in the constructor; an empty
        // slot skips this and only the texts and the flag are reset.
        m_pkSlot->MoveToCursor(m_kDrag);
    }
    m_bPlaced = false;
}

void TermExtendWin::ClearAll() {
    // Undimming needs the slot number, so it comes before m_iExtensionSlot is reset. Running the
    // whole method twice leaves the same state, which matters because Cancel clears and closing
    // clears again.
    SetExtensionDimmed(false);
    if (m_pkSlot) {
        m_pkSlot->Clear();
    }
    ShowItemTerm(nullptr);
    if (m_apkNotices[2]) {
        m_apkNotices[2]->SetText("");
    }
    m_iExtensionSlot = kNoSlot;
    m_iItemSlot = kNoSlot;
    m_kExtensionName.clear();
    m_usHours = 0;
    m_bChosen = false;
    m_bPlaced = false;
}

void TermExtendWin::Cancel() {
    ClearAll();
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void TermExtendWin::OnClose() {
    ClearAll();
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The question box is a separate window and would outlive this one with its answer aimed here,
    // so it is closed too if it is still open.
    if (m_pkBox && pkManager && pkManager->IsOpen(m_pkBox)) {
        pkManager->Close(m_pkBox);
    }
    m_pkBox = nullptr;
    if (m_upScene && m_pkSceneSprite) {
        m_upScene->Detach(m_pkSceneSprite);
    }
    RkWinFrame::OnClose();
}

void TermExtendWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        TakeBack();
        return;
    // The right click ends here and is not passed on to the base frame.
    case CMD_SLOT_RIGHT:
        return;
    case CMD_OK:
        AskConfirm();
        return;
    case CMD_CANCEL:
        Cancel();
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("TermExtendWin");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}
