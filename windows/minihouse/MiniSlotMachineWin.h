#pragma once
// The folded slot machine ("Game\GB_SlotMachineMin.nif"): one button that brings the
// machine back; while the machine is hidden this window runs its frames, so the reels and
// the counters go on.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class MiniSlotMachineWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_SlotMachineMin.nif";

    ~MiniSlotMachineWin() override;
    static MiniSlotMachineWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
};
