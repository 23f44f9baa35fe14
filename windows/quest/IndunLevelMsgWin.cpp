/*
 * Asks the player to confirm one dungeon level and sends the request on acceptance. SetChoice
 * fills the two text lines and stores the dungeon and level; OnCommand passes the buttons on to
 * Accept or Cancel, which both end in Forget. A dungeon id of -1 means that no offer is held.
 */
#include "windows/quest/IndunLevelMsgWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/IndunLevelParts.h"

#include <string>

namespace {

constexpr int kIndunMsgTextAlign = 5;

} // namespace

IndunLevelMsgWin* IndunLevelMsgWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<IndunLevelMsgWin>(pkOwner);
}

bool IndunLevelMsgWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    if (!OpenIndunLevelFrame(*this, kLayoutFile, "IndunLevelMsgWin", pkOwner, kBuilder)) {
        return false;
    }
    m_pkDungeonText =
        kBuilder.CreateTextAtNode("TextBox01", "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), kIndunMsgTextAlign);
    m_pkLevelText = kBuilder.CreateTextAtNode("TextBox02", "", NiColorA(1.0f, 1.0f, 0.0f, 1.0f), kIndunMsgTextAlign);
    // The buttons are made inside the condition, so the first text or button that fails stops the
    // build.
    if (!m_pkDungeonText || !m_pkLevelText ||
        !MakeIndunLevelButton(kBuilder, "Btn01", CMD_ACCEPT, TextData::GetText(kDialogOkTextId)) ||
        !MakeIndunLevelButton(kBuilder, "Btn02", CMD_CANCEL, TextData::GetText(kDialogCancelTextId))) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.2f);
    return true;
}

void IndunLevelMsgWin::SetChoice(std::uint16_t usDungeon, const char* pcMap, std::uint32_t uiLevel) {
    // Looked up before anything is written, so the texts and the stored offer stay in step when
    // the map is unknown.
    const DataRow kMap = FindIndunMap(pcMap);
    if (!kMap) {
        return;
    }
    if (m_pkDungeonText) {
        m_pkDungeonText->SetText(IndunDungeonLine(kMap).c_str());
    }
    if (m_pkLevelText) {
        const std::string kLine = "(" + IndunMapDisplayName(kMap) + " " + GetIndunLevelName(uiLevel) + ")";
        m_pkLevelText->SetText(kLine.c_str());
    }
    // The id is kept signed to leave room for the -1 mark; Accept casts it back, so 40000 is held
    // as -25536 and goes out as 40000 again.
    m_iDungeonId = static_cast<std::int16_t>(usDungeon);
    m_iLevel = static_cast<std::int32_t>(uiLevel);
}

void IndunLevelMsgWin::Forget() {
    for (RkWinText* pkText : {m_pkDungeonText, m_pkLevelText}) {
        if (pkText) {
            pkText->SetText("");
        }
    }
    m_iDungeonId = -1;
    m_iLevel = 0;
    // The close is posted to the window as an event, after the offer has been cleared.
    PostEvent(this, EVENT_CLOSE, 0, 0);
}

void IndunLevelMsgWin::Accept() {
    // Opened on an offer of a map the table does not know, the window holds no offer:
    // there is nothing to accept.
    GameFrameWork* pkGame = m_iDungeonId != -1 ? IndunLevelGame(*this) : nullptr;
    if (pkGame) {
        pkGame->SendIndunLevelReq(static_cast<std::uint16_t>(m_iDungeonId), static_cast<std::uint32_t>(m_iLevel));
    }
    // Must follow the send, since Forget wipes the id and level the request is built from. It runs
    // even when nothing was sent, so the window closes either way.
    Forget();
}

void IndunLevelMsgWin::Cancel() {
    Forget();
}

void IndunLevelMsgWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    if (iId == CMD_ACCEPT) {
        Accept();
    } else if (iId == CMD_CANCEL) {
        Cancel();
    }
}
