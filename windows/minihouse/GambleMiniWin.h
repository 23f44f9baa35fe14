#pragma once
// The folded gamble-house money window ("Game\GB_MoneyInfoMin.nif"): one button that
// unfolds GambleWin again.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class GambleMiniWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_MoneyInfoMin.nif";

    ~GambleMiniWin() override;
    static GambleMiniWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
