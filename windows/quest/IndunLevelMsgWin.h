#pragma once
// The confirmation of an instance dungeon's single level: the line naming the dungeon's
// map, "(map level)" in yellow, OK (41/13 with the offer's dungeon and level) and cancel
// (the server is told nothing). Either answer forgets the offer and closes the window; an
// offer of a map the table does not know changes nothing.

#include "game/IndunLevelView.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinText;

class IndunLevelMsgWin : public RkWinFrame, public IIndunLevelView {
public:
    static constexpr const char* kLayoutFile = "Game\\ModeIDMsg.nif";
    enum Command : std::int32_t { CMD_ACCEPT = 0, CMD_CANCEL = 1 };

    static IndunLevelMsgWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetChoice(std::uint16_t usDungeon, const char* pcMap, std::uint32_t uiLevel);
    // The offer's first level (a single level is what this window confirms).
    void SetIndunLevels(std::uint16_t usDungeon, const char* pcMap, const std::uint32_t* puiLevels,
                        std::size_t uiCount) override {
        if (puiLevels && uiCount > 0) {
            SetChoice(usDungeon, pcMap, puiLevels[0]);
        }
    }
    // Sends the offer's choice (nothing without an offer), then forgets it and closes.
    void Accept();
    // Forgets the offer and closes.
    void Cancel();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::int32_t GetDungeonId() const { return m_iDungeonId; }
    std::int32_t GetLevel() const { return m_iLevel; }
    RkWinText* GetDungeonText() const { return m_pkDungeonText; }
    RkWinText* GetLevelText() const { return m_pkLevelText; }

private:
    void Forget();

    RkWinText* m_pkDungeonText = nullptr;
    RkWinText* m_pkLevelText = nullptr;
    std::int32_t m_iDungeonId = -1;
    std::int32_t m_iLevel = 0;
};
