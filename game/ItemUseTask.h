#pragma once
// Using one inventory item: the inventory, the shortcut bars and the framework's item
// shortcuts store the bag slot and let the one task start. On start it decides from the
// item's rows what the use means (a plain use request, a confirmation box first, a
// selection of a second item, a skill cast with its bar, a mount feeding check) and then
// waits for the server's answer or the box's and finishes.

#include "game/ITask.h"
#include "ui/RkWin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class GameFrameWork;
class Item;

class ItemUseTask : public ISingletonTask<ItemUseTask> {
public:
    // The use kinds.
    enum UseKind : std::int32_t {
        USE_NONE = 0, USE_CONFIRM = 1, USE_BIND_CONFIRM = 2, USE_INSTANT_SKILL = 3,
        USE_CAST_SKILL = 4, USE_PLAIN = 5
    };
    // The inventory's item-use state (shared with the inventory window).
    enum InventoryState : std::int32_t {
        INV_IDLE = 0, INV_REPAIR = 6, INV_ITEM_SELECT = 7, INV_ITEM_ON_ITEM = 8, INV_OPTION = 9
    };
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kBoxAnswerMessage = 27;
    static constexpr std::uint32_t kCastCancelMessage = 39;
    static constexpr std::int32_t kRoarMessage = 52;
    static constexpr std::int32_t kItemSlotMessage = 53;
    static constexpr std::int32_t kProdReloadMessage = 67;
    // Texts (table in the comment).
    static constexpr std::uint32_t kTradeOpenText = 0x8BAAC2D9;    // TextData
    static constexpr std::uint32_t kConfirmText = 0xDCEED50E;      // TextData
    static constexpr std::uint32_t kWornNameText = 0x093F290E;     // TextData
    static constexpr std::uint32_t kCooldownText = 0x85F7D6D1;     // TextData
    static constexpr std::uint32_t kRideText = 0x20548D7F;         // TextData2
    static constexpr std::uint32_t kBusyText = 0x226625A6;         // TextData
    static constexpr std::uint32_t kBindText = 0x80CCAFE1;         // TextData2
    static constexpr std::uint32_t kRoarLpText = 0x7FFED6DE;       // TextData
    static constexpr std::uint32_t kNoFoodText = 0x71A9AB9A;       // TextData
    static constexpr std::uint32_t kWrongFoodText = 0xBBEEADED;    // TextData
    static constexpr std::uint32_t kRepairBusyText = 0x075F1A1C;   // TextData2
    static constexpr std::uint32_t kStateBusyText = 0xB2F6D62F;    // TextData2
    static constexpr std::uint32_t kVaultLpText = 0x3B54509B;      // TextData2
    static constexpr std::uint32_t kProposeText = 0x90CCBBDF;      // TextData
    static constexpr std::uint32_t kRepairKitText = 0x746155E1;    // TextData2
    static constexpr std::uint32_t kGuildNameTitle = 0xC6E5A5D5;   // TextData2
    static constexpr std::uint32_t kGuildNameMessage = 0x68E2CED0; // TextData2
    static constexpr std::uint32_t kGuildNameLongText = 0x89B5F6C7; // TextData
    static constexpr std::uint32_t kTendencyTitle = 0x2A3B081C;    // TextData2
    // The propensity dialog's three lines, top to bottom.
    static constexpr std::uint32_t kTendencyLines[3] = {0xDAD2CFCF, 0x354C4285, 0x9497CCD3};
    // Guild names carry at most 16 bytes.
    static constexpr std::size_t kGuildNameBytes = 16;

    ItemUseTask();
    ~ItemUseTask() override;

    void SetItemSlot(std::int32_t iSlot) { m_iSlot = iSlot; }
    std::int32_t GetItemSlot() const { return m_iSlot; }
    std::int32_t GetUseKind() const { return m_iUseKind; }
    bool IsCastFinished() const { return m_bCastFinished; }

    void OnStart() override;
    void Update(float fTime) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    bool StartRepairSelection(std::int32_t iSlot);
    bool StartItemSelection(std::int32_t iSlot, std::uint16_t usLocation);
    bool StartOptionRecoverySelection(std::int32_t iSlot, std::uint16_t usLocation);
    bool StartItemOnItemUse(std::int32_t iSlot);
    // 45/16 with the one-byte slot.
    static void SendNameItemUse(std::int32_t iSlot);
    // The guild dialogs' answers: 29/172 {name (16 bytes, zero-filled), slot} for a name
    // that fits and has no blank at either end (a longer one is refused with a text), and
    // 29/180 {slot, 1 for choice 1, else 0}.
    static void SendGuildName(const std::string& kName, std::int32_t iSlot);
    static void SendGuildTendency(std::int32_t iChoice, std::int32_t iSlot);

    // The inventory's item-use state and its flags. The state is the inventory mode the
    // shop and storage windows set too (GameFrameWork::GetInventoryMode): one value.
    static std::int32_t GetInventoryState();
    static void SetInventoryState(std::int32_t iState);
    static bool IsRepairSelecting() { return ms_bRepairSelecting; }
    // The costume repair dialog ended the repair selection.
    static void ClearRepairSelecting() { ms_bRepairSelecting = false; }
    static bool IsItemSelecting() { return ms_bItemSelecting; }
    static bool IsOptionSelecting() { return ms_bOptionSelecting; }
    // Every selection ended (the inventory closed its selection).
    static void ResetInventoryState();

    // The framework the task works with: the registered game framework unless one is set
    // (the tests' framework is not registered).
    static void SetFrameWork(GameFrameWork* pkGame) { ms_pkGame = pkGame; }
    static GameFrameWork* Game();

    RkWin* GetCastBar() const { return m_spCastBar; }
    const std::string& GetLastText() const { return m_kLastText; }
    // The text of the last box the task opened.
    const std::string& GetBoxText() const { return m_kBoxText; }

private:
    Item* SlotItem() const;
    // A refusal: the text as message 25 up the chain; the task finishes.
    void Refuse(const std::string& kText);
    void AskBox(const std::string& kText);
    // The game screen's window message of the kind (52 the roar window, 53 the wing-stone
    // window, 67 the trade reset) with the item's slot.
    void PostFrameworkMessage(std::int32_t iKind);
    void SendUse();
    void AnswerYes(Item* pkItem);
    // The mini-house repair kit: the room's repair mode, its sound, the repair window
    // with the kit's slot (false: the player may not repair here).
    bool UseRepairKit();
    void OpenGuildDialog(std::string_view kViewName);

    std::int32_t m_iUseKind = USE_NONE;
    std::int32_t m_iSlot = -1;
    std::uint16_t m_usSkill = 0xFFFF;
    bool m_bCastFinished = false;
    RkWinPtr m_spCastBar;
    std::string m_kLastText;
    std::string m_kBoxText;

    static GameFrameWork* ms_pkGame;
    static bool ms_bRepairSelecting;
    static bool ms_bItemSelecting;
    static bool ms_bOptionSelecting;
};
