#pragma once
// The mini house's minimised button ("Game\MyHomeMinButton.nif"): while the house's pages
// are folded away (their close button or Escape, framework message 218) this one button
// stands on the screen; a click brings the page back (framework message 219). The game
// framework opens and closes it and keeps its restore flag (set when the framework folded
// the pages itself).

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class mhMinimizeWin : public RkWinFrame, public IMiniHouseMinimizeView {
public:
    static constexpr const char* kLayoutFile = "Game\\MyHomeMinButton.nif";
    static constexpr std::int32_t kRestoreMessage = 219;
    static constexpr std::uint32_t kTipText = 0xD7F9364E; // second table

    ~mhMinimizeWin() override;
    static mhMinimizeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetRestoreFlag(bool bRestore) override { m_bRestore = bRestore; }
    bool GetRestoreFlag() const { return m_bRestore; }
    RkWinBut* GetButton() const { return m_pkButton; }

    // The button: the pages come back.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    RkWinBut* m_pkButton = nullptr;
    bool m_bRestore = false;
};
