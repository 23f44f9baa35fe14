#pragma once
// The play guide's small button at the lower right ("Game\PlayGuideMin.nif"): a click opens
// the guide, or closes it when it is shown. The game screen makes it once and shows it while
// the play-guide option is on.

#include "ui/RkWinFrame.h"

#include <cstdint>

class PlayGuideMinWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\PlayGuideMin.nif";
    static constexpr std::int32_t CMD_TOGGLE = 0;
    static constexpr std::uint32_t kInterfaceTexture = 24;

    // Registered and built; null without the layout or its "MinimumNor" node.
    static PlayGuideMinWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The guide closes when it is shown, else it opens.
    void ToggleGuide();

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
