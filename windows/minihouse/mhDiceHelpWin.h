#pragma once
// The dice table's help: the ten paragraphs of its rules; its second button closes it and
// shows the rate sheet.

#include "windows/minihouse/GambleHelpWin.h"

class mhDiceHelpWin : public GambleHelpWin {
public:
    enum Command : std::int32_t { CMD_CLOSE0 = 0, CMD_CLOSE = 1, CMD_RATE_SHEET = 2, CMD_SCROLL = 3 };
    // The help text's paragraphs, in order (second table).
    static constexpr std::uint32_t kHelpTexts[10] = {0x40311889, 0x47311344, 0x4B352598, 0x808782DD, 0x3F768289,
                                                     0x3F778289, 0x3F788289, 0x3F798289, 0x3F7A8289, 0x68B3DAA3};
    static constexpr Spec kSpec = {"DiceHelp", 1, kHelpTexts, std::size(kHelpTexts), CMD_RATE_SHEET, CMD_SCROLL};

    mhDiceHelpWin() : GambleHelpWin(kSpec) {}
    static mhDiceHelpWin* New(IDirectMessenger* pkOwner) { return NewWindow<mhDiceHelpWin>(pkOwner); }
};
