#pragma once
// The guild master's emblem picker: a grid of 8 x 8 symbols (one emblem atlas per row,
// pages of eight atlases), eight outline colours, a 64 x 64 preview and OK, which asks the
// world manager for the chosen emblem (29/261: atlas number, cell index). The game
// screen makes it with its window set; the guild task opens it when the server allows
// the change and closes it when the change is accepted.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <functional>

class GuildEmblemIcon;
class IDirectMessenger;

class GuildEmblemWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_SUBMIT = 11,
        CMD_CLOSE = 12,
        CMD_HELP = 13,
        CMD_PREVIOUS_PAGE = 14,
        CMD_NEXT_PAGE = 15,
        CMD_SYMBOL = 16,
        CMD_COLOUR = 17,
    };
    static constexpr int kGridSide = 8;
    static constexpr int kCellCount = kGridSide * kGridSide;
    static constexpr int kColourCount = 8;
    static constexpr std::uint8_t kNone = 255;
    // The request of the chosen emblem on the world-manager connection.
    static constexpr std::uint32_t kDepartment = 29;
    static constexpr std::uint32_t kSubmitCommand = 261;
    static constexpr std::uint32_t kTitleText = 0x99F0E4FC;       // TextData3
    static constexpr std::uint32_t kOutlineCaption = 0xEA533926;  // TextData3
    static constexpr std::uint32_t kSymbolCaption = 0x2E533E7C;   // TextData3
    static constexpr std::uint32_t kNoticeCaption = 0xC44F1605;   // TextData3
    static constexpr std::uint32_t kOkCaption = 0x2C3B4F9B;       // TextData3
    static constexpr std::uint32_t kPreviousTooltip = 0x1B4C4C56; // TextData3
    static constexpr std::uint32_t kNextTooltip = 0x2E3F4AAA;     // TextData3
    static constexpr std::uint32_t kNoSelectionText = 0x73A38DDB; // TextData3
    // The server's answers about the emblem and their results.
    static constexpr std::int32_t kPermissionAnswer = 258;
    static constexpr std::int32_t kChangeAnswer = 262;
    static constexpr std::uint16_t kAccepted = 14080;
    static constexpr std::uint32_t kChangedText = 0x73A0EFE7; // TextData3

    ~GuildEmblemWin() override;
    // Registered and built from "Game\GuildEmblemWin.nif"; null when the layout or any of
    // its controls is missing.
    static GuildEmblemWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The grid shows the page's atlases in the colour's row of each.
    void RefreshPage(int iColour, int iPage);
    // The preview shows the grid cell's symbol in the colour; true unless there is no
    // preview or the cell is outside the page (a symbol that cannot be shown keeps the
    // selection as it was).
    bool SelectCell(int iCell, int iColour);
    void ChangePage(bool bNext);
    // Selects the cell, or deselects it when it was the selected one.
    void ClickSymbol(int iCell);
    // The same symbol in another outline colour.
    void SelectColour(int iColour);
    // Sends the shown selection; without one the player is told to choose.
    void Submit();

    // The number of emblem atlases that load one after the other from GuildEmblem000.
    static int CountAtlases();

    int GetPage() const { return m_iPage; }
    int GetPageCount() const { return m_iPageCount; }
    bool IsExact() const { return m_bExact; }
    int GetSelectedCell() const { return m_iSelectedCell; }
    int GetSelectedAtlasCell() const { return m_iSelectedAtlasCell; }
    int GetColour() const { return m_iColour; }
    int GetSelectedAtlas() const { return m_iSelectedAtlas; }
    GuildEmblemIcon* GetSymbol(int iCell) const;
    GuildEmblemIcon* GetColourMarker(int iColour) const;
    GuildEmblemIcon* GetPreview() const { return m_pkPreview; }
    RkWin* GetPreviousButton() const { return m_pkPrevious; }
    RkWin* GetNextButton() const { return m_pkNext; }

private:
    bool HasSelection() const { return m_iSelectedCell != kNone; }
    void ResetSelection();

    std::array<GuildEmblemIcon*, kCellCount> m_apkSymbols{};
    std::array<GuildEmblemIcon*, kColourCount> m_apkColourMarkers{};
    GuildEmblemIcon* m_pkPreview = nullptr;
    RkWin* m_pkPrevious = nullptr;
    RkWin* m_pkNext = nullptr;
    int m_iSelectedCell = kNone;
    int m_iSelectedAtlasCell = kNone;
    int m_iColour = 0;
    int m_iSelectedAtlas = 0;
    int m_iPage = 0;
    int m_iPageCount = 0;
    bool m_bExact = false;
};

// The guild task's answers about the emblem, 29/258 (may the master change it) and 29/262
// (was it changed): the permission opens the picker, the change closes it (when the game
// screen has one) with its notice; a refusal's text goes to `kShowText`.
void ApplyGuildEmblemAnswer(std::int32_t iCommand, std::uint16_t usResult,
                            const std::function<void(const char*)>& kShowText);
