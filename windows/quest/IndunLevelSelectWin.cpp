/*
 * Lets the player pick one of several dungeon levels and sends the pick. Create makes the level
 * buttons hidden; SetChoices resets them, then shows and labels one for each level it has room
 * for. The level itself travels as the button's command data, which OnCommand sends together with
 * the stored dungeon id.
 */
#include "windows/quest/IndunLevelSelectWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/IndunLevelParts.h"

#include <algorithm>
#include <cstdio>

namespace {

// TextData: the quit button's "close".
constexpr std::uint32_t kIndunQuitText = 0xDDE7EBEF;
constexpr int kIndunSelectTextAlign = 5;

} // namespace

void IndunLevelButton::Clear() {
    if (m_pkButton) {
        m_pkButton->Show(false);
        // Undoes the shift SetChoices makes for two levels. Without it, repeated offers would push
        // the buttons further down each time.
        m_pkButton->SetPos(m_pkButton->GetX(), m_iLayoutY);
        m_pkButton->SetCommandData(0);
    }
    if (m_pkCaption) {
        m_pkCaption->SetText("");
    }
}

IndunLevelSelectWin* IndunLevelSelectWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<IndunLevelSelectWin>(pkOwner);
}

bool IndunLevelSelectWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    if (!OpenIndunLevelFrame(*this, kLayoutFile, "IndunLevelSelectWin", pkOwner, kBuilder)) {
        return false;
    }
    m_pkDungeonText =
        kBuilder.CreateTextAtNode("Textbox", "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), kIndunSelectTextAlign);
    if (!m_pkDungeonText) {
        return false;
    }
    for (std::size_t i = 0; i < kIndunLevelCount; ++i) {
        char acPrefix[16];
        // Layout names count from 1 while the array counts from 0, so row 0 takes the nodes that
        // begin with "Btn01".
        std::snprintf(acPrefix, sizeof(acPrefix), "Btn%02zu", i + 1);
        IndunLevelButton& kRow = m_akButtons[i];
        // The level buttons share one command; their command data tells them apart.
        kRow.m_pkButton = MakeIndunLevelButton(kBuilder, acPrefix, CMD_LEVEL, "", &kRow.m_pkCaption);
        if (!kRow.m_pkButton) {
            return false;
        }
        // Must be stored before Clear, which moves the button to this height.
        kRow.m_iLayoutY = kRow.m_pkButton->GetY();
        kRow.Clear();
    }
    m_pkQuit = MakeIndunLevelButton(kBuilder, "QuitBtn", CMD_QUIT, TextData::GetText(kIndunQuitText));
    if (!m_pkQuit) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.2f);
    return true;
}

void IndunLevelSelectWin::Reset() {
    m_iDungeonId = -1;
    if (m_pkDungeonText) {
        m_pkDungeonText->SetText("");
    }
    for (IndunLevelButton& kRow : m_akButtons) {
        kRow.Clear();
    }
}

void IndunLevelSelectWin::SetChoices(std::uint16_t usDungeon, const char* pcMap, std::size_t uiCount,
                                     const std::uint32_t* puiLevels) {
    // Returns before Reset, so an offer already shown here stays as it is.
    if (uiCount == 1) {
        return;
    }
    // Comes before the map lookup, so an unknown map cannot leave the previous offer's buttons on
    // show.
    Reset();
    const DataRow kMap = FindIndunMap(pcMap);
    if (!kMap) {
        return;
    }
    if (m_pkDungeonText) {
        m_pkDungeonText->SetText(IndunDungeonLine(kMap).c_str());
    }
    // The room holds three levels: more are not shown.
    const std::size_t uiShown = puiLevels ? std::min(uiCount, kIndunLevelCount) : 0;
    // With no levels or a null list the loop does not run: the dungeon line is set but the level
    // buttons stay hidden.
    for (std::size_t i = 0; i < uiShown; ++i) {
        IndunLevelButton& kRow = m_akButtons[i];
        if (!kRow.m_pkButton) {
            continue;
        }
        // Measured from the layout height, not the current one. A button 30 high with a layout
        // place of 100 moves to 115.
        if (uiCount == 2) {
            kRow.m_pkButton->SetPos(kRow.m_pkButton->GetX(), kRow.m_iLayoutY + kRow.m_pkButton->GetHeight() / 2);
        }
        kRow.m_pkButton->Show(true);
        if (kRow.m_pkCaption) {
            kRow.m_pkCaption->SetText(GetIndunLevelName(puiLevels[i]));
        }
        kRow.m_pkButton->SetCommandData(static_cast<std::intptr_t>(puiLevels[i]));
    }
    // Set only once the offer is on show; on the unknown map path the id stays at the -1 from
    // Reset.
    m_iDungeonId = static_cast<std::int16_t>(usDungeon);
}

void IndunLevelSelectWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_LEVEL) {
        // Without a game screen as owner nothing is sent, but the window still closes.
        if (GameFrameWork* pkGame = IndunLevelGame(*this)) {
            pkGame->SendIndunLevelReq(static_cast<std::uint16_t>(m_iDungeonId), static_cast<std::uint32_t>(data));
        }
        PostEvent(this, EVENT_CLOSE, 0, 0);
    } else if (iId == CMD_QUIT) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}
