#pragma once
// The furniture menu of the mini house ("Game\MyHomeMenu.nif"): a click on a piece in the
// room opens it at the mouse. It shows the piece's name, up to fifteen action icons (the
// marked emotion rows of the piece's emotion group: the main character performs one at
// the piece) and the menu buttons: use (a game table's label and message for game
// furniture), move and take back (the owner only, when the piece allows editing), close.
// Any choice closes the menu.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class DataRow;
class IDirectMessenger;
class ItemInfo;
class NiTexture;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinText;

class mhEmotionWin : public RkWinFrame, public IMiniHouseEmotionView {
public:
    static constexpr const char* kLayoutFile = "Game\\MyHomeMenu.nif";
    static constexpr int kActionCount = 15;
    static constexpr int kMenuCount = 5;
    // Commands: the actions 0-14, the menu buttons 16-20.
    static constexpr std::int32_t kFirstMenuCommand = 16;
    enum MenuCommand : std::int32_t { CMD_USE = 16, CMD_MOVE = 17, CMD_TAKE_BACK = 18, CMD_CLOSE = 19, CMD_SPARE = 20 };
    // The framework messages: an action (action id, 0), use, game use, move, take back.
    static constexpr std::int32_t kActionMessage = 215;
    static constexpr std::int32_t kUseMessage = 214;
    static constexpr std::int32_t kGameUseMessage = 223;
    static constexpr std::int32_t kMoveMessage = 216;
    static constexpr std::int32_t kTakeBackMessage = 222;
    // The furniture row's kind of a game table.
    static constexpr std::uint32_t kGameFurnitureKind = 1;
    // The labels: TextData2 for use, game use, move and take back; TextData for close.
    static constexpr std::uint32_t kUseText = 0xE4EAF2C1;
    static constexpr std::uint32_t kGameUseText = 0x7B955F84;
    static constexpr std::uint32_t kMoveText = 0x2B4A44A7;
    static constexpr std::uint32_t kTakeBackText = 0x5599F7CB;
    static constexpr std::uint32_t kCloseText = 0xDDE7EBEF;
    // Icon cells are 32 x 32 pixels.
    static constexpr std::uint32_t kIconCell = 32;
    static constexpr std::uint16_t kNoObject = 0xFFFF;

    ~mhEmotionWin() override;
    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static mhEmotionWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The piece, whether the menu may offer moving and taking it back, and whether it may
    // offer using it; then refreshed.
    void SetEmotionObject(std::uint32_t uiObjectId, std::uint8_t ucEdit, std::uint8_t ucUse) override;
    // Fills the menu for its piece; closes it when the piece or its rows are missing (at its
    // next update when that happens while it opens).
    void Refresh();
    // The picture of the texture's 32 x 32 cell on the button's frames (cells run left to
    // right, then down).
    static void SetIconCell(RkWinBut& kButton, NiTexture* pkTexture, std::uint32_t uiCell);

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::uint16_t GetObjectId() const { return m_usObject; }
    RkWinBut* GetActionButton(int i) const { return m_apActions[static_cast<std::size_t>(i)]; }
    RkWinBut* GetMenuButton(int i) const { return m_apMenus[static_cast<std::size_t>(i)]; }
    RkWinText* GetMenuLabel(int i) const { return m_apLabels[static_cast<std::size_t>(i)]; }
    RkWinAbbreviateText* GetTitle() const { return m_pkTitle; }

private:
    // The piece's item row and furniture row; false when either or the piece is missing.
    bool LookUpRows(ItemInfo& kItem, DataRow& kFurniture) const;
    void SetMenu(int i, bool bEnabled, std::uint32_t uiText, bool bSecondTable);
    void Close();

    RkWinAbbreviateText* m_pkTitle = nullptr;
    std::array<RkWinBut*, kActionCount> m_apActions{};
    std::array<RkWinBut*, kMenuCount> m_apMenus{};
    std::array<RkWinText*, kMenuCount> m_apLabels{};
    std::uint8_t m_ucEdit = 0;
    std::uint8_t m_ucUse = 0;
    std::uint16_t m_usObject = kNoObject;
    bool m_bCloseAtUpdate = false;
};
