/*
 * Lets the player rebind game actions in an editable copy of the key binding table, shown as tabs
 * and pages of slots. Records are loaded from the live table, changed in memory by a capture, and
 * reach the table, the server and the input key map through Apply; closing reloads them from the
 * table instead. SelectSlot starts a capture, Update feeds it through CaptureFrame, and EndCapture
 * stops it. m_bCapturing means input is being read, while m_bArmed means m_kBackup still holds a
 * binding to put back. Refresh redraws the slots from the records, so it has to follow a change to
 * them.
 */
#include "windows/system/KeyRemappingWin.h"

#include "app/OptionFiles.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/KeyMap.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/MainMenuWin.h"
#include "windows/system/SystemWinText.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kKeyRemapAlignLeft = 4;

// The format must take exactly one int: "Tab%02d_Off" with 1 gives "Tab01_Off". Names longer than
// 31 characters are cut by snprintf, so a longer node name needs a larger buffer.
std::string KeyRemapNodeName(const char* pcFormat, std::size_t uiNumber) {
    char acName[32];
    std::snprintf(acName, sizeof(acName), pcFormat, static_cast<int>(uiNumber));
    return acName;
}

} // namespace

KeyRemappingWin* KeyRemappingWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<KeyRemappingWin>(pkOwner);
}

bool KeyRemappingWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    // fx and fy are needed to the end of the method: node positions are in the layout's space, and
    // subtracting the frame's corner turns them into positions inside this window. w and h are
    // scratch values.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    // The tabs and the 24 slots must all be there.
    for (std::size_t i = 1; i <= keyremap::kTabCount; ++i) {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, KeyRemapNodeName("Tab%02d_Off", i).c_str(), x, y, w, h)) {
            return false;
        }
    }
    for (std::size_t i = 1; i <= kSlots; ++i) {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, KeyRemapNodeName("SlotBox%02d", i).c_str(), x, y, w, h) ||
            !GetLayoutNodeRect(spLayout, KeyRemapNodeName("SlotMap%02d", i).c_str(), x, y, w, h)) {
            return false;
        }
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "KeyRemappingWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcNode : {"Theme", "Panel01", "Panel02", "IconSlot", "Plane"}) {
        RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, nullptr);
        if (pkSprite && std::string(pcNode) == "Panel01") {
            pkSprite->Enable(false);
        }
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    std::int32_t x = 0, y = 0;
    // The help button is optional: a layout without its node still makes a valid window, unlike
    // one that lacks a tab or a slot.
    if (GetLayoutNodeRect(spLayout, "HelpLinkNor", x, y, w, h)) {
        NewCaptionedButton(kBuilder, CMD_HELP, "HelpLink", "Click", "Over", 0);
    }
    NewTextOverNode(spLayout, "WinTitle", fx, fy, this, SystemText(kTitleText), kCaptionAlignTitle, kCaptionYellow);
    for (std::size_t i = 0; i < keyremap::kTabCount; ++i) {
        const std::string kOff = KeyRemapNodeName("Tab%02d_Off", i + 1);
        // The selected look is added as a second frame to the picture of the unselected tab. A tab
        // that lacks either picture fails the whole creation.
        RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, kOff.c_str(), x, y);
        if (!spData || !spData->AddFrame(spLayout, KeyRemapNodeName("Tab%02d_On", i + 1).c_str())) {
            return false;
        }
        m_apkTabs[i] = ColumnBut::New(x - fx, y - fy, spData, this, CMD_TAB1 + static_cast<std::int32_t>(i), 0);
        // Building a picture takes its node's quads: the captions go over the windows.
        NewTextOverWin(m_apkTabs[i], 0, SystemText(kTabTexts[i]), kCaptionAlignCentre, kCaptionWhite);
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::string kBox = KeyRemapNodeName("SlotBox%02d", i + 1);
        const std::string kMap = KeyRemapNodeName("SlotMap%02d", i + 1);
        m_apkSlotNames[i] = NewTextOverWin(kBuilder.CreateSpr(kBox.c_str(), nullptr), 0, "", kKeyRemapAlignLeft,
                                           kCaptionWhite);
        m_apkSlotButtons[i] = kBuilder.CreateBut(CMD_SLOT, kMap.c_str(), (kMap + "Over").c_str(), nullptr, nullptr, nullptr);
        if (m_apkSlotButtons[i]) {
            // All slot buttons share CMD_SLOT, so the index stored here is what tells OnCommand
            // which slot was clicked.
            m_apkSlotButtons[i]->SetCommandData(static_cast<std::intptr_t>(i));
        }
        m_apkSlotKeys[i] = NewTextOverWin(m_apkSlotButtons[i], 0, "", kCaptionAlignCentre, kCaptionWhite);
    }
    m_pkPrevPage = NewCaptionedButton(kBuilder, CMD_PREV_PAGE, "PrePage", "Click", "Over", 0);
    m_pkNextPage = NewCaptionedButton(kBuilder, CMD_NEXT_PAGE, "NextPage", "Click", "Over", 0);
    NewCaptionedButton(kBuilder, CMD_APPLY, "Apply", "Over", "Click", kApplyText);
    NewCaptionedButton(kBuilder, CMD_DEFAULT, "Default", "Over", "Click", kDefaultText);
    NewCaptionedButton(kBuilder, CMD_CANCEL, "Cancel", "Over", "Click", kCancelText);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // The records must be loaded before SelectTab, whose Refresh reads the names and bindings to
    // fill the first page.
    keyremap::LoadRecords(m_kRecords, GetKeyBindings(), true);
    SelectTab(0);
    return true;
}

// Gives null when the owner is not a GameFrameWork, so callers test the result before using it.
GameFrameWork* KeyRemappingWin::GetGame() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

std::string KeyRemappingWin::NoKeyText() const {
    return SystemText(keyremap::kNoKeyText);
}

// An index out of range, a missing text control and a null text all give "", so callers never
// receive null.
const char* KeyRemappingWin::GetSlotName(std::size_t uiSlot) const {
    RkWinText* pkText = uiSlot < kSlots ? m_apkSlotNames[uiSlot] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

const char* KeyRemappingWin::GetSlotKey(std::size_t uiSlot) const {
    RkWinText* pkText = uiSlot < kSlots ? m_apkSlotKeys[uiSlot] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

std::int32_t KeyRemappingWin::GetSlotEntry(std::size_t uiSlot) const {
    return uiSlot < kSlots ? m_aiSlotEntries[uiSlot] : -1;
}

// Without a game or a key map this does nothing, which lets the capture code call it
// unconditionally.
void KeyRemappingWin::SetKeyMapEnabled(bool bEnabled) {
    GameFrameWork* pkGame = GetGame();
    if (KeyMap* pkMap = pkGame ? pkGame->GetKeyMap() : nullptr) {
        pkMap->SetEnabled(bEnabled);
    }
}

// Every slot is emptied and its button hidden before the page is filled, because a page with fewer
// entries than slots would otherwise keep the names of the page shown before. A slot left unfilled
// has entry -1, which SelectSlot takes as nothing to edit.
void KeyRemappingWin::Refresh() {
    m_aiSlotEntries.fill(-1);
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (m_apkSlotNames[i]) {
            m_apkSlotNames[i]->SetText("");
        }
        if (m_apkSlotKeys[i]) {
            m_apkSlotKeys[i]->SetText("");
        }
        if (m_apkSlotButtons[i]) {
            m_apkSlotButtons[i]->Show(false);
        }
    }
    // Only the third tab is paged; its size of 48 makes two pages of 24 slots.
    const bool bPaged = m_uiTab == 2;
    for (RkWinBut* pkButton : {m_pkPrevPage, m_pkNextPage}) {
        if (pkButton) {
            pkButton->Show(bPaged);
        }
    }
    const std::vector<std::size_t> kEntries = keyremap::TabEntries(m_kRecords, m_uiTab);
    const std::string kNoKey = NoKeyText();
    // The loop index is a position in the tab's list, not a record number. On page 1 it runs from
    // 24 to at most 47, so position 30 lands in slot 6, and kEntries[30] gives the record to show.
    for (std::size_t i = m_uiPage * kSlots; i < kEntries.size() && i < (m_uiPage + 1) * kSlots; ++i) {
        const std::size_t uiSlot = i % kSlots;
        const keyremap::Record& kRecord = m_kRecords[kEntries[i]];
        m_aiSlotEntries[uiSlot] = static_cast<std::int32_t>(kEntries[i]);
        if (m_apkSlotNames[uiSlot]) {
            m_apkSlotNames[uiSlot]->SetText(kRecord.m_kName.c_str());
        }
        if (m_apkSlotKeys[uiSlot]) {
            m_apkSlotKeys[uiSlot]->SetText(
                keyremap::KeyName(kRecord.m_ucKey, kRecord.m_ucModifier, kNoKey.c_str()).c_str());
        }
        if (m_apkSlotButtons[uiSlot]) {
            m_apkSlotButtons[uiSlot]->Show(true);
        }
    }
}

// An unknown tab is ignored. The page goes back to 0 because the old page number may lie past the
// end of the new tab's list.
void KeyRemappingWin::SelectTab(std::size_t uiTab) {
    if (uiTab >= keyremap::kTabCount) {
        return;
    }
    m_uiTab = uiTab;
    m_uiPage = 0;
    for (std::size_t i = 0; i < keyremap::kTabCount; ++i) {
        if (m_apkTabs[i]) {
            m_apkTabs[i]->SetSelected(i == uiTab);
            m_apkTabs[i]->SetState(i == uiTab ? ColumnBut::STATE_SELECTED : 0);
        }
    }
    Refresh();
    // SelectSlot disables the button of the slot being edited. The same button now stands for an
    // entry of another tab, so it is made usable again.
    if (RkWinBut* pkButton = GetSlotButton(m_uiSelectedSlot)) {
        pkButton->Enable(true);
    }
}

// Gives the game its keys back along with ending the reading. m_bArmed is deliberately left to the
// callers, since they differ in whether the backup is still to be restored.
void KeyRemappingWin::EndCapture() {
    m_bCapturing = false;
    SetKeyMapEnabled(true);
}

void KeyRemappingWin::SelectSlot(std::size_t uiSlot) {
    if (uiSlot >= kSlots) {
        return;
    }
    if (m_bArmed) {
        // The unfinished edit of the slot selected before is undone.
        if (RkWinBut* pkButton = GetSlotButton(m_uiSelectedSlot)) {
            pkButton->Enable(true);
        }
        m_kRecords[m_uiSelectedEntry] = m_kBackup;
        m_bArmed = false;
    }
    EndCapture();
    Refresh();
    // The entry is looked up after Refresh, which rebuilds the slot entries. On an empty slot the
    // method ends here, with the earlier edit already undone and the game keys enabled.
    const std::int32_t iEntry = m_aiSlotEntries[uiSlot];
    if (iEntry < 0) {
        return;
    }
    m_uiSelectedSlot = uiSlot;
    m_uiSelectedEntry = static_cast<std::size_t>(iEntry);
    // The backup has to be taken before capturing begins, because CaptureStep writes straight into
    // this record.
    m_kBackup = m_kRecords[m_uiSelectedEntry];
    m_bCapturing = true;
    // This text must come after the Refresh above, which would overwrite it with the old binding.
    if (m_apkSlotKeys[uiSlot]) {
        m_apkSlotKeys[uiSlot]->SetText(SystemText(kWaitingText));
    }
    // No game key works while a key is being chosen.
    SetKeyMapEnabled(false);
    if (m_apkSlotButtons[uiSlot]) {
        m_apkSlotButtons[uiSlot]->Enable(false);
    }
    m_bArmed = true;
}

void KeyRemappingWin::CaptureFrame(const keyremap::CaptureInput& kInput) {
    if (!m_bCapturing) {
        return;
    }
    // A reference into m_kRecords, not a copy: whatever CaptureStep stores is at once part of the
    // edited list.
    keyremap::Record& kRecord = m_kRecords[m_uiSelectedEntry];
    switch (keyremap::CaptureStep(kInput, kRecord)) {
    case keyremap::CaptureResult::Captured:
        // Bind takes the same key away from other records. The list of losers it returns is not
        // needed, as the Refresh below redraws the whole page.
        keyremap::Bind(m_kRecords, m_uiSelectedEntry, kRecord.m_ucModifier, kRecord.m_ucKey);
        // Escape chosen as a key is taken here: its release must not close the window.
        TakeEscapePress();
        EndCapture();
        // Clearing the mark makes the edit stay: the next SelectSlot no longer restores the
        // backup. The live table still has the old binding until Apply.
        m_bArmed = false;
        if (RkWinBut* pkButton = GetSlotButton(m_uiSelectedSlot)) {
            pkButton->Enable(true);
        }
        Refresh();
        return;
    case keyremap::CaptureResult::Reserved:
        if (GameFrameWork* pkGame = GetGame()) {
            const char* pcText = TextData2::GetText(kReservedKeyText2);
            pkGame->ShowSystemMessage(pcText ? pcText : "");
        }
        // The armed mark stays: the next slot selection puts the backup back.
        EndCapture();
        Refresh();
        return;
    case keyremap::CaptureResult::Waiting:
        return;
    }
}

void KeyRemappingWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // While nothing is captured, the slot buttons are enabled again on each frame. This also frees
    // the button that a reserved key left disabled in CaptureFrame.
    if (!m_bCapturing) {
        for (RkWinBut* pkButton : m_apkSlotButtons) {
            if (pkButton) {
                pkButton->Enable(true);
            }
        }
        return;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    const NiInputKeyboard* pkKeyboard = pkManager ? pkManager->GetKeyboard() : nullptr;
    const NiInputMouse* pkMouse = pkManager ? pkManager->GetMouse() : nullptr;
    // A missing manager or device leaves the defaults, null bitmaps and no buttons, and
    // CaptureStep is still called with them.
    keyremap::CaptureInput kInput;
    if (pkKeyboard) {
        kInput.m_pucKeys = pkKeyboard->GetCurrentKeyBits();
        kInput.m_pucPrevious = pkKeyboard->GetPreviousKeyBits();
    }
    if (pkMouse) {
        for (std::uint32_t i = 0; i < 8; ++i) {
            std::uint32_t uiModifiers = 0;
            if (pkMouse->IsButtonDown(i, uiModifiers)) {
                // Button n sets bit n, so buttons 0 and 2 held together give 5.
                kInput.m_uiMouseButtons |= 1u << i;
            }
        }
    }
    CaptureFrame(kInput);
}

void KeyRemappingWin::ApplyToKeyMap() {
    GameFrameWork* pkGame = GetGame();
    KeyMap* pkMap = pkGame ? pkGame->GetKeyMap() : nullptr;
    if (pkMap) {
        // Runs before the tooltips are built because it may clear records that share a binding
        // with an earlier one; the tooltips then show what was really registered.
        keyremap::ApplyToKeyMap(m_kRecords, *pkMap);
    }
    // The main menu's buttons name their keys.
    auto* pkMenu = pkGame ? dynamic_cast<MainMenuWin*>(pkGame->GetWin(GameWinSlot::MainMenuWin)) : nullptr;
    if (!pkMenu) {
        return;
    }
    const std::string kNoKey = NoKeyText();
    const char* pcFormat = SystemText(keyremap::kTooltipText);
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        const keyremap::Action& kAction = keyremap::GetAction(i);
        if (kAction.m_eTooltip != keyremap::Tooltip::MainMenu) {
            continue;
        }
        const keyremap::Record& kRecord = m_kRecords[i];
        // An action without a key gets the no-key text alone, without its name in front.
        if (kRecord.m_ucKey == 0) {
            pkMenu->SetButtonTooltip(kAction.m_iButton, kNoKey.c_str());
            continue;
        }
        const std::string kKey = keyremap::KeyName(kRecord.m_ucKey, kRecord.m_ucModifier, kNoKey.c_str());
        pkMenu->SetButtonTooltip(kAction.m_iButton,
                                 FormatChecked(pcFormat, {FormatArg(std::string_view(kRecord.m_kName)),
                                                          FormatArg(std::string_view(kKey))})
                                     .c_str());
    }
}

void KeyRemappingWin::LoadBindings(bool bReset) {
    keyremap::LoadRecords(m_kRecords, GetKeyBindings(), bReset);
    ApplyToKeyMap();
}

void KeyRemappingWin::Apply() {
    KeyBindingTable& kTable = GetKeyBindings();
    // The comparison must come before StoreRecords. Once the table holds the new bindings nothing
    // differs, and the server would never be told.
    const std::vector<std::uint16_t> kChanged = keyremap::ChangedEntries(m_kRecords, kTable);
    keyremap::StoreRecords(m_kRecords, kTable);
    GameFrameWork* pkGame = GetGame();
    if (pkGame && !kChanged.empty()) {
        pkGame->SendKeyMapReq(kChanged);
    }
    keyremap::LoadRecords(m_kRecords, kTable, false);
    ApplyToKeyMap();
    if (pkGame) {
        pkGame->QueueMessage(kRelabelMessage, 0, 0);
    }
    Refresh();
}

bool KeyRemappingWin::WriteKeyMapFile() {
    // The shared block is refilled from the records first, since SaveKeyMappingRecord is given no
    // data of its own.
    keyremap::FillKeyMapBlock(m_kRecords, GetKeyMappingRecord());
    return SaveKeyMappingRecord();
}

// The defaults go into the records only. They take effect through Apply, and closing the window
// drops them like any other edit.
bool KeyRemappingWin::TakeServerDefaults(const std::uint8_t* pucData, std::size_t uiSize) {
    if (!keyremap::ApplyServerList(m_kRecords, pucData, uiSize)) {
        return false;
    }
    Refresh();
    return true;
}

void KeyRemappingWin::EnterGame(bool bKeyListReceived) {
    if (bKeyListReceived) {
        LoadBindings(true);
    } else {
        // The file gets the records as they stand before the reload from the table on the next
        // line.
        WriteKeyMapFile();
        LoadBindings(false);
        Refresh();
    }
    if (GameFrameWork* pkGame = GetGame()) {
        pkGame->QueueMessage(kRelabelMessage, 0, 0);
    }
}

void KeyRemappingWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_TAB1:
    case CMD_TAB2:
    case CMD_TAB3:
        // The tab commands must stay consecutive: CMD_TAB3 is 13, and 13 - 11 selects tab 2.
        SelectTab(static_cast<std::size_t>(iId - CMD_TAB1));
        return;
    case CMD_PREV_PAGE:
        if (m_uiPage > 0) {
            --m_uiPage;
            Refresh();
        }
        return;
    case CMD_NEXT_PAGE:
        // On the third tab, page 0 gives 24 < 48 and moves on, while page 1 gives 48 < 48 and
        // stays.
        if ((m_uiPage + 1) * kSlots < keyremap::kTabSizes[m_uiTab]) {
            ++m_uiPage;
            Refresh();
        }
        return;
    case CMD_SLOT:
        if (data >= 0) {
            SelectSlot(static_cast<std::size_t>(data));
        }
        return;
    case CMD_APPLY:
        Apply();
        return;
    case CMD_DEFAULT:
        // This is just a request; the records change when the answer arrives in
        // TakeServerDefaults.
        if (GameFrameWork* pkGame = GetGame()) {
            pkGame->SendWorldMessage(kOptionDepartment, kDefaultsCommand, nullptr, 0);
        }
        return;
    case CMD_CANCEL:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    default:
        return;
    }
}

void KeyRemappingWin::OnClose() {
    // The backup is not restored here, because LoadBindings below overwrites every record from the
    // table anyway.
    if (m_bArmed) {
        if (RkWinBut* pkButton = GetSlotButton(m_uiSelectedSlot)) {
            pkButton->Enable(true);
        }
        m_bArmed = false;
    }
    // Without this the key map would stay disabled after closing in the middle of a capture, and
    // the game keys would be dead.
    EndCapture();
    // Edits not applied are dropped.
    LoadBindings(false);
    // Filled after the reload, so the block in memory matches the live bindings and not the
    // dropped edits. No file is written here.
    keyremap::FillKeyMapBlock(m_kRecords, GetKeyMappingRecord());
    Refresh();
    RkWinFrame::OnClose();
}
