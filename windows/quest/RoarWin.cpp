/*
 * Lets the player type a message, checks it and hands it to the game framework together with the
 * bag slot of the item that pays for it. Create builds the window and puts the hint into the edit
 * box; SetItemSlot then stores the slot and dims it in the inventory. Send runs CheckSend and the
 * word filter, and only a text that passes both is joined into one line and sent, after which the
 * window asks to be closed. Update ends the cool-down that a send started and keeps the character
 * counter and the item icon in step with the edit box and the bag.
 */
#include "windows/quest/RoarWin.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "game/ItemWinViews.h"
#include "ui/ColorMarkup.h"
#include "ui/EditWin.h"
#include "ui/ImeEditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/AnnounceWin.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kRoarFrameTexture = 4;
constexpr std::uint32_t kRoarThemeTexture = 19;
constexpr std::uint32_t kRoarSystemTextMessage = 25;
constexpr std::uint32_t kRoarTitleText = 0xEE4B1720;
constexpr std::uint32_t kRoarSendCaption = 0x4F5F499F;
constexpr std::uint32_t kRoarCancelCaption = 0x88A297E1;
constexpr std::uint32_t kRoarUseText = 0x59487899;
const NiColorA kRoarYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kRoarWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The refusals' texts (TextData) and what shows when the table has none.
constexpr std::uint32_t kGlobalNoticeText = 0xD8F8002B;
constexpr std::uint32_t kCoolTimeText = 0xDC4F373E;
constexpr std::uint32_t kStringOverText = 0x89B5F6C7;
constexpr std::uint32_t kNotInputText = 0x820DE0EB;
// How far past a "{" a colour tag is looked for.
constexpr std::size_t kMarkupLook = 127;

// An empty table text counts as missing, so the fallback shows in that case too.
const char* RoarText(std::uint32_t uiId, const char* pcFallback) {
    const char* pcText = TextData::GetText(uiId);
    return pcText && *pcText ? pcText : pcFallback;
}

// Gives an empty string instead of null, so the result can be passed on untested.
const char* RoarText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// A captioned button from three named frames.
RkWinBut* RoarButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNor, const char* pcClick,
                     const char* pcOver, std::uint32_t uiCaption) {
    RkWinBut* pkBut = kBuilder.CreateBut(iCommand, pcNor, pcClick, pcOver, nullptr, nullptr);
    if (pkBut) {
        kBuilder.CreateCaption(pkBut, RoarText(uiCaption, ""), kRoarWhite, 5);
    }
    return pkBut;
}

} // namespace

// Steps by whole characters, not bytes: two ASCII letters and one double-byte character are 4
// bytes but count 3. Null counts 0.
std::size_t RoarWin::CountChars(const char* pcText) {
    std::size_t uiChars = 0;
    for (const char* p = pcText ? pcText : ""; *p; p += ColorMarkup::CharLength(p)) {
        ++uiChars;
    }
    return uiChars;
}

bool RoarWin::HasColourMarkup(const char* pcText) {
    static constexpr char kTag[] = "color,";
    const std::size_t uiLength = pcText ? std::strlen(pcText) : 0;
    for (std::size_t i = 0; i < uiLength; ++i) {
        if (pcText[i] != '{') {
            continue;
        }
        std::string kTight;
        // Gathers the characters after the brace without blanks until six are there, the length of
        // "color,". So "{ co lor,red" is found, while "{colour," gives "colour" and is not. The
        // look ends 127 bytes past the brace, blanks included, and the search then goes on with
        // the next brace.
        for (std::size_t j = i + 1; j < uiLength && j - i <= kMarkupLook && kTight.size() < sizeof(kTag) - 1; ++j) {
            if (pcText[j] != ' ') {
                kTight += pcText[j];
            }
        }
        if (kTight == kTag) {
            return true;
        }
    }
    return false;
}

// The first reason that applies wins, so a text that is both marked up and too long is reported as
// markup. The two tests that do not look at the text come first, which lets Send use them even
// without an edit box.
RoarWin::SendCheck RoarWin::CheckSend(const char* pcText, const char* pcHint, bool bCoolingDown) {
    if (AnnounceWin::IsTimedAnnouncementActive()) {
        return SendCheck::GlobalNotice;
    }
    if (bCoolingDown) {
        return SendCheck::CoolTime;
    }
    const char* pcShout = pcText ? pcText : "";
    if (HasColourMarkup(pcShout)) {
        return SendCheck::ColourMarkup;
    }
    const std::size_t uiChars = CountChars(pcShout);
    // Counted in characters, not bytes: 68 still pass, 69 are refused.
    if (uiChars > kMaxChars) {
        return SendCheck::StringOver;
    }
    // The hint is ordinary text in the edit box, so leaving it untouched has to be told apart from
    // typing by comparing the two.
    if (uiChars == 0 || (pcHint && std::strcmp(pcShout, pcHint) == 0)) {
        return SendCheck::NotInput;
    }
    return SendCheck::Send;
}

const char* RoarWin::RefusalText(SendCheck eCheck) {
    switch (eCheck) {
    case SendCheck::GlobalNotice:
        return RoarText(kGlobalNoticeText, "Error - Global Notice");
    case SendCheck::CoolTime:
        return RoarText(kCoolTimeText, "Error - CollTime");
    case SendCheck::StringOver:
        return RoarText(kStringOverText, "Error - String Over");
    case SendCheck::NotInput:
        return RoarText(kNotInputText, "Error - Not Input");
    default:
        return nullptr;
    }
}

std::string RoarWin::JoinLines(const char* pcText) {
    std::string kJoined;
    for (const char* p = pcText ? pcText : ""; *p; ++p) {
        // A pair is taken as one break by skipping its CR, so "a\r\nb\nc" becomes "a b c". Looking
        // one character ahead is within bounds, as the text's last character is followed by its
        // terminator.
        if (*p == '\r' && p[1] == '\n') {
            ++p;
            kJoined += ' ';
        } else if (*p == '\r' || *p == '\n') {
            kJoined += ' ';
        } else {
            kJoined += *p;
        }
    }
    return kJoined;
}

const char* RoarWin::HintText() {
    return RoarText(kHintText, "Unknown Notice");
}

RoarWin* RoarWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RoarWin>(pkOwner);
}

bool RoarWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "RoarWin", GetInterfaceTexture(kRoarFrameTexture))) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (spLayout->GetObjectByName("Theme")) {
        if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kRoarThemeTexture))) {
            pkTheme->Enable(false);
        }
    }
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", RoarText(kRoarTitleText, ""), kRoarYellow, 5);
    if (!pkTitle) {
        return false;
    }
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("Slot00", nullptr)) {
        pkSlot->Enable(false);
        // One pixel in from the slot's sprite. The sprite's own position is already relative to
        // this window, so no origin is taken off here.
        m_pItemIcon = ItemIcon::New(pkSlot->GetX() + 1, pkSlot->GetY() + 1, this);
        if (m_pItemIcon) {
            m_pItemIcon->SetCountShown(true);
        }
    }
    std::int32_t ex = 0, ey = 0, ew = 0, eh = 0;
    // The place is read before the sprite is made, because making a sprite from a node moves the
    // node's quad. The edit box needs the original rectangle.
    if (!GetLayoutNodeRect(spLayout, "TestBox", ex, ey, ew, eh)) {
        return false;
    }
    if (RkWinSpr* pkBox = kBuilder.CreateSpr("TestBox", nullptr)) {
        pkBox->Enable(false);
    }
    m_pEdit = ImeEditWin::New(ex - fx, ey - fy - 2, ew, eh, this, EditWin::STYLE_MULTILINE, kMaxEditBytes, 0, false,
                              0, true);
    if (m_pEdit) {
        m_pEdit->SetImeNative(1);
    }
    RoarButton(kBuilder, CMD_SEND, "BtnNor", "BtnClick", "BtnOver", kRoarSendCaption);
    RoarButton(kBuilder, CMD_CANCEL, "BtnNor01", "BtnClick01", "BtnOver01", kRoarCancelCaption);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kRoarFrameTexture));
    }
    kBuilder.CreateTextAtNode("TestBox01", RoarText(kRoarUseText, "Unknown Use String"), kRoarWhite, 5);
    m_pCountText = kBuilder.CreateTextAtNode("TestBox_count", "", kRoarWhite, 5);
    // Writes the starting "0/68" before the hint goes in; the hint's characters are counted by the
    // first Update.
    RefreshCounter();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (m_pEdit) {
        m_pEdit->SetTextAtEnd(HintText());
    }
    // With no previous text, the first Update sees the hint as a change and counts it.
    m_pPrevText.clear();
    RefreshItemIcon();
    return true;
}

// Works on m_iItemSlot, so the slot must be stored before the call. Without a game framework as
// owner, or without an inventory view, nothing happens.
void RoarWin::DimSlot(bool bDimmed) {
    GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork());
    if (auto* pkInventory = pkGame ? pkGame->GetView<IInventoryView>(GameWinSlot::InventoryWin) : nullptr) {
        pkInventory->SetBagSlotDimmed(m_iItemSlot, bDimmed);
    }
}

void RoarWin::SetItemSlot(std::int32_t iSlot) {
    m_iItemSlot = iSlot;
    // Comes after the assignment, since DimSlot reads the stored slot.
    DimSlot(true);
    RefreshItemIcon();
}

void RoarWin::Cancel() {
    DimSlot(false);
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void RoarWin::ShowHelp() {
    if (GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork())) {
        pkGame->ShowPlayGuide("Roar");
    }
}

// The message parameter is not const, hence the cast. The receiver must only read the text, which
// can be a string literal from RefusalText.
void RoarWin::Refuse(const char* pcText) {
    ForwardToParents(kRoarSystemTextMessage, const_cast<char*>(pcText ? pcText : ""), this);
}

void RoarWin::ShowSystemText(const char* pcText) {
    if (GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork())) {
        pkGame->ShowSystemMessage(pcText ? pcText : "");
    }
}

void RoarWin::Send() {
    // Without the box there is no text: the two refusals that need none come first.
    const char* pcEdit = m_pEdit ? m_pEdit->GetText() : nullptr;
    const SendCheck eCheck = CheckSend(pcEdit ? pcEdit : "", HintText(), m_bCoolingDown);
    // With no edit box the empty text comes out as NotInput, which would blame the player for a
    // box that does not exist; Send leaves silently instead.
    if (!m_pEdit && eCheck != SendCheck::GlobalNotice && eCheck != SendCheck::CoolTime) {
        return;
    }
    switch (eCheck) {
    // The one refusal that also gives the slot back and closes the window; the others leave it
    // open for another try. No cool-down starts, as nothing was sent.
    case SendCheck::ColourMarkup:
        DimSlot(false);
        ShowSystemText(RoarText3(kMarkupText3));
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case SendCheck::Send:
        break;
    default:
        Refuse(RefusalText(eCheck));
        return;
    }
    // A copy of its own, because the edit box's text is replaced further down while this one is
    // still needed.
    const std::string kText(pcEdit ? pcEdit : "");
    const char* pcFiltered = FilterSlanderText(kText.c_str());
    // When the filter changed something, the changed text goes back into the box and nothing is
    // sent: the player sees the result and has to press send again. A null result counts as
    // unchanged.
    if (pcFiltered && kText != pcFiltered) {
        ShowSystemText(RoarText(kFilteredText, ""));
        m_pEdit->SetTextAtEnd(pcFiltered);
        return;
    }
    // In mode 5 a send neither gives the slot back nor starts the cool-down; otherwise it does
    // both.
    const bool bMode5 = g_pkMainChar && g_pkMainChar->IsInMode5();
    if (!bMode5) {
        DimSlot(false);
    }
    const std::string kJoined = JoinLines(kText.c_str());
    m_pEdit->SetTextAtEnd(kJoined.c_str());
    if (GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(GetOwnerFrameWork())) {
        // The slot travels as one byte, so only its low 8 bits are sent.
        pkGame->SendRoarReq(static_cast<std::uint8_t>(m_iItemSlot & 0xFF), kJoined.c_str());
    }
    PostEvent(this, EVENT_CLOSE, 0, 0);
    if (!bMode5) {
        // The interval is set before the restart, which counts from the current application time.
        // The flag is what CheckSend sees; Update clears it when the timer fires.
        m_kCoolDownTimer.m_fInterval = kCoolDownSeconds;
        m_kCoolDownTimer.Restart(g_fAppTime);
        m_bCoolingDown = true;
    }
}

void RoarWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SEND:
        Send();
        return;
    case CMD_CANCEL:
        Cancel();
        return;
    case CMD_HELP:
        ShowHelp();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// Whatever the edit box reports, the keyboard focus goes back to it.
void RoarWin::OnEditNotify(std::int32_t, std::intptr_t) {
    if (m_pEdit) {
        m_pEdit->TakeFocus();
    }
}

void RoarWin::RefreshCounter() {
    if (m_pCountText) {
        // Room enough for two 32-bit numbers, the slash and the terminator, 23 characters at most.
        char acCount[32];
        std::snprintf(acCount, sizeof(acCount), "%d/%u", m_iCharCount, m_uiMaxChars);
        m_pCountText->SetText(acCount);
    }
}

void RoarWin::RefreshItemIcon() {
    if (!m_pItemIcon) {
        return;
    }
    // While the bag holds the item, the icon shows that very item and so its count. Otherwise the
    // look comes from the id alone, and a "0" is written after it to show that none is left.
    if (Item* pkHeld = ItemContainer::Instance().FindItemById(kShoutItemId)) {
        m_pItemIcon->SetItem(pkHeld, false);
        return;
    }
    m_pItemIcon->SetItemById(kShoutItemId);
    if (RkWinText* pkCount = m_pItemIcon->GetCountText()) {
        pkCount->SetText("0");
        pkCount->Show(true);
    }
}

void RoarWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The cool-down runs out in game time, also while the window is closed.
    if (m_bCoolingDown && m_kCoolDownTimer.Update(fTime) > 0) {
        m_bCoolingDown = false;
    }
    // The counter follows the text: it always equals the characters of the edit text.
    const std::string kNow = m_pEdit && m_pEdit->GetText() ? m_pEdit->GetText() : "";
    // The usual case: the text is as before, so the count stands and only the icon is refreshed,
    // as the bag may have changed. An empty text is left to the next branch, which resets the
    // counter on every update.
    if (kNow == m_pPrevText && !kNow.empty()) {
        RefreshItemIcon();
        return;
    }
    if (kNow.empty()) {
        m_iCharCount = 0;
        m_pPrevText.clear();
        RefreshCounter();
        RefreshItemIcon();
        return;
    }
    // Characters are counted anew only when the text has changed. The icon is not refreshed on
    // this path; that happens on the next update with the text unchanged.
    m_iCharCount = static_cast<std::int32_t>(CountChars(kNow.c_str()));
    m_pPrevText = kNow;
    RefreshCounter();
}
