#pragma once
// The dice table's help window ("Game\DiceGameHelp.nif"): the rules in a scrolling list,
// each line of the text a row followed by an empty row; its second button closes it and
// shows the rate sheet.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IDirectMessenger;
class SlideBar;
class SlideListWin;

class mhDiceHelpWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameHelp.nif";
    enum Command : std::int32_t { CMD_CLOSE0 = 0, CMD_CLOSE = 1, CMD_RATE_SHEET = 2, CMD_SCROLL = 3 };
    static constexpr std::uint32_t kTitleText = 0x34361593;  // second table
    static constexpr std::uint32_t kRateSheetText = 0xE2ED9AD6;
    // The help text's paragraphs, in order (second table).
    static constexpr std::uint32_t kHelpTexts[10] = {0x40311889, 0x47311344, 0x4B352598, 0x808782DD, 0x3F768289,
                                                     0x3F778289, 0x3F788289, 0x3F798289, 0x3F7A8289, 0x68B3DAA3};

    static mhDiceHelpWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The list's rows of a text: `fit` gives how many leading bytes of a text fit the row
    // (0 when none). Each line becomes a row and an empty row; a line longer than the row
    // wraps at the fitting end, and a newline at or before that end is taken with it.
    static std::vector<std::string> SplitRows(std::string kText, const std::function<std::uint32_t(const char*)>& fit);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetBar() const { return m_pkBar; }

private:
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
};
