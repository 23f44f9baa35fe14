#pragma once
// A popup menu: a nine-part box holding up to 20 entries (PopupMenu) in a column. Entries
// stand at x 5, the first at y 5 and each next 4 pixels below the one before. A command
// of an entry reaches the owner framework as the framework message (command, data, 0).
// Escape closes the menu and does nothing else that frame.
//
// A menu is used in this order: RemoveAllItems, AddItem per entry (usually the close
// entry last), FitToItems (0), placed at the mouse and opened with the window manager's
// popup operation.

#include "ui/FrameBoxWin.h"
#include "ui/PopupMenu.h"

#include <array>
#include <cstdint>

class RkFrameWork;

class PopupMenuWin : public FrameBoxWin {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kMaxItems = 20;
    static constexpr std::int32_t kItemGap = 4;
    static constexpr std::int32_t kBorder = 7;

    PopupMenuWin();
    ~PopupMenuWin() override;

    // Registered, the box at (x, y) with the frame texture, sized to (2 border + 128,
    // 2 border + 12); null when building fails.
    static PopupMenuWin* New(NiSourceTexture* pkFrameTexture, std::int32_t x, std::int32_t y,
                             RkFrameWork* pkOwner);

    // False when 20 entries are held (or for null); otherwise the entry is attached and
    // placed under the previous one.
    bool AddItem(PopupMenu* pkItem);
    void RemoveAllItems();
    // Every entry as wide as the widest and as high as the highest; the box fits them
    // (at least `iMinWidth` wide). Nothing when the width comes to 0.
    void FitToItems(std::int32_t iMinWidth);
    // Shown, and one of its entries has the tag.
    bool HasVisibleItemWithTag(std::int32_t iTag) const;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    std::uint32_t GetItemCount() const { return m_uiItemCount; }
    PopupMenu* GetItem(std::uint32_t uiIndex) const;
    void SetOwnerFrameWork(RkFrameWork* pkOwner) { m_pkOwnerFrameWork = pkOwner; }
    RkFrameWork* GetOwnerFrameWork() const { return m_pkOwnerFrameWork; }

private:
    std::uint32_t m_uiItemCount = 0;
    std::array<PopupMenuPtr, kMaxItems> m_aspItems;
    RkFrameWork* m_pkOwnerFrameWork = nullptr;
};

NiSmartPointer(PopupMenuWin);
