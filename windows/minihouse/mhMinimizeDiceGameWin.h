#pragma once
// The dice board folded into one button ("Game\DiceGameMainMin.nif"): a click brings the
// board back (and folds this away), and while it is shown the hidden board's round goes
// on, frame by frame.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;

class mhMinimizeDiceGameWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameMainMin.nif";
    static constexpr std::uint32_t kTipText = 0xD7F9364E; // second table

    static mhMinimizeDiceGameWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    RkWinBut* GetButton() const { return m_pkButton; }

private:
    RkWinBut* m_pkButton = nullptr;
};
