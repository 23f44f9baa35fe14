#pragma once
// The key remapping window ("Game\KeyRemappingWin.nif"): the actions of three tabs in
// pages of 24 slots, each with its binding. A click on a slot captures the next key or
// mouse button for it; a key another action had is taken from that action. Apply stores
// the edits in the live key binding table, sends the changed entries to the server and
// registers every binding with the game's key map; Cancel and closing drop the edits.

#include "app/IntervalTimer.h"
#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/system/KeyRemapRecords.h"

#include <array>
#include <cstdint>

class ColumnBut;
class GameFrameWork;
class IDirectMessenger;
class RkWinBut;
class RkWinText;

class KeyRemappingWin : public RkWinFrame, public IKeyRemappingView {
public:
    static constexpr const char* kLayoutFile = "Game\\KeyRemappingWin.nif";
    enum Command : std::int32_t {
        CMD_TAB1 = 11,
        CMD_TAB2 = 12,
        CMD_TAB3 = 13,
        CMD_PREV_PAGE = 14,
        CMD_NEXT_PAGE = 15,
        CMD_SLOT = 16,
        CMD_APPLY = 17,
        CMD_DEFAULT = 18,
        CMD_CANCEL = 19,
        CMD_HELP = 20,
    };
    static constexpr std::size_t kSlots = keyremap::kSlotsPerPage;
    static constexpr std::uint32_t kTitleText = 0x244566A7;
    static constexpr std::uint32_t kTabTexts[keyremap::kTabCount] = {0xF1F7FCF9, 0x97AF01E7, 0x534A3742};
    static constexpr std::uint32_t kApplyText = 0x9BF9F4F6;
    static constexpr std::uint32_t kDefaultText = 0x9005EDF9;
    static constexpr std::uint32_t kCancelText = 0x97E7FBF5;
    // Shown in the slot while it waits for a key.
    static constexpr std::uint32_t kWaitingText = 0xF8554241;
    // TextData2: F1-F7 cannot be bound.
    static constexpr std::uint32_t kReservedKeyText2 = 0xA79985A1;
    // 28/57 (the changed entries) and 28/67 (the server's defaults), world manager.
    static constexpr std::uint32_t kOptionDepartment = 28;
    static constexpr std::uint32_t kDefaultsCommand = 67;
    // The framework message on which the quick-slot bars relabel their slots.
    static constexpr std::int32_t kRelabelMessage = 261;

    static KeyRemappingWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWinFrame::Create;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnClose() override;

    // The records from the live table (cleared first with reset), registered with the key
    // map.
    void LoadBindings(bool bReset);
    // The slots of the current tab and page.
    void Refresh();
    void SelectTab(std::size_t uiTab);
    void SelectSlot(std::size_t uiSlot);
    void Apply();
    // The records' key map block written to "KeyMapping.mco"; false when it cannot be.
    bool WriteKeyMapFile();
    // The server's default list (after its result) into the records, then the slots.
    bool TakeServerDefaults(const std::uint8_t* pucData, std::size_t uiSize) override;
    // One frame of the capture with the given input (Update reads the devices).
    void CaptureFrame(const keyremap::CaptureInput& kInput);
    // Whenever the game screen is entered: from the server's key list (reset) or its key
    // map block, then the quick-slot bars relabel.
    void EnterGame(bool bKeyListReceived) override;

    const keyremap::Records& GetRecords() const { return m_kRecords; }
    keyremap::Records& GetRecords() { return m_kRecords; }
    std::size_t GetTab() const { return m_uiTab; }
    std::size_t GetPage() const { return m_uiPage; }
    bool IsCapturing() const { return m_bCapturing; }
    bool IsArmed() const { return m_bArmed; }
    const char* GetSlotName(std::size_t uiSlot) const;
    const char* GetSlotKey(std::size_t uiSlot) const;
    RkWinBut* GetSlotButton(std::size_t uiSlot) const { return uiSlot < kSlots ? m_apkSlotButtons[uiSlot] : nullptr; }
    // The entry a slot shows, or -1.
    std::int32_t GetSlotEntry(std::size_t uiSlot) const;

private:
    GameFrameWork* GetGame() const;
    void ApplyToKeyMap();
    void EndCapture();
    void SetKeyMapEnabled(bool bEnabled);
    std::string NoKeyText() const;

    keyremap::Records m_kRecords;
    std::size_t m_uiTab = 0;
    std::size_t m_uiPage = 0;
    std::array<RkWinText*, kSlots> m_apkSlotNames = {};
    std::array<RkWinText*, kSlots> m_apkSlotKeys = {};
    std::array<RkWinBut*, kSlots> m_apkSlotButtons = {};
    std::array<std::int32_t, kSlots> m_aiSlotEntries = {};
    bool m_bCapturing = false;
    bool m_bArmed = false;
    std::size_t m_uiSelectedSlot = 0;
    std::size_t m_uiSelectedEntry = 0;
    std::array<ColumnBut*, keyremap::kTabCount> m_apkTabs = {};
    RkWinBut* m_pkPrevPage = nullptr;
    RkWinBut* m_pkNextPage = nullptr;
    keyremap::Record m_kBackup;
};
