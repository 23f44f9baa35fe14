#pragma once
// The help of a gamble game ("Game\DiceGameHelp.nif"), the twin base of the dice table's
// (mhDiceHelpWin) and the slot machine's (GBSlotHelpWin): the rules in a scrolling list,
// each line of the text a row followed by an empty row. The dice help adds a button that
// closes it and shows the rate sheet.

#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

class IDirectMessenger;
class SlideBar;
class SlideListWin;

class GambleHelpWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameHelp.nif";
    static constexpr std::uint32_t kTitleText = 0x34361593;     // second table
    static constexpr std::uint32_t kRateSheetText = 0xE2ED9AD6; // second table
    static constexpr std::int32_t kCloseCommand0 = 0;
    static constexpr std::int32_t kCloseCommand = 1;

    // What the two windows do differently.
    struct Spec {
        const char* m_pcWindowName;
        std::int32_t m_iTitleAlign;
        const std::uint32_t* m_puiTexts; // the paragraphs, second table, in order
        std::size_t m_uiTextCount;
        std::int32_t m_iRateSheetCommand; // -1: no button to the rate sheet
        std::int32_t m_iScrollCommand;
    };

    explicit GambleHelpWin(const Spec& kSpec) : m_kSpec(kSpec) {}
    bool Create(IDirectMessenger* pkOwner);

    // The list's rows of a text: `fit` gives how many leading bytes of a text fit the row
    // (0 when none). Each line becomes a row and an empty row; a line longer than the row
    // wraps at the fitting end, and a newline at or before that end is taken with it.
    static std::vector<std::string> SplitRows(std::string kText, const std::function<std::uint32_t(const char*)>& fit);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetBar() const { return m_pkBar; }
    const Spec& GetSpec() const { return m_kSpec; }

private:
    Spec m_kSpec;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
};
