#pragma once
// The teleport dialog of the wing item "GoddessWing": the item keeps a short list of saved
// positions (a map and a point). The dialog shows the wing stones the player carries, an
// explanation, the selected saved position and four actions: choose another position
// from the pop-up list (framework message 230, the choice comes back as 231-235), fly to
// it (6/22), save the current position into it (6/20) and preview it on a map. The
// server's answers (6/21, 6/23) show their texts; a saved position reads again from the
// item once the item has changed, a flight keeps the selection for the next use.

#include "game/QuestWinViews.h"
#include "game/SystemWinViews.h"
#include "game/WingStoneBlock.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <optional>
#include <string>

class IDirectMessenger;
class ItemIcon;
class RkWinText;
class WingStoneMapWin;

class WingStoneWin : public RkWinFrame, public IWingStoneView, public IWingStoneSelectView {
public:
    enum Command : std::int32_t {
        CMD_LIST = 1,
        CMD_FLY = 2,
        CMD_SAVE = 3,
        CMD_PREVIEW = 4,
        CMD_CLOSE = 5
    };
    static constexpr const char* kLayoutFile = "Game\\GoddessWing.nif";
    static constexpr std::uint16_t kDefaultStoneId = 30068;
    static constexpr const char* kStoneName = "WingStone01_1";
    static constexpr std::uint32_t kSystemTextMessage = 25;
    static constexpr std::uint32_t kEmptyEntryText = 0x3E4F2E49;    // TextData
    static constexpr std::uint32_t kSaveForbiddenText = 0x68A78683; // TextData
    static constexpr std::size_t kSaveForbiddenOffset = 58;
    static constexpr std::int32_t kNoSlot = -1;

    ~WingStoneWin() override;
    static WingStoneWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Using the wing item: the first saved entry becomes the selection unless one was made.
    void BeginSelection();
    void SetItemSlot(std::int32_t iSlot);
    void UndimItemSlot();
    void SelectSavedPosition(std::int32_t k) override;
    void Fly();
    void SavePosition();
    void PreviewPosition();
    void Close();
    void SetSelectionMade(bool bMade) { m_bSelectionMade = bMade; }
    // The save answer's success: the selection reads again once the item has changed.
    void MarkSaved();

    // IWingStoneView: the framework's use of the item (message 53) and its close.
    void Refresh() override { BeginSelection(); }
    void Reset() override { UndimItemSlot(); }
    void SetWingStoneValue(std::int32_t iValue) override { SetItemSlot(iValue); }

    std::int32_t GetSelectedIndex() const { return m_iSelected; }
    std::uint16_t GetSelectedMap() const { return m_usSelectedMap; }
    bool IsSelectedEmpty() const { return m_bSelectedEmpty; }
    bool IsSelectionMade() const { return m_bSelectionMade; }
    bool IsPreviewOpened() const { return m_bPreviewOpened; }
    RkWinText* GetSelectionText() const { return m_pkSelection; }
    std::int32_t GetItemSlot() const { return m_iItemSlot; }
    ItemIcon* GetStoneIcon() const { return m_pkIcon; }

private:
    void ShowSystemText(std::uint32_t uiTextId);
    void SendIndex(std::uint32_t uiCommand);
    void RefreshIcon();
    WingStoneMapWin* Preview() const;

    ItemIcon* m_pkIcon = nullptr;
    RkWinText* m_pkExplanation = nullptr;
    RkWinText* m_pkSelection = nullptr;
    std::int32_t m_iSelected = 0;
    std::uint16_t m_usSelectedMap = WingStoneBlock::kEmptyMap;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bRefresh = false;
    bool m_bPreviewOpened = false;
    bool m_bSelectedEmpty = false;
    bool m_bSelectionMade = false;
    std::int32_t m_iItemSlot = kNoSlot;
    std::optional<WingStoneBlock> m_kSavedBlock;
};
