#pragma once
// A guild's emblem: one 32 x 32 cell of an emblem atlas ("GuildEmblem%03d", eight outline
// colours in its rows, eight symbols in its columns), named by two bytes, the atlas number
// and the cell index. The emblem picker shows its symbols with it, the guild windows the
// own guild's emblem, and the large overhead boards the emblem of each guild line.

#include "ui/IconWin.h"

#include <cstdint>
#include <string>

class IDirectMessenger;

class GuildEmblemIcon : public IconWin {
public:
    // The byte that names no atlas or no cell.
    static constexpr std::uint8_t kNone = 255;
    static constexpr std::uint32_t kCellSide = 32;
    // The layout of the pick highlights ("Game\GuildEmblemPick.nif").
    static constexpr const char* kPickLayout = "GuildEmblemPick";

    // Registered, created under the parent with the pick highlights; null on failure.
    static GuildEmblemIcon* New(std::int32_t x, std::int32_t y, std::intptr_t index,
                                RkWin* pkParent, IDirectMessenger* pkOwner, std::uint32_t w,
                                std::uint32_t h);
    // The icon at (x, y) under the node, w x h, with the highlights of the layout (none
    // without one), a white material, and its index as its command data.
    bool Create(std::int32_t x, std::int32_t y, std::intptr_t index, NiNode* pkParent,
                IDirectMessenger* pkOwner, std::uint32_t w, std::uint32_t h,
                const char* pcPickLayout = kPickLayout);

    // Shows the cell of the atlas (enabled as `bShow` says); false, hidden and disabled,
    // for no atlas or cell, an atlas that cannot be read, or a cell past the atlas's end.
    bool SetEmblem(std::uint8_t ucAtlas, std::uint8_t ucCell, bool bShow);
    // A selected icon keeps its pressed highlight, whatever the mouse does.
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    // The alpha of the icon's material (boards fade their emblems with it).
    void SetAlpha(float fAlpha) override;

    std::intptr_t GetIndex() const { return m_index; }
    IDirectMessenger* GetOwner() const { return m_pkOwner; }

    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    // The command with the icon's index to the parent window.
    void FireCommand() override;

    // "GuildEmblem007" for atlas 7.
    static std::string AtlasName(std::uint8_t ucAtlas);

private:
    IDirectMessenger* m_pkOwner = nullptr;
    std::intptr_t m_index = 0;
    bool m_bSelected = false;
};

NiSmartPointer(GuildEmblemIcon);

// Empties the icon caches: the emblem atlases and the icon scenes' texturing.
void ClearIconCaches();
