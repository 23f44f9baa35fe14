/*
 * Builds the standard dialog from a cached layout and a style table, spreads text over its lines,
 * and turns a click, Escape or Return into an answer. ShowNewMsgBox runs the usual path:
 * MsgBox::New with CreateStyle, then the text, the placement and the opening in the window
 * manager. Clicks reach OnCommand and keys reach ProcessInput; both lead to OnButton1 or
 * AnswerOther, which tell the owner framework or else the target window, send the answer message
 * and post the box's own destruction. CreateStyle clears owner and target, so callers set those
 * once the box exists.
 */
#include "ui/MsgBox.h"

#include "app/GameFrameClock.h"
#include "app/RkFrameWork.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "platform/Cp949.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"

#include <algorithm>
#include <cstdio>
#include <vector>

NiImplementRTTI(MsgBox, RkWinFrame);

namespace {

constexpr std::uint32_t kMsgBoxFrameTexture = 4;
constexpr const char* kMsgBoxLayout = "Game\\MessageWin.nif";

// A caption of the main or of the third text table.
struct MsgBoxCaption {
    // 3 picks the third text table; MsgBoxCaptionText reads any other value as the main table.
    std::uint8_t m_ucTable = 1;
    std::uint32_t m_uiTextId = 0;
};

// One entry of a style's row. Entries a row leaves out keep the default m_iNode of 0, which stops
// the loop in CreateStyle.
struct MsgBoxButtonSpec {
    int m_iNode = 0; // 0 ends the set
    // The id OnCommand receives on a click; it must match a case of that switch or the button does
    // nothing.
    std::int32_t m_iCommand = 0;
    MsgBoxCaption m_kCaption;
};

constexpr MsgBoxCaption kMsgBoxOk{1, kDialogOkTextId};
constexpr MsgBoxCaption kMsgBoxCancel{1, kDialogCancelTextId};
// Style 4's third button and its tooltip (third text table).
constexpr int kMsgBoxSearchNode = 8;
constexpr std::uint32_t kMsgBoxSearchTooltipId = 0x150C5652;
// What style 4's third button shows while a market search is recent (third text table).
constexpr std::uint32_t kMsgBoxSearchWaitTextId = 0xE40B203C;

// The button sets of styles 1 to 8.
constexpr MsgBoxButtonSpec kMsgBoxStyles[MsgBox::kLastStyle][MsgBox::kButtonCount] = {
    {{1, 1, kMsgBoxOk}},
    {{2, 1, kMsgBoxOk}, {3, 2, kMsgBoxCancel}},
    {{1, 1, kMsgBoxCancel}},
    {{6, 1, {1, 0x425FA2A9}},
     {7, 2, {1, 0x53AB9599}},
     {kMsgBoxSearchNode, 3, {3, 0x0E37156C}},
     {9, 4, kMsgBoxCancel}},
    {{2, 1, {1, 0x92C1BAAB}}, {3, 2, {1, 0x9AE7FBE7}}},
    {{2, 1, {1, 0x4B512F76}}, {3, 2, {1, 0x5B916E95}}},
    {{1, 1, {3, 0x7C76B0C9}}},
    {{2, 1, kMsgBoxOk}, {3, 2, kMsgBoxCancel}},
};

const char* MsgBoxCaptionText(const MsgBoxCaption& kCaption) {
    return kCaption.m_ucTable == 3 ? TextData3::GetText(kCaption.m_uiTextId)
                                   : TextData::GetText(kCaption.m_uiTextId);
}

// Builds the layout's node name with at least two digits: state "Nor" and node 1 give "BtnNor01",
// "Click" and node 8 give "BtnClick08".
std::string MsgBoxNodeName(const char* pcState, int iNode) {
    char acName[32];
    std::snprintf(acName, sizeof(acName), "Btn%s%02d", pcState, iNode);
    return acName;
}

} // namespace

MsgBox::MsgBox() = default;
MsgBox::~MsgBox() = default;

MsgBox* MsgBox::New(std::int32_t iStyle) {
    return NewRegisteredWindow<MsgBox>([&](MsgBox& kBox) { return kBox.CreateStyle(iStyle); });
}

bool MsgBox::CreateStyle(std::int32_t iStyle) {
    NiSourceTexture* pkFrameTexture = GetInterfaceTexture(kMsgBoxFrameTexture);
    if (!pkFrameTexture) {
        return false;
    }
    NiNodePtr spLayout;
    // The frame has to exist before the theme, lines and buttons below, which are all added to
    // this box.
    if (!LoadCachedLayout(kMsgBoxLayout, spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", nullptr, nullptr, pkFrameTexture)) {
        return false;
    }
    AddDialogTheme(spLayout, this);

    AddDialogLines(this, m_aspLines, kLineCount);

    // A style outside 1 to 8 still makes a box, only without buttons; it also bounds the table
    // index.
    if (iStyle >= kFirstStyle && iStyle <= kLastStyle) {
        // Style n uses row n - 1. Style 2 reads row 1, adds nodes 2 and 3 and stops at the default
        // third entry; style 4 fills its row, so there the array's end stops the loop.
        for (const MsgBoxButtonSpec& kSpec : kMsgBoxStyles[iStyle - 1]) {
            if (kSpec.m_iNode == 0) {
                break;
            }
            RkWinBut* pkButton = AddDialogButton(
                spLayout, this, MsgBoxNodeName("Nor", kSpec.m_iNode).c_str(),
                MsgBoxNodeName("Click", kSpec.m_iNode).c_str(),
                MsgBoxNodeName("Over", kSpec.m_iNode).c_str(), kSpec.m_iCommand,
                MsgBoxCaptionText(kSpec.m_kCaption));
            if (pkButton && iStyle == 4 && kSpec.m_iNode == kMsgBoxSearchNode) {
                pkButton->SetTooltipText(TextData3::GetText(kMsgBoxSearchTooltipId));
                pkButton->SetTooltipWin(GetSharedTooltipWin());
            }
        }
    }
    // The item parts belong to the last style, 8. Raising kLastStyle for a new style would move
    // them to that one, so this test must change with it.
    if (iStyle == kLastStyle) {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        // Read apart from the slot: the item text can appear without the icon and the icon without
        // the text.
        const bool bText = GetLayoutNodeRect(spLayout, "Text01", x, y, w, h);
        if (RkWinSpr* pkSlot = AddLayoutSprite(spLayout, "ItemSlot", 0)) {
            // One pixel in from the slot's corner on both axes.
            m_spItemIcon = ItemIcon::New(pkSlot->GetX() + 1, pkSlot->GetY() + 1, this);
            if (m_spItemIcon) {
                m_spItemIcon->Enable(false);
                m_spItemIcon->Show(true);
                // A first item to show until SetItem replaces it.
                m_spItemIcon->SetItemById(GetItemInfoByName("RandomOption").GetId());
                m_spItemIcon->SetOwner(nullptr);
            }
        }
        if (bText) {
            // The sizes are signed here but unsigned in the call, so negative ones become 0 first
            // instead of wrapping to huge values.
            m_spItemText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 0)),
                                          static_cast<std::uint32_t>(std::max(h, 0)),
                                          GetFontByIndex(0),
                                          this, nullptr, 0);
            if (m_spItemText) {
                m_spItemText->Enable(false);
                m_spItemText->SetAlign(RkTextGeometry::FORMAT_CENTRE |
                                       RkTextGeometry::FORMAT_VCENTRE);
                m_spItemText->SetText("-");
            }
        }
    }

    m_iStyle = iStyle;
    // PlacePromptClearOfOthers looks only at windows marked as prompts, so this mark makes later
    // boxes avoid this one.
    SetPrompt(true);
    // In the middle; a box shown while others are open then moves clear of them
    // (PlacePromptClearOfOthers), which keeps every box's buttons in sight.
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // From here the box answers to nobody: SetTargets or SetTargetWindow has to come after
    // creation, or its owner or target would be lost.
    SetOwner(static_cast<IDirectMessenger*>(nullptr));
    m_spTarget = nullptr;
    m_kButton1Event = MsgBoxEvent();
    m_kButtons2And3Event = MsgBoxEvent();
    return true;
}

RkWinText* MsgBox::GetLine(int iIndex) const {
    return iIndex >= 0 && iIndex < kLineCount ? m_aspLines[iIndex].Get() : nullptr;
}

RkWinText* MsgBox::GetItemText() const {
    return m_spItemText;
}

// The owner may be another kind of messenger. The cast then gives null, and the answer goes to the
// target window instead.
RkFrameWork* MsgBox::GetOwnerFrame() const {
    return dynamic_cast<RkFrameWork*>(m_pkOwnerFrameWork);
}

// Cuts the text front to back, one fitted piece per entry of pkLines, and returns how many entries
// it filled; the others are left as they were. Each pass moves on by at least one byte, so the
// loop ends at the text's end, at iMaxLines or at a piece of length 0.
int SpreadTextOverLines(const char* pcText, const platform::FontDC& kDC, std::uint32_t uiWidth,
                        std::string* pkLines, int iMaxLines) {
    if (!pcText || !pkLines) {
        return 0;
    }
    const char* pcRest = pcText;
    int iUsed = 0;
    char acLine[RkWinText::kTextBufferSize];
    while (*pcRest != '\0' && iUsed < iMaxLines) {
        const std::uint32_t uiTaken = FitTextToWidth(acLine, sizeof(acLine), pcRest, kDC, uiWidth);
        if (uiTaken == 0) {
            break; // not even one character fits a line
        }
        pkLines[iUsed++].assign(acLine, uiTaken);
        pcRest += uiTaken;
    }
    return iUsed;
}

void MsgBox::SetText(const char* pcText) {
    ShowTextOnLines(m_aspLines, kLineCount, pcText);
}

// All lines are emptied first, so a short text leaves nothing of a longer one before it. The first
// line supplies the font and width for every line; without it, or for a null or empty text, the
// lines just stay empty.
void ShowTextOnLines(const NiPointer<RkWinText>* pkLines, int iCount, const char* pcText) {
    for (int i = 0; i < iCount; ++i) {
        if (pkLines[i]) {
            pkLines[i]->SetText("");
        }
    }
    RkWinText* pkFirst = iCount > 0 ? pkLines[0] : nullptr;
    if (!pcText || *pcText == '\0' || !pkFirst) {
        return;
    }
    RkFont* pkFont = pkFirst->GetFont();
    const platform::FontDC* pkDC = pkFont ? pkFont->GetDC() : nullptr;
    std::vector<std::string> kLines(static_cast<std::size_t>(iCount));
    // Without a font context nothing can be measured, so no line is filled.
    const int iUsed = pkDC ? SpreadTextOverLines(pcText, *pkDC,
                                                 static_cast<std::uint32_t>(std::max(pkFirst->GetWidth(), 0)),
                                                 kLines.data(), iCount)
                           : 0;
    for (int i = 0; i < iUsed; ++i) {
        if (pkLines[i]) {
            pkLines[i]->SetText(kLines[static_cast<std::size_t>(i)].c_str());
        }
    }
    // Only the first line needs centring, as the others are empty.
    if (iUsed == 1) {
        pkFirst->SetAlign(RkTextGeometry::FORMAT_CENTRE);
        return;
    }
    // Resets the first line too, which an earlier one-line text may have centred.
    for (int i = 0; i < iCount; ++i) {
        if (pkLines[i]) {
            pkLines[i]->SetAlign(0);
        }
    }
}

void MsgBox::SetTargets(RkFrameWork* pkOwner, const MsgBoxMessage* pkButton1,
                        const MsgBoxMessage* pkButton2) {
    const MsgBoxMessage* apkButtons[kButtonCount] = {pkButton1, pkButton2, nullptr, nullptr};
    SetTargets4(pkOwner, apkButtons);
}

void MsgBox::SetTargets4(RkFrameWork* pkOwner, const MsgBoxMessage* const apkButtons[kButtonCount]) {
    SetOwner(pkOwner);
    for (int i = 0; i < kButtonCount; ++i) {
        // A null entry leaves the stored message alone: zeros in a new box, but the earlier
        // message if the targets are set a second time.
        if (apkButtons && apkButtons[i]) {
            m_akMessages[i] = *apkButtons[i];
        }
    }
}

void MsgBox::SetTargetWindow(RkWin* pkTarget, const MsgBoxEvent& kButton1,
                             const MsgBoxEvent& kButtons2And3) {
    // The smart pointer holds a reference, so the target stays alive until the box lets go of it.
    // Both answer paths use it only when GetOwnerFrame gives null.
    m_spTarget = pkTarget;
    m_kButton1Event = kButton1;
    m_kButtons2And3Event = kButtons2And3;
}

void MsgBox::SetItem(std::uint16_t usItemId) {
    if (m_spItemIcon) {
        m_spItemIcon->SetItemById(usItemId);
    }
}

void MsgBox::SetItemText(const char* pcText) {
    if (m_spItemText) {
        m_spItemText->SetText(pcText);
    }
}

// The cases are the m_iCommand values of kMsgBoxStyles, so the table and this switch must change
// together.
void MsgBox::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case 1:
        OnButton1();
        break;
    case 2:
        OnButton2();
        break;
    case 3:
        OnButton3();
        break;
    case 4:
        OnButton4();
        break;
    default:
        break;
    }
}

void MsgBox::OnButton1() {
    MsgBoxPtr spHold = this; // the answer's listeners may destroy the box
    if (RkFrameWork* pkOwner = GetOwnerFrame()) {
        const MsgBoxMessage& kMessage = m_akMessages[0];
        // An owner framework takes precedence: with one set, the target window gets no event even
        // if SetTargetWindow was called.
        pkOwner->QueueMessage(kMessage.m_iKind, kMessage.m_a, kMessage.m_b);
    } else if (m_spTarget && m_kButton1Event.m_iKind != 0) {
        PostEvent(m_spTarget, m_kButton1Event.m_iKind, m_kButton1Event.m_a, m_kButton1Event.m_b);
    }
    int iResult = 0;
    Send(kDialogAnswerMessage, &iResult, ROUTE_UP);
    // Posted rather than done on the spot, after the listeners have had the answer.
    PostEvent(this, EVENT_DESTROY, 0, 0);
}

// iButton counts from 0, so button 2 passes 1 and reads m_akMessages[1]. As in OnButton1, the
// framework comes before the target window, and the local pointer keeps the box alive while
// listeners run.
void MsgBox::AnswerOther(int iButton, const MsgBoxEvent* pkEvent) {
    MsgBoxPtr spHold = this;
    if (RkFrameWork* pkOwner = GetOwnerFrame()) {
        const MsgBoxMessage& kMessage = m_akMessages[iButton];
        pkOwner->QueueMessage(kMessage.m_iKind, kMessage.m_a, kMessage.m_b);
    } else if (pkEvent && m_spTarget && pkEvent->m_iKind != 0) {
        PostEvent(m_spTarget, pkEvent->m_iKind, pkEvent->m_a, pkEvent->m_b);
    }
    int iResult = 1;
    Send(kDialogAnswerMessage, &iResult, ROUTE_DOWN);
    PostEvent(this, EVENT_DESTROY, 0, 0);
}

void MsgBox::OnButton2() {
    // Buttons 2 and 3 post the same event to a target window; only an owner framework can tell
    // them apart, by its separate messages.
    AnswerOther(1, &m_kButtons2And3Event);
}

void MsgBox::OnButton3() {
    if (m_iStyle == 4) {
        const auto& kIsRecent = GetUiServices().m_kIsMarketSearchRecent;
        // The callback may be unset, so it is tested before the call; without it a search never
        // counts as recent.
        if (kIsRecent && kIsRecent(g_fAppTime)) {
            // Too soon after the last search: the box stays open and says so.
            Send(MSG_SHOW_TEXT, const_cast<char*>(TextData3::GetText(kMsgBoxSearchWaitTextId)),
                 ROUTE_UP);
            // Leaves before AnswerOther, so no answer is sent and no destruction posted.
            return;
        }
    }
    AnswerOther(2, &m_kButtons2And3Event);
}

void MsgBox::OnButton4() {
    // With a null event a target window hears nothing; an owner framework gets m_akMessages[3].
    AnswerOther(3, nullptr);
}

void MsgBox::ProcessInput(bool&) {
    // The style test comes first, so other styles never touch the Return state.
    if (m_iStyle == 1 && TakeReturnPress(m_bReturnDown)) {
        OnButton1();
        // Stops here so that an Escape in the same call cannot answer a second time.
        return;
    }
    if (!TakeEscapePress()) {
        return;
    }
    if (m_iStyle == 1) {
        OnButton1();
    } else if (m_iStyle >= 2 && m_iStyle <= 6) {
        // This holds for styles without a fourth button too: a framework owner is sent
        // m_akMessages[3], which SetTargets does not fill.
        OnButton4();
    }
}

std::string FormatMsgBoxText(std::string_view kFormat, std::initializer_list<FormatArg> kArgs) {
    std::string kText = FormatChecked(kFormat, kArgs);
    // The show routines' buffer holds 511 bytes: a longer text is cut at a character
    // boundary, so no lone lead byte ends it.
    std::size_t uiEnd = 0;
    while (uiEnd < kText.size()) {
        const std::size_t uiNext =
            uiEnd + (platform::IsCp949Lead(kText[uiEnd]) && uiEnd + 1 < kText.size() ? 2 : 1);
        // One byte is left for the terminator. Plain ASCII of 600 bytes is cut to 511; a
        // double-byte character starting at offset 510 would end at 512, so that text is cut to
        // 510.
        if (uiNext > MsgBox::kTextBufferSize - 1) {
            break;
        }
        uiEnd = uiNext;
    }
    kText.resize(uiEnd);
    return kText;
}

namespace {

// Tests the box as if it stood at y, without moving it. The comparisons are strict, so boxes that
// merely touch do not meet: one at 100 with height 50 is clear of one starting at 150.
bool MsgBoxRectsMeet(const RkWin& kBox, std::int32_t y, const RkWin& kOther) {
    return kBox.GetX() < kOther.GetX() + kOther.GetWidth() && kOther.GetX() < kBox.GetX() + kBox.GetWidth() &&
           y < kOther.GetY() + kOther.GetHeight() && kOther.GetY() < y + kBox.GetHeight();
}

} // namespace

void PlacePromptClearOfOthers(RkWinMgr& kMgr, RkWin& kBox) {
    std::vector<const RkWin*> kOthers;
    for (RkWin* pkWin : kMgr.GetOpenWindows()) {
        // The box itself is skipped, since it would otherwise always block its own place.
        if (pkWin != &kBox && pkWin->IsPrompt() && pkWin->IsShown()) {
            kOthers.push_back(pkWin);
        }
    }
    const auto clear = [&](std::int32_t y) {
        return std::none_of(kOthers.begin(), kOthers.end(),
                            [&](const RkWin* pkOther) { return MsgBoxRectsMeet(kBox, y, *pkOther); });
    };
    const std::int32_t y = kBox.GetY();
    if (kOthers.empty() || clear(y)) {
        return;
    }
    // One box height at a time below the middle, then above it, while the box stays on the
    // screen.
    const std::int32_t iStep = std::max(kBox.GetHeight(), 1);
    const auto iScreenHeight = static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
    for (std::int32_t iSteps = 1;; ++iSteps) {
        bool bOnScreen = false;
        // With a screen height of 768, a box 200 high and y = 284, the first round tries 484 and
        // 84. The second would try 684 and -116, both off the screen, so the search gives up.
        for (const std::int32_t iTry : {y + iSteps * iStep, y - iSteps * iStep}) {
            if (iTry < 0 || iTry + kBox.GetHeight() > iScreenHeight) {
                continue;
            }
            bOnScreen = true;
            if (clear(iTry)) {
                kBox.SetPos(kBox.GetX(), iTry);
                return;
            }
        }
        if (!bOnScreen) {
            break;
        }
    }
    // No free place: a step down and right per box, so each one's edge stays in sight.
    constexpr std::int32_t kCascadeStep = 24;
    // Two other prompts shift the box by 48 pixels both ways, before the clamp to the screen.
    const auto iShift = static_cast<std::int32_t>(kOthers.size()) * kCascadeStep;
    const auto iScreenWidth = static_cast<std::int32_t>(RkWin::ms_uiScreenWidth);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow,
    // when the box is larger than the screen.
    kBox.SetPos(std::clamp(kBox.GetX() + iShift, 0, std::max(iScreenWidth - kBox.GetWidth(), 0)),
                std::clamp(y + iShift, 0, std::max(iScreenHeight - kBox.GetHeight(), 0)));
}

namespace {

MsgBox* ShowNewMsgBox(std::int32_t iStyle, std::string_view kFormat,
                      std::initializer_list<FormatArg> kArgs, bool bModal) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // Without a window manager no box is made, as nothing could open it.
    MsgBox* pkBox = pkMgr ? MsgBox::New(iStyle) : nullptr;
    if (!pkBox) {
        return nullptr;
    }
    pkBox->SetText(FormatMsgBoxText(kFormat, kArgs).c_str());
    // Placed after the text and before opening, so the box first opens at its final position.
    PlacePromptClearOfOthers(*pkMgr, *pkBox);
    if (bModal) {
        pkMgr->DoModal(pkBox);
    } else {
        pkMgr->Open(pkBox);
    }
    return pkBox;
}

} // namespace

MsgBox* ShowMsgBoxModal(std::int32_t iStyle, std::string_view kFormat,
                        std::initializer_list<FormatArg> kArgs) {
    return ShowNewMsgBox(iStyle, kFormat, kArgs, true);
}

MsgBox* ShowMsgBox(std::int32_t iStyle, std::string_view kFormat,
                   std::initializer_list<FormatArg> kArgs) {
    return ShowNewMsgBox(iStyle, kFormat, kArgs, false);
}
