/*
 * Builds the payout sheet from layout nodes and passes between this window and the help. Create
 * stops with false when the frame, the title, a row or the case number text cannot be made, while
 * the buttons and column heads are made without a check. The row texts are kept in two arrays with
 * the same index, so a case and its rate share a row.
 */
#include "windows/minihouse/mhDiceRateSheetWin.h"

#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"

#include <cstdio>

mhDiceRateSheetWin* mhDiceRateSheetWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhDiceRateSheetWin>(pkOwner);
}

bool mhDiceRateSheetWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!dicewin::LoadFrame(*this, pkOwner, kLayoutFile, "Game\\DiceGaemRateSheet.nif", "DiceGaemRateSheet",
                            {"Panel01", "Plane02"}, spLayout, kBuilder)) {
        return false;
    }
    if (!dicewin::MakeTitle(kBuilder, *this, kTitleText)) {
        return false;
    }
    dicewin::MakeButton(kBuilder, CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr);
    dicewin::MakeButton(kBuilder, CMD_HELP, "Btn01Nor", "Btn01Click", "Btn01Over", dicewin::Text2(kHelpText));
    for (std::size_t i = 0; i < kHeadTexts.size(); ++i) {
        // Node numbers start at one and have two digits: index 0 reads Text_menu01 and index 3
        // reads Text_menu04.
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "Text_menu%02zu", i + 1);
        dicewin::SpriteWithCaption(kBuilder, acNode, 5, dicewin::kWhite, dicewin::Text2(kHeadTexts[i]));
    }
    // Row i takes its two nodes and its two text ids from the same index, so the id tables must
    // keep the same order: i = 14 joins Text_case15 and Text_rate15 with the last id of each
    // table.
    for (std::size_t i = 0; i < kRowCount; ++i) {
        char acCase[32], acRate[32];
        std::snprintf(acCase, sizeof(acCase), "Text_case%02zu", i + 1);
        std::snprintf(acRate, sizeof(acRate), "Text_rate%02zu", i + 1);
        m_apkCases[i] = dicewin::TextOver(kBuilder, acCase, dicewin::kTitleFont, 1, dicewin::kYellow,
                                          dicewin::Text2(kCaseTexts[i]));
        m_apkRates[i] = dicewin::TextOver(kBuilder, acRate, dicewin::kTitleFont, 1, dicewin::kYellow,
                                          dicewin::Text2(kRateTexts[i]));
        // The sheet is whole or not at all.
        if (!m_apkCases[i] || !m_apkRates[i]) {
            return false;
        }
    }
    if (!dicewin::TextOver(kBuilder, "Text_caseNum", dicewin::kTitleFont, 1, dicewin::kYellow,
                           dicewin::Text2(kCaseNumText))) {
        return false;
    }
    // The window is aligned only once all the required texts exist.
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.1f, 0.3f);
    return true;
}

void mhDiceRateSheetWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId == CMD_CLOSE) {
        dicewin::Close(this);
    } else if (iId == CMD_HELP) {
        // The sheet closes before the help is asked for, so the two swap places.
        dicewin::Close(this);
        dicewin::ShowHelp(*this);
    }
}
