#pragma once
// A capture flag of the running guild tournament match ("Game\GuildTFlag.nif"): index 1
// is the red flag of the match's first guild, index 0 the blue flag of its second. The
// guild task opens one while its guild holds the flag. No controls.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class GTIFlagWin : public RkWinFrame {
public:
    static constexpr std::uint32_t kRedTexture = 23;
    static constexpr std::uint32_t kBlueTexture = 22;

    // Null without the flag's texture or the layout.
    static GTIFlagWin* New(IDirectMessenger* pkOwner, std::int32_t iIndex);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iIndex);
    // Both flags stand side by side at the top right, at creation and after a resize:
    // index 0 at 0.58 of the screen's width, index 1 at 0.7, both at 0.15 of its height.
    void Place();
    static float PlaceX(std::int32_t iIndex) { return iIndex == 1 ? 0.7f : 0.58f; }
    static constexpr float kPlaceY = 0.15f;
    std::int32_t GetIndex() const { return m_iIndex; }

    void Update(float) override {}
    void OnCommand(std::int32_t, std::intptr_t) override {}

private:
    std::int32_t m_iIndex = 0;
};
