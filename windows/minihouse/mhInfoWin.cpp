/*
 * Shows the house's values and the characters in it by polling: while the page is shown, Update
 * copies the framework's record into members and fields, compares a key of who is present with the
 * one last listed, and rebuilds the list when they differ. The same members feed GetHouseInfo,
 * which pulls the record first and so can also answer while the page is hidden. Picking a row
 * turns its name back into a character handle, stores it and queues a message to the framework. A
 * widget whose layout node is missing stays null, so the methods test for it before calling on it.
 */
#include "windows/minihouse/mhInfoWin.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "data/CharName.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/MiniHouseRecord.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kInfoFieldLimit = 30;
constexpr int kInfoFont = 7;
const NiColorA kInfoTextColour(1.0f, 1.0f, 1.0f, 1.0f);

const MiniHousePageSpec kInfoPageSpec = {
    mhInfoWin::kLayoutFile,  "mhInfoWin", {{"Panel01", "Panel02", "Panel04", "Panel05"}}, 0x9BA8F7E2,
    mhInfoWin::CMD_CLOSE,    mhInfoWin::CMD_HELP, "MiniHomeInfo", mhInfoWin::kOwnTab,
};

// True looks in TextData, false in TextData2; an id without a text gives an empty string, so
// callers can pass the result on untested.
const char* InfoText(std::uint32_t uiId, bool bMainTable) {
    const char* pcText = bMainTable ? TextData::GetText(uiId) : TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// A text over the node's rectangle (relative to the frame), font 7, centred, disabled.
RkWinText* InfoTextAt(RkWin& kParent, NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy,
                      const char* pcText) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // A missing node costs the page this one text, not the whole build; the caller gets null.
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Layout coordinates become frame coordinates: a node at x 120 in a frame at 100 lands at 20.
    // The size is held to at least 1 before the cast, since a negative width would turn into a
    // huge unsigned one.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kInfoFont), &kParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(5);
        pkText->SetColor(kInfoTextColour);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

// Unlike InfoTextAt, this passes the node's position on without subtracting the frame's origin,
// because the builder carries that origin itself.
RkWinAbbreviateText* InfoAbbrevAt(UIUtil& kBuilder, NiNode* pkLayout, const char* pcNode) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    RkWinAbbreviateText* pkText =
        kBuilder.CreateAbbrevText(x, y, w, h, "", kBuilder.GetParent(), 0, kInfoTextColour, 5, kInfoFieldLimit, true);
    return pkText;
}

// The owner passes this test too, so the count and the list differ: with the owner, one guest and
// two monsters present, the count is 2 while the list has three rows.
bool CountsAsVisitor(const Char& kChar) {
    return !kChar.IsMob() && !kChar.IsNpc() && !kChar.IsNpcOfViewKind5();
}

} // namespace

mhInfoWin::~mhInfoWin() = default;

mhInfoWin* mhInfoWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhInfoWin>(pkOwner);
}

bool mhInfoWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!m_kPage.Build(*this, pkOwner, kInfoPageSpec, spLayout, kBuilder)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    InfoTextAt(*this, spLayout, "Text01", fx, fy, InfoText(0xE0F1FCEF, false));
    InfoTextAt(*this, spLayout, "Text02", fx, fy, InfoText(0x2218767D, false));
    InfoTextAt(*this, spLayout, "Text03", fx, fy, InfoText(0xA2FAFBE1, false));
    InfoTextAt(*this, spLayout, "Text04", fx, fy, InfoText(0x9798BBB1, true));
    m_pkOwnerField = InfoAbbrevAt(kBuilder, spLayout, "TextField01");
    m_pkTitleField = InfoAbbrevAt(kBuilder, spLayout, "TextField02");
    m_pkVisitors = InfoTextAt(*this, spLayout, "TextField03", fx, fy, "");
    m_pkGreetingField = InfoTextAt(*this, spLayout, "TextField04", fx, fy, "");
    m_pkList = MiniHousePage::MakeList(kBuilder, {"Column01", "Column02"}, 1, CMD_PICK);
    m_pkBar = MiniHousePage::MakeBar(kBuilder, CMD_SCROLL);
    if (m_pkList && m_pkBar) {
        m_pkBar->SetRange(m_pkList->GetScrollRange());
    }
    return true;
}

void mhInfoWin::TakeRecord(const MiniHouseRecord& kRecord) {
    // The settings' title is the house's name; before one is set the title the house
    // arrived with stands in the field.
    m_kTitle = kRecord.m_kName;
    m_kOwner = kRecord.m_kOwner;
    m_kPassword = kRecord.m_kPassword;
    m_kGreeting = kRecord.m_kNotice;
    m_ucOption = kRecord.m_bFlag ? 1 : 0;
    m_iMaxVisitors = kRecord.m_ucMaxVisitors;
    const std::string& kShownTitle = m_kTitle.empty() ? kRecord.m_kTitle : m_kTitle;
    // Update comes through here on each shown frame, so a field is written only when its text
    // differs from the new value.
    if (m_pkOwnerField && m_kOwner != m_pkOwnerField->GetText()) {
        m_pkOwnerField->SetText(m_kOwner.c_str());
    }
    if (m_pkTitleField && kShownTitle != m_pkTitleField->GetText()) {
        m_pkTitleField->SetText(kShownTitle.c_str());
    }
    if (m_pkGreetingField) {
        const char* pcShown = m_pkGreetingField->GetText();
        if (m_kGreeting != (pcShown ? pcShown : "")) {
            m_pkGreetingField->FitText(m_kGreeting.c_str(), 0);
        }
    }
}

// Without a framework the members keep the values they had.
void mhInfoWin::FollowRecord() {
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        TakeRecord(pkGame->GetMiniHouseRecord());
    }
}

std::vector<std::uint32_t> mhInfoWin::PresentKey() const {
    std::vector<std::uint32_t> kKey;
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pkChars) {
        return kKey;
    }
    const MiniHouseRoom& kRoom = FieldScene::Instance().GetMiniHouse();
    for (const Char* pkChar : pkChars->GetCharList()) {
        if (pkChar) {
            // The handle sits above the low eight bits and the visitor value in them: handle 5
            // with value 3 gives 5 * 256 + 3 = 1283. A value above 255 would run into the handle's
            // bits. List order counts as well, so the same characters in another order make a
            // different key.
            kKey.push_back(static_cast<std::uint32_t>(pkChar->GetHandle()) << 8 |
                           kRoom.GetVisitorValue(pkChar->GetHandle()));
        }
    }
    return kKey;
}

// Without a character manager the count is 0. The text reads count, slash, maximum, such as
// "3/10"; the maximum comes from TakeRecord, which therefore has to run first.
void mhInfoWin::UpdateVisitorCount() {
    std::int32_t iCount = 0;
    if (const CharacterManager* pkChars = CharacterManager::GetInstance()) {
        iCount = static_cast<std::int32_t>(std::count_if(pkChars->GetCharList().begin(), pkChars->GetCharList().end(),
                                                         [](const Char* pkChar) {
                                                             return pkChar && CountsAsVisitor(*pkChar);
                                                         }));
    }
    m_iVisitorCount = iCount;
    if (m_pkVisitors) {
        m_pkVisitors->SetText((std::to_string(iCount) + "/" + std::to_string(m_iMaxVisitors)).c_str());
    }
}

void mhInfoWin::SetVisitorRow(const char* pcName, const char* pcValue, std::int32_t iRow) {
    if (!m_pkList) {
        return;
    }
    // A row that can't be written is appended instead, and iRow takes the new row's index so that
    // the value lands beside its name. RefreshVisitors empties the list first and relies on this
    // to grow it.
    if (!m_pkList->SetCellText(iRow, 0, pcName)) {
        iRow = m_pkList->AddRow(pcName);
    }
    m_pkList->SetCellText(iRow, 1, pcValue);
    m_pkList->Refresh();
}

void mhInfoWin::RefreshVisitors() {
    // The key is stored before the early returns; otherwise a page without a list would differ
    // from it on each frame and Update would keep calling this.
    m_kPresent = PresentKey();
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pkChars) {
        return;
    }
    // The owner is not a visitor; the owner field's text stands in for a name not stored.
    std::string kOwner = m_kOwner;
    if (kOwner.empty() && m_pkOwnerField && m_pkOwnerField->GetText()) {
        kOwner = m_pkOwnerField->GetText();
    }
    const MiniHouseRoom& kRoom = FieldScene::Instance().GetMiniHouse();
    std::int32_t iRow = 0;
    for (const Char* pkChar : pkChars->GetCharList()) {
        if (!pkChar) {
            continue;
        }
        const char* pcName = pkChar->GetName();
        // A character without a name can't be matched to the owner, so it stays in the list under
        // kUnknownName.
        if (!kOwner.empty() && pcName && kOwner == pcName) {
            continue;
        }
        const std::string kValue = std::to_string(kRoom.GetVisitorValue(pkChar->GetHandle()));
        // iRow advances only for characters that are listed, so a skipped owner leaves no gap:
        // owner, A, B fill rows 0 and 1.
        SetVisitorRow(pcName && *pcName ? pcName : kUnknownName, kValue.c_str(), iRow++);
    }
    MiniHousePage::FollowBar(m_pkList, m_pkBar);
}

// Two titles go out: m_kName is the one set in the record and may be empty, while m_kOwnText is
// what the field shows, the arrival title included. m_bFlag means that a password exists; the
// record's own flag travels as m_bCheck.
MiniHouseInfoValues mhInfoWin::GetHouseInfo() const {
    // Asked while the page is not on show, it answers with the house's values of now.
    const_cast<mhInfoWin*>(this)->FollowRecord();
    MiniHouseInfoValues kValues;
    kValues.m_kName = m_kTitle;
    if (m_pkTitleField && m_pkTitleField->GetText()) {
        kValues.m_kOwnText = m_pkTitleField->GetText();
    }
    kValues.m_kPassword = m_kPassword;
    kValues.m_bFlag = !m_kPassword.empty();
    kValues.m_iNumber = m_iMaxVisitors;
    kValues.m_kNumberText = std::to_string(m_iMaxVisitors);
    kValues.m_bCheck = m_ucOption != 0;
    return kValues;
}

// Clears values and texts but keeps the widgets. The framework's record is untouched, so the next
// shown Update fills the page from it again.
void mhInfoWin::Reset() {
    m_kTitle.clear();
    m_kOwner.clear();
    m_kPassword.clear();
    m_kGreeting.clear();
    m_ucOption = 0;
    m_iMaxVisitors = 0;
    m_iPickedVisitor = -1;
    m_kPresent.clear();
    // The braced list needs one element type, hence the casts of the two abbreviating fields to
    // their base class.
    for (RkWinText* pkField : {static_cast<RkWinText*>(m_pkOwnerField), static_cast<RkWinText*>(m_pkTitleField),
                               m_pkVisitors, m_pkGreetingField}) {
        if (pkField) {
            pkField->SetText("");
        }
    }
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
}

void mhInfoWin::PickVisitor() {
    if (!m_pkList) {
        return;
    }
    // The list holds no handles, so the name in column 0 is the way back to the character. A
    // kUnknownName row normally finds nobody and the pick is dropped.
    const char* pcName = m_pkList->GetCellText(m_pkList->GetSelectedRow(), 0);
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pcName || !pkChars) {
        return;
    }
    const CharName kName = MakeCharName(pcName);
    char acKey[20];
    // Copies a fixed 20 bytes, so CharName must never be shorter than that.
    std::memcpy(acKey, kName.data(), sizeof(acKey));
    const Char* pkChar = pkChars->FindByNameKey(acKey);
    if (!pkChar) {
        return;
    }
    // Stored before the message is queued, because the message carries only zeros and its receiver
    // has to ask for the handle.
    m_iPickedVisitor = pkChar->GetHandle();
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        pkGame->QueueMessage(kVisitorMenuMessage, 0, 0);
    }
}

void mhInfoWin::OnOpen() {
    RkWinFrame::OnOpen();
    // The record comes first: the list needs the owner's name to leave him out, and the count
    // needs the maximum.
    FollowRecord();
    RefreshVisitors();
    UpdateVisitorCount();
}

void mhInfoWin::OnClose() {
    RkWinFrame::OnClose();
    if (m_pkList) {
        m_pkList->RemoveAllRows();
        m_pkList->Refresh();
    }
    m_kPresent.clear();
}

void mhInfoWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    m_kPage.KeepTabLook();
    if (MiniHousePage::TakeEscape(*this)) {
        return;
    }
    // The mini-house messages change the record and who is present: the page follows.
    FollowRecord();
    if (PresentKey() != m_kPresent) {
        RefreshVisitors();
    }
    // Runs even when the key is unchanged, since the record can bring a new maximum while the same
    // characters stay.
    UpdateVisitorCount();
}

void mhInfoWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId >= 0 && iId < MiniHousePage::kTabCount) {
        // The counterpart of SelectTab: this page's tab is released before the request for another
        // page goes out.
        m_kPage.PressOwnTab(false);
        MiniHousePage::SendPageTab(*this, iId);
        return;
    }
    switch (iId) {
    case CMD_SCROLL:
        MiniHousePage::FollowBar(m_pkList, m_pkBar);
        return;
    case CMD_PICK:
        PickVisitor();
        return;
    case CMD_CLOSE:
        MiniHousePage::Fold(*this);
        return;
    case CMD_HELP:
        MiniHousePage::ShowGuide(*this, "MiniHomeInfo");
        return;
    default:
        return;
    }
}
