/*
 * Builds and runs a modal character select dialog with one name box that either renames the
 * selected character or confirms its deletion. Create lays out the window once with both OK
 * buttons hidden; SetMode then chooses the prompt, the visible OK button and m_iMode, which the
 * button handlers read later. A rename passes length and name rule checks before the screen object
 * sends one of two requests, while a deletion goes ahead only if the typed name leads to the
 * selected character's slot. The screen is looked up anew for each request, so no pointer to it is
 * kept here.
 */
#include "login/ChangeNameWin.h"

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CharName.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/NameRules.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <cstring>
#include <string>

NiImplementRTTI(ChangeNameWin, RkWinFrame);

namespace {

constexpr std::uint32_t kChangeNameTexture = 4;
constexpr std::uint32_t kChangeNameThemeTexture = 19;
constexpr std::uint32_t kChangeNameStyle = 0x50000000;
constexpr std::int32_t kChangeNameSubmitKeys = 3; // Enter and Tab
constexpr std::uint32_t kChangeNameRenameOkText = 0x4F5F499F;
constexpr std::uint32_t kChangeNameDeleteOkText = 0xE0E7461F;
constexpr std::uint32_t kChangeNameCancelText = 0x88A297E1;

// A missing text becomes an empty string, so callers can hand the result straight to SetText or a
// box. The constants whose names end in 2 belong to the second table and must go through
// ChangeNameText2 instead.
const char* ChangeNameText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* ChangeNameText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The cast relies on the lookup by this class's own RTTI. The result can be null, so callers test
// it before sending anything.
CharSelectFrameWork* ChangeNameScreen() {
    return static_cast<CharSelectFrameWork*>(
        RkFrameMgr::Instance().GetFrameWork(&CharSelectFrameWork::ms_RTTI));
}

// The label is a child as large as the button itself, and is disabled so that it takes no input of
// its own.
void ChangeNameLabel(RkWinBut* pkButton, std::uint32_t uiText) {
    if (!pkButton) {
        return;
    }
    if (RkWinText* pkLabel = RkWinText::New(0, 1, static_cast<std::uint32_t>(pkButton->GetWidth()),
                                            static_cast<std::uint32_t>(pkButton->GetHeight()),
                                            GetFontByIndex(0), pkButton, "ChangeNameLabel", 0)) {
        pkLabel->SetAlign(5);
        pkLabel->SetText(ChangeNameText(uiText));
        pkLabel->Enable(false);
    }
}

// Compares byte by byte after a length check, folding only A-Z: "Anna" matches "aNNA", but "Ann"
// fails at once on length 3 against 4. Bytes outside A-Z must be identical.
bool ChangeNameSameLetters(const char* pcText, std::string_view kName) {
    const std::size_t n = std::strlen(pcText);
    if (n != kName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char a = pcText[i];
        char b = kName[i];
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

} // namespace

// Defined here because releasing the line pointers needs the complete RkWinText, which the header
// only declares.
ChangeNameWin::~ChangeNameWin() = default;

ChangeNameWin* ChangeNameWin::New(CharSelectFrameWork* pkOwner) {
    return NewWindow<ChangeNameWin>(pkOwner);
}

// The frame has to exist first, since everything built afterwards is its child. Only a missing
// texture, layout or frame makes this fail; a missing name box or button leaves a null member,
// which is why the other methods test theirs before use.
bool ChangeNameWin::Create(CharSelectFrameWork* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kChangeNameTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadCachedLayout("Game\\MessageWin.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "CalculatorWin", pkTexture)) {
        return false;
    }
    std::int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    GetLayoutNodeRect(spLayout, "Panel01", ox, oy, ow, oh);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(ox, oy);
    NiSourceTexture* pkTheme = GetInterfaceTexture(kChangeNameThemeTexture);
    if (RkWinSpr* pkThemeSpr = kBuilder.CreateSpr("Theme", pkTheme)) {
        pkThemeSpr->Enable(false);
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (GetLayoutNodeRect(spLayout, "LotInput", x, y, w, h)) {
        kBuilder.CreateSpr("LotInput", pkTexture);
        // Layout coordinates become frame coordinates by subtracting the panel's origin. With the
        // panel at 100 and the input node at 130, x becomes 30 and the edit box starts at 32,
        // inset within its background picture.
        x -= ox;
        y -= oy;
        m_pkNameBox = EditWin::New(x + 2, y + 4, w, h, this, kChangeNameStyle, kMaxNameLength,
                                   kChangeNameSubmitKeys, false, 0, true);
    }
    m_pkRenameOkBut = kBuilder.CreateBut(CMD_RENAME_OK, "BtnNor02", "BtnClick02", "BtnOver02",
                                         nullptr, pkTexture);
    m_pkDeleteOkBut = kBuilder.CreateBut(CMD_DELETE_OK, "BtnNor02", "BtnClick02", "BtnOver02",
                                         nullptr, pkTexture);
    // The two OK buttons share one place, but building the first one's picture moved the
    // node's geometry to the layout's origin, so the second reads a place of (0, 0).
    if (m_pkRenameOkBut && m_pkDeleteOkBut) {
        m_pkDeleteOkBut->SetPos(m_pkRenameOkBut->GetX(), m_pkRenameOkBut->GetY());
    }
    RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "BtnNor04", "BtnClick04", "BtnOver04",
                                            nullptr, pkTexture);
    ChangeNameLabel(m_pkRenameOkBut, kChangeNameRenameOkText);
    ChangeNameLabel(m_pkDeleteOkBut, kChangeNameDeleteOkText);
    ChangeNameLabel(pkCancel, kChangeNameCancelText);
    RkFont* pkFont = GetFontByIndex(0);
    const std::int32_t iLine = pkFont ? pkFont->GetLineHeight() : 12;
    for (int i = 0; i < 2; ++i) {
        // With a line height of 12 the two lines sit at y 8 and 21. The width is clamped before
        // the cast, because a frame narrower than 16 would otherwise wrap to a huge unsigned
        // value.
        m_aspLines[i] = RkWinText::New(8, (iLine + 1) * i + 8,
                                       static_cast<std::uint32_t>(std::max(GetWidth() - 16, 0)),
                                       static_cast<std::uint32_t>(iLine), pkFont, this,
                                       "ChangeNameLine", 0);
        if (m_aspLines[i]) {
            m_aspLines[i]->Enable(false);
        }
    }
    if (m_aspLines[0]) {
        m_aspLines[0]->SetAlign(5);
        m_aspLines[0]->SetText(ChangeNameText(kRenamePrompt));
    }
    // Both OK buttons occupy the same spot, so neither may show until SetMode picks one.
    HideOkButtons();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.55f, 0.6f);
    return true;
}

void ChangeNameWin::OnOpen() {
    // The dialog opens silently.
    if (m_aspLines[0]) {
        m_aspLines[0]->SetText("");
    }
}

void ChangeNameWin::OnClose() {
    if (m_pkNameBox) {
        m_pkNameBox->DropFocus(true);
    }
    RkWinFrame::OnClose();
}

void ChangeNameWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_RENAME_OK:
        OnRenameOk();
        break;
    case CMD_CANCEL:
        OnCancel();
        break;
    case CMD_DELETE_OK:
        OnDeleteOk();
        break;
    default:
        break;
    }
}

void ChangeNameWin::HideOkButtons() {
    for (RkWinBut* pkBut : {m_pkRenameOkBut, m_pkDeleteOkBut}) {
        if (pkBut) {
            pkBut->Show(false);
            pkBut->Enable(false);
        }
    }
}

// Hiding both buttons first guarantees that at most one is visible after a switch. With bShow
// false the mode and prompt still change but no OK button appears; an unknown kind ends in
// MODE_NONE and leaves the prompt as it was.
void ChangeNameWin::SetMode(std::int32_t iKind, bool bShow) {
    HideOkButtons();
    if (iKind == MODE_DELETE) {
        if (m_aspLines[0]) {
            m_aspLines[0]->SetText(ChangeNameText2(kDeletePrompt2));
        }
        if (m_pkDeleteOkBut) {
            m_pkDeleteOkBut->Show(bShow);
            m_pkDeleteOkBut->Enable(bShow);
        }
        m_iMode = MODE_DELETE;
    } else if (iKind == MODE_RENAME || iKind == MODE_FORCED_RENAME) {
        if (m_aspLines[0]) {
            m_aspLines[0]->SetText(ChangeNameText(kRenamePrompt));
        }
        if (m_pkRenameOkBut) {
            m_pkRenameOkBut->Show(bShow);
            m_pkRenameOkBut->Enable(bShow);
        }
        m_iMode = iKind;
    } else {
        m_iMode = MODE_NONE;
    }
}

void ChangeNameWin::SetNameText(const char* pcText) {
    if (m_pkNameBox) {
        m_pkNameBox->SetTextAtEnd(pcText ? pcText : "");
        m_pkNameBox->TakeFocus();
    }
}

// Without a name box this gives an empty text, which FindSlotByName matches to no character.
const char* ChangeNameWin::GetNameText() const {
    return m_pkNameBox ? m_pkNameBox->GetText() : "";
}

std::uint8_t ChangeNameWin::FindSlotByName(const char* pcText) {
    if (!pcText) {
        return AccountCharData::kNoSlot;
    }
    const AccountCharData& kAccount = AccountCharData::Instance();
    for (int i = 0; i < AccountCharData::kMaxCharSlots; ++i) {
        const CharSlotInfo* pkRecord = kAccount.GetCharSlotByIndex(i);
        if (!pkRecord) {
            continue;
        }
        // The name field starts 4 bytes into the record.
        const CharName kField = CharNameAt(pkRecord->Bytes() + 4);
        const std::string_view kName = CharNameText(kField);
        if (kName.empty()) {
            return AccountCharData::kNoSlot;
        }
        if (ChangeNameSameLetters(pcText, kName)) {
            // The answer is the record's own slot number, not the loop index; OnDeleteOk compares
            // it with the selected record's number.
            return pkRecord->GetSlotNumber();
        }
    }
    return AccountCharData::kNoSlot;
}

void ChangeNameWin::ShowAtCursor(const char* pcText) {
    if (m_aspLines[0]) {
        m_aspLines[0]->SetText(pcText ? pcText : "");
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->DoModal(this);
    }
    // Placed after DoModal, so this position is the one that stays. A 300 wide dialog with the
    // mouse at x 400 starts at 250.
    SetPos(RkWin::ms_iMouseX - static_cast<std::int32_t>(static_cast<std::uint32_t>(GetWidth()) / 2),
           RkWin::ms_iMouseY - static_cast<std::int32_t>(static_cast<std::uint32_t>(GetHeight()) / 2));
}

// The checks run from cheap to specific. An empty box is ignored silently, and one to three bytes
// give the too short message; in both cases, as after a forbidden name, the dialog stays open for
// another try.
void ChangeNameWin::OnRenameOk() {
    const std::string kText = GetNameText() ? GetNameText() : "";
    if (kText.empty()) {
        return;
    }
    if (kText.size() < kMinNameLength) {
        CharSelectFrameWork::ShowBox(ChangeNameText(kNameTooShort));
        return;
    }
    if (IsNameWithForeignWideChar(kText) || IsNameWithSymbol(kText) || IsBadName(kText.c_str()) ||
        IsNameNotAlnum(kText)) {
        CharSelectFrameWork::ShowBox(ChangeNameText(kNameNotAllowed));
        return;
    }
    const CharName kName = MakeCharName(kText);
    CharSlotInfo* pkRecord = AccountCharData::Instance().GetSelectedChar();
    if (!pkRecord) {
        return;
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // An unchanged name sends no request: the player is told and the dialog closes.
    if (IsSameName(pkRecord->Bytes() + 4, kName)) {
        CharSelectFrameWork::ShowBox(ChangeNameText2(kNameUnchanged2));
        if (pkMgr) {
            pkMgr->Close(this);
        }
        return;
    }
    CharSelectFrameWork* pkScreen = ChangeNameScreen();
    if (!pkScreen) {
        return;
    }
    // The mode decides which request goes out, so it must be read before the reset below. In any
    // other mode nothing is sent, yet the dialog still closes.
    if (m_iMode == MODE_RENAME) {
        pkScreen->SendRenameRequest(kName);
    } else if (m_iMode == MODE_FORCED_RENAME) {
        pkScreen->SendForcedRenameRequest(kName);
    }
    HideOkButtons();
    m_iMode = MODE_NONE;
    if (pkMgr) {
        pkMgr->Close(this);
    }
}

// The close event is posted first, so it is queued on every path. Without the screen there is no
// menu to restore, and the window is closed directly as well.
void ChangeNameWin::OnCancel() {
    RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
    CharSelectFrameWork* pkScreen = ChangeNameScreen();
    if (!pkScreen) {
        HideOkButtons();
        m_iMode = MODE_NONE;
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    }
    CharSelectMenuWin* pkMenu = pkScreen->GetMenuWin();
    // This test depends on the button still being visible and the mode still being set, so it has
    // to precede the reset at the end. Only an abandoned deletion clears the delete slot and
    // enables the menu's child buttons again.
    if (m_pkDeleteOkBut && m_pkDeleteOkBut->IsShown() && m_iMode == MODE_DELETE) {
        pkScreen->SetDeleteSlot(-1);
        if (pkMenu) {
            pkMenu->EnableChildButtons(true);
        }
    }
    if (pkMenu) {
        pkMenu->SetStartDeleteEnabled(true);
    }
    HideOkButtons();
    m_iMode = MODE_NONE;
}

// The typed name is turned into a slot and compared with the selected character's, so naming
// another character of the account is refused just like an unknown name. After a refusal the box
// is emptied and focused for a new attempt.
void ChangeNameWin::OnDeleteOk() {
    const std::uint8_t ucSlot = FindSlotByName(GetNameText());
    CharSlotInfo* pkRecord = AccountCharData::Instance().GetSelectedChar();
    if (!pkRecord) {
        return;
    }
    if (ucSlot == pkRecord->GetSlotNumber()) {
        if (CharSelectFrameWork* pkScreen = ChangeNameScreen()) {
            // The slot is stored on the screen before the request is sent; keep this order. The
            // dialog is not closed here, nor is its mode reset.
            pkScreen->SetDeleteSlot(ucSlot);
            pkScreen->SendDeleteRequest();
        }
        return;
    }
    CharSelectFrameWork::ShowBox(ChangeNameText2(kWrongDeleteName2));
    if (m_pkNameBox) {
        m_pkNameBox->SetTextAtEnd("");
        m_pkNameBox->TakeFocus();
    }
}
