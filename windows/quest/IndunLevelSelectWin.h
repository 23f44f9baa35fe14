#pragma once
// The choice of an instance dungeon's level: the line naming the dungeon's map, up to three
// level buttons (two offered stand half a button lower, in the middle of the room of three)
// and the quit button. A level button sends the choice (41/13) and closes the window; quit
// closes it and tells the server nothing. An offer of a map the table does not know leaves
// the window empty but for quit; over three levels it shows the first three.

#include "game/IndunLevelView.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

// One level button with its caption and the place the layout gave it.
struct IndunLevelButton {
    RkWinBut* m_pkButton = nullptr;
    RkWinText* m_pkCaption = nullptr;
    std::int32_t m_iLayoutY = 0;

    // Hidden, back at its layout place, no level, no caption.
    void Clear();
};

class IndunLevelSelectWin : public RkWinFrame, public IIndunLevelView {
public:
    static constexpr const char* kLayoutFile = "Game\\ModeIDWin.nif";
    enum Command : std::int32_t { CMD_LEVEL = 0, CMD_QUIT = 1 };

    static IndunLevelSelectWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // An offer of one level is the confirmation's: it changes nothing here.
    void SetChoices(std::uint16_t usDungeon, const char* pcMap, std::size_t uiCount, const std::uint32_t* puiLevels);
    void SetIndunLevels(std::uint16_t usDungeon, const char* pcMap, const std::uint32_t* puiLevels,
                        std::size_t uiCount) override {
        SetChoices(usDungeon, pcMap, uiCount, puiLevels);
    }
    // No offer: the dungeon forgotten, the text empty, every button cleared.
    void Reset();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::int32_t GetDungeonId() const { return m_iDungeonId; }
    RkWinText* GetDungeonText() const { return m_pkDungeonText; }
    const IndunLevelButton& GetLevelButton(std::size_t i) const { return m_akButtons[i % kIndunLevelCount]; }
    RkWinBut* GetQuitButton() const { return m_pkQuit; }

private:
    RkWinText* m_pkDungeonText = nullptr;
    std::array<IndunLevelButton, kIndunLevelCount> m_akButtons{};
    RkWinBut* m_pkQuit = nullptr;
    std::int32_t m_iDungeonId = -1;
};
