#pragma once
// The own character's active states as small icons in a grid of at most 20 slots
// ("Game\BuffDeBuffWin.nif"). One class, three windows: the buffs (kind 0), the debuffs
// (kind 1) and the effects of charged items (kind 2). Each icon's tooltip names the state
// and its remaining time; the icons' own menu cancels a state. The grid is resized by
// dragging the box that covers the window; it snaps to 20-pixel cells. A window without
// states is invisible and lets the mouse through to the field (the characters standing
// behind it stay clickable).

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class AbStateInfectee;
class AbstateIcon;
class FrameBoxWin;
class IDirectMessenger;
class PopupMenuWin;
class RkWinSpr;

class StatusBuffWin : public RkWinFrame, public IStatusBuffView {
public:
    static constexpr const char* kLayoutFile = "Game\\BuffDeBuffWin.nif";
    static constexpr int kSlotCount = 20;
    static constexpr std::int32_t kCell = 20;
    enum Kind : std::int32_t { KIND_BUFF = 0, KIND_DEBUFF = 1, KIND_CHARGED = 2 };
    // The popup menu's commands.
    static constexpr std::int32_t CMD_SHOW_ICONS = 1013;
    static constexpr std::int32_t CMD_HIDE_ICONS = 1014;
    // Messages of the window's messenger: right button down and up over the window; the
    // resize box was dragged; a popup menu choice.
    static constexpr std::uint32_t MSG_RIGHT_DOWN = 5;
    static constexpr std::uint32_t MSG_RIGHT_UP = 6;
    static constexpr std::uint32_t MSG_BOX_RESIZED = 14;
    static constexpr std::uint32_t MSG_MENU_CHOICE = 15;
    // Tooltip texts: name and time; seconds; minutes (first table).
    static constexpr std::uint32_t kTooltipText = 0xEC4E4530;
    static constexpr std::uint32_t kSecondsText = 0x98B2A8E5;
    static constexpr std::uint32_t kMinutesText = 0x9CACA8F0;
    // States with more seconds left than this show only their name.
    static constexpr std::int64_t kLongestTimed = 600000;

    // Registered and built; null without interface texture 4, the layout, the kind's frame
    // or slot node, or for a kind outside 0-2.
    static StatusBuffWin* New(IDirectMessenger* pkOwner, std::int32_t iKind);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iKind);

    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    // The buff and debuff rows re-read the main character's states each frame; the window
    // keeps no update flag or refresh timer of its own.
    void ClearUpdateFlag() override {}
    void ClearTimer() override {}
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The first columns x rows slots (at most 20) laid out row by row; the same grid as
    // the last one moves nothing.
    void LayoutGrid(std::int32_t iColumns, std::int32_t iRows);
    void SetBoxSize(std::int32_t iWidth, std::int32_t iHeight);
    void ClearExpiryWarnings() { m_kWarnings.clear(); }
    // Icons shown (the menu's "show") or hidden ("hide").
    void SetIconsShown(bool bShown);
    // The slots filled again from the holder's states (buff and debuff windows). Run each
    // frame: while the shown states, their counts and the grid stay as they were, only the
    // tooltips whose time text changed are written again.
    void FillFromStates(const AbStateInfectee& kHolder);

    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetCapacity() const { return m_iCapacity; }
    std::int32_t GetUsedSlots() const { return m_iUsed; }
    bool IsIconsShown() const { return m_bIconsShown; }
    // The window shows no state (its icons not hidden by the menu): it takes no mouse input
    // and shows no resize box, so that a click there reaches the field under it.
    bool IsSeeThrough() const;
    // More states than the grid shows: the window is darkened.
    bool IsOverflowShown() const;
    AbstateIcon* GetIcon(int i) const { return i >= 0 && i < kSlotCount ? m_apkIcons[i] : nullptr; }
    RkWinSpr* GetSlotFrame(int i) const { return i >= 0 && i < kSlotCount ? m_apkFrames[i] : nullptr; }
    FrameBoxWin* GetResizeBox() const { return m_pkBox; }

    // The tooltip of a state: its name alone, or the name with the time left.
    static std::string StateTooltip(const char* pcName, float fRemaining);
    // A length rounded to whole cells (a remainder of exactly half a cell rounds down).
    static std::int32_t SnapToCell(std::int32_t iLength);

private:
    // A state that takes slots: its id, the count its second slot shows (0: none), its
    // name and the time left that its tooltip names. The name points into the view table
    // and is read only in the frame it was collected.
    struct ShownState {
        std::uint16_t m_usId = 0;
        std::int32_t m_iCount = 0;
        std::string_view m_kName;
        float m_fRemaining = 0.0f;
    };
    // The states the window shows, in slot order.
    void CollectShownStates(const AbStateInfectee& kHolder, std::vector<ShownState>& kOut) const;
    // Which tooltip text a time left gives: states with the same key read the same.
    static std::int64_t TooltipTimeKey(float fRemaining);
    bool SameSlotsAsShown(const std::vector<ShownState>& kStates) const;
    void ClearSlots();
    // The next slot shows what `show` puts into its icon (when the slot is within the
    // capacity); false when all 20 slots are used.
    template <class F> bool TakeSlot(const char* pcTooltip, F&& show);

    std::int32_t m_iKind = KIND_BUFF;
    std::array<RkWinSpr*, kSlotCount> m_apkFrames{};
    std::array<AbstateIcon*, kSlotCount> m_apkIcons{};
    std::int32_t m_iCapacity = kSlotCount;
    std::int32_t m_iUsed = 0;
    FrameBoxWin* m_pkBox = nullptr;
    PopupMenuWin* m_pkMenu = nullptr;
    RkWinSpr* m_pkShade = nullptr;
    bool m_bSizeChanged = false;
    bool m_bIconsShown = true;
    bool m_bRightPending = false;
    // Charged items by name: whether their last-hour warning was shown.
    std::map<std::string, bool> m_kWarnings;
    // The grid of the last layout (-1: none yet).
    std::int32_t m_iLaidColumns = -1;
    std::int32_t m_iLaidRows = -1;
    // What the slots show since the last fill (valid while m_bSlotsFilled; compared by id
    // and count), and the tooltip time key of each of those states; the states of this
    // frame (a member for its storage).
    bool m_bSlotsFilled = false;
    std::int32_t m_iFilledCapacity = 0;
    std::vector<ShownState> m_kShownStates;
    std::vector<std::int64_t> m_kShownTimeKeys;
    std::vector<ShownState> m_kFrameStates;
};
