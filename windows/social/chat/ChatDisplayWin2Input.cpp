// The chat window's input line, whisper field, command panel, chat menus and spam filter.

#include "windows/social/chat/ChatDisplayWin2.h"

#include "app/GameFrameClock.h"
#include "data/ActionViewTable.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/FrameBoxWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The five ids ending in 2 are looked up in TextData2; the ids further down that go through Text()
// come from TextData. An id handed to the wrong table would not find its text.
constexpr std::uint32_t kRestrictedText2 = 0x4F19C4B8;
constexpr std::uint32_t kSpamBlockTooltip2 = 0x5F3C838F;
constexpr std::uint32_t kSpamFilteringText2 = 0x26544341;
constexpr std::uint32_t kSpamOnOffText2 = 0x294D858C;
constexpr std::uint32_t kSpamViewText2 = 0x6D8EA7D6;
constexpr std::size_t kSubmitBufferSize = 1024;
// CarriesColorTag stops collecting a word at this many characters, far more than the five of
// "color", so a long run without a comma does not grow the string further.
constexpr std::size_t kColorWordLimit = 64;
// Left inset of both edit fields inside their boxes. Wherever a field is placed or resized, its
// width is cut by the same amount so that its right edge stays on the box's edge.
constexpr std::int32_t kInputBorder = 4;
constexpr int kPlayGuideInputStep = 7;

// Tab commands run from 22, but not in the order of the Tab enum: the general tab, index 0, comes
// last. Tabs 1 to 4 are commands 21 + tab (whisper 22, academy 25) and general is 26.
constexpr std::int32_t kTabGeneral = 26;
constexpr std::int32_t kTabWhisper = 22;
constexpr std::int32_t kTabParty = 23;
constexpr std::int32_t kTabGuild = 24;
constexpr std::int32_t kTabAcademy = 25;

// Ids for TextData. The say word closes the tooltips of most channels; the other two are command
// words that PanelTexts puts after a slash, so label, tooltip and input text agree in whatever
// language the table holds.
constexpr std::uint32_t kSayWord = 0x95876FE6;
constexpr std::uint32_t kShoutCommand = 0x43706657;
constexpr std::uint32_t kExpeditionCommand = 0xFAF72626;

// The command panel's buttons: name text (second table when marked), key label and
// tooltip (as built in Create), the tab selected (0 none) and whether it is forced, and
// the text the input opens with (null: the emote menu instead).
struct PanelButton {
    std::uint32_t m_uiName;
    bool m_bName2;
    std::int32_t m_iTabCommand;
    bool m_bForced;
};
// Entry i belongs to command CMD_FIRST_PANEL_BUTTON + i, to case i of PanelTexts and to the layout
// nodes numbered i + 1, so an entry can't be moved alone. Entry 7 is command 11 + 7 = 18,
// CMD_EMOTE_MENU, which selects no tab and opens no input.
constexpr PanelButton kPanelButtons[ChatDisplayWin2::kCommandButtonCount] = {
    {0x3D421B33, false, kTabGeneral, true},  {0xA1DFB4C7, false, kTabWhisper, true},
    {0xEE4B1720, false, kTabGeneral, true},  {0x374D0E99, false, kTabParty, true},
    {0x2F44227B, false, kTabGuild, false},   {0x353D9AAA, false, 0, false},
    {0xEE03CF47, false, kTabWhisper, false}, {0xF650262A, false, 0, false},
    {0x86A3E3E4, false, kTabAcademy, true},  {0xFDF7DB2E, true, kTabParty, true},
    {0x42A6726B, true, kTabAcademy, true},
};

// Turns a missing text into an empty string, so the formatting calls below get a valid argument
// for an id the table lacks.
const char* Text(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The key label, the tooltip (empty: none) and the text the input opens with.
void PanelTexts(int i, std::string& kKey, std::string& kTooltip, std::string& kInput) {
    // Asked twice: at creation for the label and tooltip, and on a press for the input text.
    // Strings a case does not set stay as the caller passed them, so callers hand in empty ones;
    // index 7, the emote button, falls to the default and leaves all three untouched.
    switch (i) {
    case 0: kInput = ""; break;
    case 1:
        kKey = "/w";
        kTooltip = FormatChecked("/w [%s] (%s)", {Text(0x4965747D), Text(kSayWord)});
        kInput = "/w ";
        break;
    case 2: kKey = "/s", kTooltip = FormatChecked("/s (%s)", {Text(kSayWord)}), kInput = "/s "; break;
    case 3: kKey = "/p", kTooltip = FormatChecked("/p (%s)", {Text(kSayWord)}), kInput = "/p "; break;
    case 4: kKey = "/g", kTooltip = FormatChecked("/g (%s)", {Text(kSayWord)}), kInput = "/g "; break;
    case 5:
        kKey = FormatChecked("/%s", {Text(kShoutCommand)});
        kTooltip = FormatChecked("/%s (%s)", {Text(kShoutCommand), Text(0x9D8CC0C7)});
        kInput = FormatChecked("/%s ", {Text(kShoutCommand)});
        break;
    case 6: kKey = "/r", kInput = "/r "; break;
    case 8: kKey = "/a", kTooltip = FormatChecked("/a (%s)", {Text(kSayWord)}), kInput = "/a "; break;
    // The input opens empty here although the label names a command: the table entry forces the
    // party tab first, and SubmitLine adds that tab's prefix to what is typed.
    case 9: kKey = "/f", kTooltip = FormatChecked("/f (%s)", {Text(kSayWord)}), kInput = ""; break;
    case 10:
        kKey = FormatChecked("/%s", {Text(kExpeditionCommand)});
        // Formatted in two passes. The first fills in the command word and turns "%%s" into "%s",
        // giving "/word (%s)"; the second uses that result as its format and fills in the say
        // word.
        kTooltip = FormatChecked(std::string_view(FormatChecked("/%s (%%s)", {Text(kExpeditionCommand)})),
                                 {Text(kSayWord)});
        kInput = FormatChecked("/%s ", {Text(kExpeditionCommand)});
        break;
    default: break;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A "{" followed (blanks left out, case ignored) by the word "color" before the next
// comma: the renderer's colour markup, which a player may not send.
bool CarriesColorTag(const char* pcText) {
    // For "{ Col or,1}" the blanks are dropped and the letters lowered, the word becomes "color"
    // at the comma, and the line is reported. The whole word must match, so "{colour," is not a
    // tag. The end of the text closes a word just as a comma does.
    const std::size_t uiLength = std::strlen(pcText);
    std::size_t i = 0;
    while (i < uiLength) {
        if (pcText[i++] != '{') {
            continue;
        }
        while (i < uiLength && IsBlank(pcText[i])) {
            ++i;
        }
        std::string kWord;
        while (i < uiLength && pcText[i] != ',' && kWord.size() < kColorWordLimit) {
            if (!IsBlank(pcText[i])) {
                // The cast to unsigned char is needed: bytes of multi-byte text may be negative as
                // char, and tolower is undefined for negative values other than EOF.
                kWord += static_cast<char>(std::tolower(static_cast<unsigned char>(pcText[i])));
            }
            ++i;
        }
        // On a mismatch the outer loop goes on from where the word ended, so a tag later in the
        // line is still found.
        if (kWord == "color") {
            return true;
        }
    }
    return false;
}

// An empty text counts as blank too, since the loop then finds nothing to object to.
bool IsBlankOnly(const char* pcText) {
    for (; *pcText; ++pcText) {
        if (!IsBlank(*pcText)) {
            return false;
        }
    }
    return true;
}

// The sender's name of a line "[name] ...": at most 20 bytes; false for another line.
bool SenderName(const char* pcText, CharName& kName) {
    // Null is accepted and gives false, which lets IsSpam pass a board slot's text straight in
    // without testing it first.
    if (!pcText || pcText[0] != '[') {
        return false;
    }
    const char* pcClose = std::strchr(pcText + 1, ']');
    // The count is the distance between the brackets without either of them: in "[Ann] : hi" the
    // closing one is at offset 4, so the name has 4 - 0 - 1 = 3 bytes.
    if (!pcClose || pcClose - pcText - 1 > 20) {
        return false;
    }
    kName = MakeCharName(std::string_view(pcText + 1, static_cast<std::size_t>(pcClose - pcText - 1)));
    return true;
}

// The message part: two bytes after the first ":" (as far as the text goes); empty
// without one.
const char* MessagePart(const char* pcText) {
    // In "[Ann] : hi" the step of two passes the colon and the blank after it and gives "hi". The
    // text must not be null; IsSpam calls this after SenderName has accepted the same line.
    const char* pcColon = std::strchr(pcText, ':');
    if (!pcColon) {
        return "";
    }
    // When the colon is the last character a step of two would pass the terminator, so the step is
    // one and the result is the empty string.
    return pcColon[1] ? pcColon + 2 : pcColon + 1;
}

} // namespace

// --- creation ----------------------------------------------------------------------------

void ChatDisplayWin2::CreateCommandPanel(NiNode* pkLayout, std::int32_t fx, std::int32_t fy) {
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // The panel sprite and its buttons are siblings, both children of this window. Hiding the
    // sprite therefore does not hide the buttons, and each is hidden here and switched by
    // ToggleCommandPanel on its own.
    m_spCommandPanel = kBuilder.CreateSpr("ChatCommandPanel", nullptr);
    if (m_spCommandPanel) {
        m_spCommandPanel->Show(false);
    }
    for (int i = 0; i < kCommandButtonCount; ++i) {
        char acNor[40], acClick[40], acOver[40];
        // The layout numbers its nodes from 1 with two digits: button 0 uses
        // "Chat_Cmd_Name01_Nor", button 10 "Chat_Cmd_Name11_Nor".
        std::snprintf(acNor, sizeof(acNor), "Chat_Cmd_Name%02d_Nor", i + 1);
        std::snprintf(acClick, sizeof(acClick), "Chat_Cmd_Name%02d_Click", i + 1);
        std::snprintf(acOver, sizeof(acOver), "Chat_Cmd_Name%02d_Over", i + 1);
        RkWinBut* pkBut = kBuilder.CreateBut(CMD_FIRST_PANEL_BUTTON + i, acNor, acClick, acOver,
                                             nullptr, nullptr);
        m_apCommandBut[static_cast<std::size_t>(i)] = pkBut;
        // A button absent from the layout leaves a null in m_apCommandBut and has no labels, so
        // code walking these arrays must test each entry.
        if (!pkBut) {
            continue;
        }
        pkBut->Show(false);
        const PanelButton& kButton = kPanelButtons[i];
        const char* pcName = kButton.m_bName2 ? TextData2::GetText(kButton.m_uiName)
                                              : TextData::GetText(kButton.m_uiName);
        std::string kKey, kTooltip, kInput;
        PanelTexts(i, kKey, kTooltip, kInput);
        const auto uiW = static_cast<std::uint32_t>(pkBut->GetWidth());
        const auto uiH = static_cast<std::uint32_t>(pkBut->GetHeight());
        // Name and key label both cover the full button area and share it by alignment: the name
        // keeps the default horizontal side, the key is set to the right. As children of the
        // button they are shown and hidden with it.
        if (RkWinText* pkName = RkWinText::New(0, 0, uiW, uiH, GetFontByIndex(1), pkBut, nullptr, 0)) {
            pkName->Enable(false);
            pkName->SetAlign(RkTextGeometry::FORMAT_VCENTRE);
            pkName->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
            pkName->SetText(pcName ? pcName : "");
            m_apCommandName[static_cast<std::size_t>(i)] = pkName;
        }
        if (RkWinText* pkKey = RkWinText::New(0, 0, uiW, uiH, GetFontByIndex(1), pkBut, nullptr, 0)) {
            pkKey->Enable(false);
            pkKey->SetAlign(RkTextGeometry::FORMAT_RIGHT | RkTextGeometry::FORMAT_VCENTRE);
            pkKey->SetText(kKey.c_str());
            m_apCommandKey[static_cast<std::size_t>(i)] = pkKey;
        }
        // An empty tooltip means none, as for the first button, the "/r" button and the emote
        // button.
        if (!kTooltip.empty()) {
            pkBut->SetTooltipText(kTooltip.c_str());
        }
    }
}

void ChatDisplayWin2::CreateSpamControls(NiNode* pkLayout, std::int32_t fx, std::int32_t fy) {
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // This button opens the panel, so it is left out of the list of controls hidden at the end.
    m_pSpamBlockBut = kBuilder.CreateButByPrefix(CMD_SPAM_PANEL, "SpamBlock", nullptr, 3);
    if (m_pSpamBlockBut) {
        m_pSpamBlockBut->SetTooltipText(TextData2::GetText(kSpamBlockTooltip2));
    }
    m_pSpamPanel = kBuilder.CreateSpr("SpamBlockPanel", nullptr);
    m_pSpamOnOffBut = kBuilder.CreateColumnButByPrefix(CMD_SPAM_ON_OFF, "SpamOnOff", nullptr, 3);
    m_pSpamViewBut = kBuilder.CreateColumnButByPrefix(CMD_SPAM_VIEW, "SpamView", nullptr, 3);
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    auto Label = [&](const char* pcNode, std::uint32_t uiText) {
        RkWinText* pkLabel = kBuilder.CreateTextAtNode(pcNode, TextData2::GetText(uiText), kWhite, 0);
        if (pkLabel) {
            pkLabel->SetFont(GetFontByIndex(0));
        }
        return pkLabel;
    };
    m_pSpamFilteringLabel = Label("SpamFiltering", kSpamFilteringText2);
    m_pSpamOnOffLabel = Label("SpamOnOff", kSpamOnOffText2);
    m_pSpamViewLabel = Label("SpamView", kSpamViewText2);
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spKnob = CreateSprDataFromLayout(pkLayout, "SpamMovingPoint", x, y);
    // The slide bar can't be built without its knob. When either is missing, the threshold lives
    // in m_iSpamPos alone, and GetSpamThreshold reads it from there.
    if (spKnob) {
        m_pSpamSlideBar = SlideBar::New(pkLayout, "SpamBlockSlideBar", "SpamBlockLow",
                                        "SpamBlockHigh", spKnob, CMD_SPAM_SLIDER, this);
    }
    if (m_pSpamSlideBar) {
        // The qualified call moves the window; SlideBar's own SetPos, used in SetSpamThreshold,
        // moves the knob to a step. The negative frame origin takes the bar from layout
        // coordinates to this window's, as SetOrigin does for the builder's controls.
        m_pSpamSlideBar->RkWin::SetPos(-fx, -fy);
        m_pSpamSlideBar->SetCommandId(CMD_SPAM_SLIDER);
        m_pSpamSlideBar->SetOrientation(SlideBar::HORIZONTAL);
        // Eleven steps, 0 to 10, each worth five percent of similarity: step 0 asks for 100
        // percent, step 10 for 50.
        m_pSpamSlideBar->SetRange(kSpamSteps);
        m_pSpamValueLabel = RkWinText::New(0, 0, 1, 1, GetFontByIndex(0), m_pSpamSlideBar, nullptr, 0);
    }
    // The defaults go in after the buttons, slider and label exist, because the setters update
    // whichever of them are there. The boards must exist by now as well: the two flags are kept on
    // board 0 and are not stored without it.
    SetSpamFilter(true);
    SetShowSpam(false);
    // The start position 9 gives 100 - 5 * 9 = 55 percent, which SetSpamThreshold turns back into
    // step 9.
    SetSpamThreshold(100 - 5 * kSpamStartPos);
    // Hidden one by one and not through ShowSpamPanel(false), which sends the settings when the
    // panel was shown until then; creation must not send its defaults.
    for (RkWin* pkWin : {m_pSpamPanel, static_cast<RkWin*>(m_pSpamOnOffBut),
                         static_cast<RkWin*>(m_pSpamViewBut), static_cast<RkWin*>(m_pSpamFilteringLabel),
                         static_cast<RkWin*>(m_pSpamOnOffLabel), static_cast<RkWin*>(m_pSpamViewLabel),
                         static_cast<RkWin*>(m_pSpamSlideBar)}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
}

void ChatDisplayWin2::CreateEmoteMenu() {
    m_spEmoteMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
    if (!m_spEmoteMenu) {
        return;
    }
    m_spEmoteMenu->SetParentTarget(this);
    m_spEmoteMenu->RemoveAllItems();
    m_iEmoteCount = 0;
    if (const ActionViewTable* pkTable = ActionViewTable::GetInstance()) {
        // The limit keeps the command ids apart: 17 emotes take 62 to 78, and the recent-whisper
        // entries begin at 79. Raising kMaxEmotes alone would make the two menus' ids overlap.
        for (std::uint32_t i = 0; i < pkTable->GetRowCount() && m_iEmoteCount < kMaxEmotes; ++i) {
            const ActionViewInfo kRow = pkTable->GetRow(i);
            // Of the table's rows, those of type 1 without a parent become entries.
            if (!kRow || kRow.GetParentId() != ActionViewInfo::kNoParent || kRow.GetType() != 1) {
                continue;
            }
            const std::string kText(kRow.GetDisplayText());
            if (PopupMenuText* pkItem = PopupMenuText::New(kText.c_str(), kFirstEmoteEntry + m_iEmoteCount,
                                                           nullptr, nullptr, 0)) {
                pkItem->SetTag(kFirstEmoteEntry + m_iEmoteCount);
                m_spEmoteMenu->AddItem(pkItem);
            }
            // Counted even when the item could not be created, so an entry's id minus
            // kFirstEmoteEntry is its place among the accepted rows and a failure does not shift
            // the ids after it.
            ++m_iEmoteCount;
        }
    }
    m_spEmoteMenu->FitToItems(0);
    m_spEmoteMenu->Show(false);
}

void ChatDisplayWin2::CreateInput(NiNode* pkLayout, std::int32_t fx, std::int32_t fy) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    NiSourceTexture* pkBoxTexture = GetInterfaceTexture(11);
    // Node rectangles are in layout coordinates, hence the subtraction of the frame's origin. The
    // field and its box are made separately, so either can be null while the other exists.
    if (GetLayoutNodeRect(pkLayout, "CharNameEdit", x, y, w, h)) {
        m_pNameBox = FrameBoxWin::New(pkBoxTexture, 7, 7, x - fx, y - fy, this, this);
        if (m_pNameBox) {
            m_pNameBox->SetBoxSize(w, h);
            m_pNameBox->Show(false);
            // Remembered because LayoutInput starts the input box here when the name field is
            // hidden.
            m_iNameBoxX = x - fx;
        }
        m_pWhisperNameEdit = EditWin::New(x - fx + kInputBorder, y - fy + 1, w - kInputBorder, h, this,
                                          EditWin::STYLE_PLAIN, kNameMaxLength,
                                          RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB, false, 0, true);
        if (m_pWhisperNameEdit) {
            m_pWhisperNameEdit->Show(false);
        }
    }
    if (GetLayoutNodeRect(pkLayout, "ChaMsgView", x, y, w, h)) {
        m_pInputBox = FrameBoxWin::New(pkBoxTexture, 7, 7, x - fx, y - fy, this, this);
        if (m_pInputBox) {
            m_pInputBox->SetBoxSize(w, h);
            m_pInputBox->Show(false);
            m_iInputBoxX = x - fx;
            // The part of the panel's width the input box leaves free. LayoutInput subtracts it
            // from the current width, so the box follows a resize: a 400 wide panel with a 300
            // wide box gives 100, and at 500 the box becomes 400. The panel must therefore exist
            // before the input is created.
            m_iInputRightGap = m_pPanel ? m_pPanel->GetBoxWidth() - w : 0;
        }
        // Unlike the name field, the input also reports Escape, which HandleEditNotify uses to
        // close it.
        m_pInput = EditWin::New(x - fx + kInputBorder, y - fy + 1, w - kInputBorder, h, this,
                                EditWin::STYLE_PLAIN, kInputMaxLength,
                                RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB | RkEditWin::KEY_ESCAPE,
                                false, 0, true);
        if (m_pInput) {
            m_pInput->SetImeNative(2);
            m_pInput->Show(false);
        }
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    m_pImeNativeMark = kBuilder.CreateSpr("ChaK", nullptr);
    m_pImeAlphaMark = kBuilder.CreateSpr("ChaE", nullptr);
    for (RkWin* pkMark : {m_pImeNativeMark, m_pImeAlphaMark}) {
        if (pkMark) {
            pkMark->Show(false);
        }
    }
}

// --- the input line ----------------------------------------------------------------------

void ChatDisplayWin2::OpenInput(const char* pcText) {
    // The one way the input is opened: the field is shown, focused and then filled. Null leaves
    // the text that is there, while an empty string clears it, so callers starting a fresh line
    // pass "".
    if (!m_pInput) {
        return;
    }
    m_pInput->Show(true);
    if (RkEditWin* pkControl = m_pInput->GetEditControl()) {
        pkControl->SetOverflowTracking(true, kInputPixelWidth);
    }
    m_pInput->TakeFocus();
    if (m_pInputBox) {
        m_pInputBox->Show(true);
    }
    if (pcText) {
        m_pInput->SetTextAtEnd(pcText);
    }
    if (GameFrameWork* pkGame = GetGame()) {
        pkGame->ShowPlayGuideStep(kPlayGuideInputStep);
    }
    // Must come after the box is shown, because LayoutInput shows the whisper controls only while
    // the box is visible.
    LayoutInput();
}

void ChatDisplayWin2::AddressWhisper(bool bOpen) {
    // Copies the current whisper target into the name field and leaves the target itself alone;
    // WhisperTo is the one that changes it. With bOpen false neither tab nor input is touched.
    const std::string kName(CharNameText(g_kWhisperTarget));
    SetWhisperName(kName.c_str());
    if (bOpen) {
        SelectTab(kTabWhisper, true);
        OpenInput("");
    }
}

void ChatDisplayWin2::WhisperTo(const char* pcName) {
    SetWhisperName(pcName);
    // The target is stored besides the field's text, so SubmitLine still has a name if the player
    // empties the field. A null name clears both.
    g_kWhisperTarget = MakeCharName(pcName ? std::string_view(pcName) : std::string_view());
    // The tab comes before the input, because OpenInput lays the line out for the tab current at
    // that moment.
    SelectTab(kTabWhisper, true);
    OpenInput("");
}

void ChatDisplayWin2::SetWhisperName(const char* pcName) {
    if (m_pWhisperNameEdit) {
        m_pWhisperNameEdit->SetText(pcName ? pcName : "");
    }
}

bool ChatDisplayWin2::IsInputShown() const {
    // The box decides, not the edit field: CloseInput hides the box and leaves the field's own
    // visibility alone.
    return m_pInputBox && m_pInputBox->IsShown();
}

void ChatDisplayWin2::FocusWhisperName() {
    // The name field is laid out for the whisper tab alone, so on another tab the focus would land
    // in a hidden field. Selecting the old name lets typing replace it.
    if (m_iTab == TAB_WHISPER && m_pWhisperNameEdit) {
        m_pWhisperNameEdit->TakeFocus();
        m_pWhisperNameEdit->SelectAll();
    }
}

void ChatDisplayWin2::SetInputFocus(bool bFocus) {
    if (!m_pInput) {
        return;
    }
    if (bFocus) {
        m_pInput->TakeFocus();
    } else if (m_pInput->HasFocus()) {
        m_pInput->DropFocus(true);
    }
}

bool ChatDisplayWin2::InputHasFocus() const {
    return m_pInput && m_pInput->HasFocus();
}

const char* ChatDisplayWin2::GetInputText() const {
    // Null when the layout had no input node, as distinct from an empty line; callers must test
    // it.
    return m_pInput ? m_pInput->GetText() : nullptr;
}

void ChatDisplayWin2::OnEditNotify(std::int32_t a, std::intptr_t b) {
    // The second value identifies the edit that reports. Notices that do not carry the input
    // line's pointer, such as the name field's, are ignored.
    if (m_pInput && b == reinterpret_cast<std::intptr_t>(m_pInput)) {
        HandleEditNotify(a);
    }
}

void ChatDisplayWin2::HandleEditNotify(std::int32_t iKind) {
    if (!m_pInput) {
        return;
    }
    char acText[kSubmitBufferSize];
    const char* pcSubmitted = m_pInput->GetSubmittedText();
    // The text is copied before the field is cleared below, since the pointer belongs to the edit
    // and may not outlast the change. The buffer leaves ample room for the input's limit of 128.
    std::snprintf(acText, sizeof(acText), "%s", pcSubmitted ? pcSubmitted : "");
    if (iKind != 2) {
        m_pInput->SetText("");
    }
    // Tab takes the focus back and leaves the typed text in place; nothing is sent or closed.
    if (iKind == 2) {
        m_pInput->TakeFocus();
        return;
    }
    if (iKind == 1) {
        bool bKeepOpen = false;
        SubmitLine(acText, bKeepOpen);
        // A refused line returns here with the field already cleared and the input still open.
        // Otherwise Enter goes on to CloseInput, which Escape reaches directly without sending.
        if (bKeepOpen) {
            return;
        }
    }
    CloseInput(acText);
}

void ChatDisplayWin2::CloseInput(const char* pcText) {
    const bool bKeep = ms_kSystemOption && ms_kSystemOption(kKeepInputOption) != 0;
    // With the option on, a line that had text keeps the input open for the next one, and Enter on
    // an empty line closes it. The input must not be null here; HandleEditNotify has tested it.
    if (bKeep && pcText && *pcText) {
        m_pInput->TakeFocus();
        return;
    }
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pInputBox), m_pImeNativeMark, m_pImeAlphaMark}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
}

void ChatDisplayWin2::SubmitLine(const char* pcText, bool& bKeepOpen) {
    GameFrameWork* pkGame = GetGame();
    if (ms_kChatRestrictionCount && ms_kChatRestrictionCount() > 0 && pkGame) {
        pkGame->ShowSystemMessage(TextData2::GetText(kRestrictedText2));
    }
    // Tested before the tab is looked at, so the rule holds for every channel. Setting bKeepOpen
    // tells HandleEditNotify not to close the input.
    if (CarriesColorTag(pcText)) {
        bKeepOpen = true;
        return;
    }
    if (!pkGame) {
        return;
    }
    // The tab decides the channel by the prefix handed over beside the text. The general tab gives
    // none, so the line goes on just as typed.
    switch (m_iTab) {
    case TAB_WHISPER: {
        // A blank whisper is dropped without setting bKeepOpen, so the input goes on to close as
        // after a normal line.
        if (!*pcText || IsBlankOnly(pcText)) {
            return;
        }
        const char* pcField = m_pWhisperNameEdit ? m_pWhisperNameEdit->GetText() : nullptr;
        char acLine[kSubmitBufferSize];
        // The name is looked for in the field first, then in the last whisper target. With "Ann"
        // in the field and "hi" typed, the game gets the line "Ann hi", the prefix "/w " and the
        // name "Ann". With neither, the text goes on without a name.
        if (pcField && *pcField) {
            // Name and message are joined by one blank, so a name with a blank or tab in it could
            // not be told from the start of the message.
            if (std::strpbrk(pcField, " \t")) {
                bKeepOpen = true;
                return;
            }
            // Copied, so that the name stays valid for the whole call even if handling the line
            // changes the name field.
            const std::string kField(pcField);
            std::snprintf(acLine, sizeof(acLine), "%s %s", kField.c_str(), pcText);
            pkGame->SubmitChatInput(acLine, "/w ", kField.c_str());
        } else if (g_kWhisperTarget != CharName{}) {
            const std::string kTarget(CharNameText(g_kWhisperTarget));
            std::snprintf(acLine, sizeof(acLine), "%s %s", kTarget.c_str(), pcText);
            pkGame->SubmitChatInput(acLine, "/w ", kTarget.c_str());
        } else {
            pkGame->SubmitChatInput(pcText, "/w ", nullptr);
        }
        return;
    }
    case TAB_PARTY: pkGame->SubmitChatInput(pcText, "/p ", nullptr); return;
    case TAB_GUILD: pkGame->SubmitChatInput(pcText, "/g ", nullptr); return;
    case TAB_ACADEMY: pkGame->SubmitChatInput(pcText, "/a ", nullptr); return;
    default: pkGame->SubmitChatInput(pcText, nullptr, nullptr); return;
    }
}

void ChatDisplayWin2::LayoutInput() {
    if (!m_pInputBox || !m_pInput) {
        return;
    }
    // Both conditions count: closing the input on the whisper tab also takes the name field and
    // the recent-whisper button away at the next layout.
    const bool bWhisper = m_iTab == TAB_WHISPER && m_pInputBox->IsShown();
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pNameBox), static_cast<RkWin*>(m_pWhisperNameEdit),
                         m_pRecentWhisperBut}) {
        if (pkWin) {
            pkWin->Show(bWhisper);
        }
    }
    const std::int32_t iNameW = m_pNameBox ? m_pNameBox->GetBoxWidth() : 0;
    const std::int32_t iRecentW = m_pRecentWhisperBut ? m_pRecentWhisperBut->GetWidth() : 0;
    const std::int32_t iPanelW = m_pPanel ? m_pPanel->GetBoxWidth() : 0;
    std::int32_t iX = m_iInputBoxX;
    std::int32_t iW = iPanelW - m_iInputRightGap;
    // Without the whisper controls the input starts at the name box and takes over their widths.
    // With a panel of 400, a gap of 100, a name box of 80 and a button of 16, it is 300 wide on
    // the whisper tab and 300 + 80 + 16 = 396 elsewhere.
    if (!bWhisper) {
        iX = m_iNameBoxX;
        iW += iNameW + iRecentW;
    }
    // A narrow panel could bring the width to zero or below; the floor also keeps the field's
    // width, four less, positive before the cast to unsigned.
    iW = std::max(iW, 16);
    // Box and field are moved together, and just when the position or width differs, so a repeated
    // call with nothing changed does no work. The offsets must match those in CreateInput.
    if (m_pInputBox->GetX() != iX || m_pInputBox->GetBoxWidth() != iW) {
        m_pInputBox->SetX(iX);
        m_pInputBox->SetBoxSize(iW, m_pInputBox->GetBoxHeight());
        m_pInput->SetPos(iX + kInputBorder, m_pInputBox->GetY() + 1);
        m_pInput->SetWidth(static_cast<std::uint32_t>(iW - kInputBorder));
    }
}

void ChatDisplayWin2::ToggleCommandPanel() {
    if (!m_spCommandPanel) {
        return;
    }
    // The panel sprite's state decides for the buttons too, which keeps them in step with it.
    const bool bShow = !m_spCommandPanel->IsShown();
    m_spCommandPanel->Show(bShow);
    for (RkWin* pkBut : m_apCommandBut) {
        if (pkBut) {
            pkBut->Show(bShow);
        }
    }
}

void ChatDisplayWin2::OnCommandPanelButton(std::int32_t iCommand) {
    const int i = iCommand - CMD_FIRST_PANEL_BUTTON;
    if (i < 0 || i >= kCommandButtonCount) {
        return;
    }
    // Handled before the table is used, since the emote button has neither a tab nor an input
    // text. The menu opens at the mouse.
    if (iCommand == CMD_EMOTE_MENU) {
        if (m_spEmoteMenu && RkWinMgr::GetInstance()) {
            m_spEmoteMenu->SetPos(ms_iMouseX, ms_iMouseY);
            RkWinMgr::GetInstance()->OpenPopup(nullptr, m_spEmoteMenu);
        }
        return;
    }
    const PanelButton& kButton = kPanelButtons[i];
    if (kButton.m_iTabCommand != 0) {
        // The tab must change before OpenInput, which lays the line out for the current tab. A 0
        // leaves the tab as it is, so the "/r" and shout buttons' neighbours differ here by their
        // table entry alone.
        SelectTab(kButton.m_iTabCommand, kButton.m_bForced);
    }
    std::string kKey, kTooltip, kInput;
    PanelTexts(i, kKey, kTooltip, kInput);
    OpenInput(kInput.c_str());
    // The "/r" button also writes the current whisper target into the name field; false, because
    // tab and input have been dealt with above.
    if (i == 6) {
        AddressWhisper(false);
    }
}

void ChatDisplayWin2::OpenRecentWhisperMenu() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    GameFrameWork* pkGame = GetGame();
    if (m_spRecentWhisperMenu && pkMgr) {
        // The menu is built anew at each opening, since the names may have changed; the old one is
        // destroyed first so that menus do not pile up in the manager.
        pkMgr->Destroy(m_spRecentWhisperMenu);
    }
    m_spRecentWhisperMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
    if (!m_spRecentWhisperMenu) {
        return;
    }
    m_spRecentWhisperMenu->SetParentTarget(this);
    m_spRecentWhisperMenu->RemoveAllItems();
    for (std::size_t i = 0; pkGame && i < GameFrameWork::kWhisperTargetCount; ++i) {
        const CharName& kName = pkGame->GetWhisperTarget(i);
        // Empty slots are skipped but their ids are not reused: the command is 79 plus the slot,
        // so with slot 1 empty, slot 2 still has 81 and the id leads back to the right name.
        if (kName == CharName{}) {
            continue;
        }
        const std::string kText(CharNameText(kName));
        const auto iCommand = kFirstRecentEntry + static_cast<std::int32_t>(i);
        if (PopupMenuText* pkItem = PopupMenuText::New(kText.c_str(), iCommand, nullptr, nullptr, 0)) {
            pkItem->SetTag(iCommand);
            m_spRecentWhisperMenu->AddItem(pkItem);
        }
    }
    // Sized before the position is worked out, because the menu is placed by its own height, above
    // the button.
    m_spRecentWhisperMenu->FitToItems(0);
    m_spRecentWhisperMenu->Show(false);
    std::int32_t x = m_pRecentWhisperBut ? m_pRecentWhisperBut->GetX() : 0;
    std::int32_t y = (m_pRecentWhisperBut ? m_pRecentWhisperBut->GetY() : 0) -
                     m_spRecentWhisperMenu->GetHeight();
    ClientToScreen(x, y);
    if (m_pPanel) {
        // After the change to screen coordinates the point is moved down by the panel's height
        // less both borders: a height of 200 with borders of 8 adds 184.
        y += m_pPanel->GetBoxHeight() - 2 * m_pPanel->GetBorderHeight();
    }
    m_spRecentWhisperMenu->SetPos(x, y);
    // With no names there is no popup, but the empty menu stays in the member until the next call
    // replaces it.
    if (m_spRecentWhisperMenu->GetItemCount() > 0 && pkMgr) {
        pkMgr->OpenPopup(nullptr, m_spRecentWhisperMenu);
    }
}

// --- spam ----------------------------------------------------------------------------------

bool ChatDisplayWin2::IsSpam(const ChatBoardFlex& kBoard, const char* pcText, float fNow) {
    CharName kSender;
    // With the board's filter off, or for a line without a sender in brackets, nothing is compared
    // and the line counts as normal.
    if (!kBoard.m_bSpamFilter || !SenderName(pcText, kSender)) {
        return false;
    }
    const float fThreshold = static_cast<float>(GetSpamThreshold());
    const char* pcMessage = MessagePart(pcText);
    // Goes through all slots, not just the newest, so their order does not matter. A slot's kind
    // is not looked at, so lines stored as spam count as earlier lines too, and a repeated message
    // stays spam while copies of it are recent.
    for (std::int32_t i = 0; i < kBoard.GetCapacity(); ++i) {
        const float fTime = kBoard.GetLineTime(i);
        // A time of zero is passed over as a slot without a line. At 100 seconds a line from 75 is
        // 25 old and is compared; one from 65 is 35 old and is skipped.
        if (fTime == 0.0f || fNow - fTime > kSpamSeconds) {
            continue;
        }
        const char* pcLine = kBoard.GetLineText(i);
        CharName kName;
        // The cheap name test comes before the text comparison, and the same words from another
        // sender are not held against this one.
        if (!SenderName(pcLine, kName) || kName != kSender) {
            continue;
        }
        m_kSpamMatcher.Compare(pcMessage, MessagePart(pcLine));
        // Reaching the threshold is enough: at 55, a similarity of exactly 55 is spam. The matcher
        // is a shared member holding the last result, so this must be read before another Compare.
        if (m_kSpamMatcher.GetSimilarity() >= fThreshold) {
            return true;
        }
    }
    return false;
}

template <class Normal, class Spam>
void ChatDisplayWin2::AddThroughSpamTest(const char* pcText, Normal&& normal, Spam&& spam) {
    // The verdict is reached per board against that board's own lines, so one text can be normal
    // on one tab and spam on another. The test comes before the line is stored; the other way
    // round it would match itself.
    for (NiPointer<ChatBoardFlex>& spBoard : m_aspBoard) {
        if (!spBoard) {
            continue;
        }
        if (IsSpam(*spBoard, pcText, g_fAppTime)) {
            spam(*spBoard);
        } else {
            normal(*spBoard);
        }
    }
}

void ChatDisplayWin2::AddOwnAreaLine(const char* pcText, std::uint8_t ucCode) {
    // Both outcomes keep the colour code, so a line stored as spam can still be drawn in its
    // colour when spam is shown.
    AddThroughSpamTest(
        pcText, [&](ChatBoardFlex& kBoard) { kBoard.AddOwnAreaTextWithColor(pcText, ucCode); },
        [&](ChatBoardFlex& kBoard) { kBoard.AddTextWithColorCopy(CHAT_SPAM, pcText, ucCode); });
}

void ChatDisplayWin2::AddAreaLine(const char* pcText, std::uint8_t ucCode) {
    AddThroughSpamTest(
        pcText, [&](ChatBoardFlex& kBoard) { kBoard.AddTextWithColor(CHAT_AREA, pcText, ucCode); },
        [&](ChatBoardFlex& kBoard) { kBoard.AddTextWithColorCopy(CHAT_SPAM, pcText, ucCode); });
}

void ChatDisplayWin2::AddNpcLine(const char* pcText) {
    // NPC lines carry no colour code. One that does not begin with a name in brackets goes through
    // the test as normal.
    AddThroughSpamTest(
        pcText, [&](ChatBoardFlex& kBoard) { kBoard.AddText(CHAT_AREA, pcText); },
        [&](ChatBoardFlex& kBoard) { kBoard.AddTextCopy(CHAT_SPAM, pcText); });
}

bool ChatDisplayWin2::IsSpamPanelShown() const {
    // A panel missing from the layout counts as shown, so ShowSpamPanel(false) sends the settings
    // in that case too.
    return !m_pSpamPanel || m_pSpamPanel->IsShown();
}

void ChatDisplayWin2::ShowSpamPanel(bool bShow) {
    // Read before the loop, which changes the very state it asks about.
    const bool bWasShown = IsSpamPanelShown();
    for (RkWin* pkWin : {m_pSpamPanel, static_cast<RkWin*>(m_pSpamOnOffBut),
                         static_cast<RkWin*>(m_pSpamViewBut), static_cast<RkWin*>(m_pSpamFilteringLabel),
                         static_cast<RkWin*>(m_pSpamOnOffLabel), static_cast<RkWin*>(m_pSpamViewLabel),
                         static_cast<RkWin*>(m_pSpamSlideBar)}) {
        if (pkWin) {
            pkWin->Show(bShow);
        }
    }
    // Changes made while the panel is open are sent together when it closes; hiding a panel
    // already hidden sends nothing.
    if (!bShow && bWasShown) {
        SendSpamSettings();
    }
}

void ChatDisplayWin2::SendSpamSettings() {
    GameFrameWork* pkGame = GetGame();
    // Board 0 holds the flags that the setters write, so without it there is nothing to send. The
    // threshold is between 50 and 100 and fits the byte.
    if (pkGame && m_aspBoard[0]) {
        pkGame->SendSpamSettings(m_aspBoard[0]->m_bShowSpam, m_aspBoard[0]->m_bSpamFilter,
                                 static_cast<std::uint8_t>(GetSpamThreshold()));
    }
}

void ChatDisplayWin2::SetShowSpam(bool bShow) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_bShowSpam = bShow;
    }
    if (m_pSpamViewBut) {
        // The button shows the state as its selection, so a value from the server and a click by
        // the player end in the same look.
        m_pSpamViewBut->SetSelected(bShow);
    }
}

void ChatDisplayWin2::SetSpamFilter(bool bOn) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_bSpamFilter = bOn;
    }
    if (m_pSpamOnOffBut) {
        m_pSpamOnOffBut->SetSelected(bOn);
    }
}

void ChatDisplayWin2::SetSpamThreshold(std::int32_t iThreshold) {
    // The step the percentage names: 100 is step 0, 0 is step 20. The slider holds its
    // eleven steps; the knob's label shows the step as named.
    const std::int32_t iStep = iThreshold == 100 ? 0 : (100 - iThreshold) / 5;
    // The label keeps the unclamped step while the knob is held within 0 to 10. A threshold of 55
    // gives 45 / 5 = step 9; 30 gives step 14, the knob stops at 10, and GetSpamThreshold then
    // reads 50. Values between steps round towards 100: 97 becomes step 0.
    const std::int32_t iPos = std::clamp(iStep, 0, kSpamSteps - 1);
    m_iSpamPos = iPos;
    if (m_pSpamSlideBar) {
        m_pSpamSlideBar->SetPos(iPos);
    }
    if (m_pSpamValueLabel) {
        char acValue[16];
        std::snprintf(acValue, sizeof(acValue), "%d", iStep);
        m_pSpamValueLabel->SetTooltipText(acValue);
    }
}

std::int32_t ChatDisplayWin2::GetSpamThreshold() const {
    // The slider is the source when it exists, so a knob the player has moved counts at once
    // without passing through SetSpamThreshold. m_iSpamPos may then be out of date.
    const std::int32_t iPos = m_pSpamSlideBar ? m_pSpamSlideBar->GetScrollPos() : m_iSpamPos;
    return 100 - 5 * iPos;
}

bool ChatDisplayWin2::ApplySpamSettings(const std::uint8_t* pucBody, std::size_t uiLength) {
    // A short body changes nothing, so the settings are not applied in part. Bytes past the third
    // are ignored.
    if (!pucBody || uiLength < 3) {
        return false;
    }
    SetSpamFilter(pucBody[1] != 0);
    // Goes through the same rounding and clamping as the slider's values, so the threshold in use
    // can differ from the byte received. None of these setters sends anything, so applying the
    // server's settings causes no reply.
    SetSpamThreshold(pucBody[2]);
    SetShowSpam(pucBody[0] != 0);
    return true;
}
