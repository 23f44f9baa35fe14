#pragma once
// The slot machine's help: the seventeen paragraphs of its rules under a centred title;
// no button to a rate sheet.

#include "windows/minihouse/GambleHelpWin.h"

class GBSlotHelpWin : public GambleHelpWin {
public:
    enum Command : std::int32_t { CMD_CLOSE0 = 0, CMD_CLOSE = 1, CMD_SCROLL = 2 };
    // The help text's paragraphs, in order (second table).
    static constexpr std::uint32_t kHelpTexts[17] = {
        0x80D2BEE4, 0x80D3BEE4, 0x80D4BEE4, 0x80D5BEE4, 0x80D6BEE4, 0x80D7BEE4, 0x80D8BEE4, 0x80D9BEE4, 0x80DABEE4,
        0x80D1BFE4, 0x80D2BFE4, 0x80D3BFE4, 0x80D4BFE4, 0x80D5BFE4, 0x80D6BFE4, 0x80D7BFE4, 0x80D8BFE4};
    static constexpr Spec kSpec = {"SlotHelp", 5, kHelpTexts, std::size(kHelpTexts), -1, CMD_SCROLL};

    GBSlotHelpWin() : GambleHelpWin(kSpec) {}
    static GBSlotHelpWin* New(IDirectMessenger* pkOwner) { return NewWindow<GBSlotHelpWin>(pkOwner); }
};
