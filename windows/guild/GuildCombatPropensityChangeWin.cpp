/*
 * Shows a title, three lines and two radio buttons, and reports the picked number to the opener.
 * Open builds the window, fills in the title and hands it to the window manager; the caller then
 * supplies the lines through SetTexts and the receiver through SetCallback. Button presses arrive
 * in OnCommand as the ids given out in Create: a radio button goes to Choose, which records the
 * number in m_iChoice, and the confirm button goes to Confirm, which reads it. Title, line and
 * radio button pointers may be null and are tested before use.
 */
#include "windows/guild/GuildCombatPropensityChangeWin.h"

#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/guild/GuildDialogLayout.h"

namespace {

const NiColorA kPropensityLineColour(1.0f, 1.0f, 1.0f, 1.0f);
// Entry i of both tables belongs to m_pText[i], so Create needs an entry in each for every element
// of that array.
constexpr const char* kPropensityLineNodes[3] = {"Text01", "Text02", "Text03"};
constexpr const char* kPropensityFirstLines[3] = {"test", "test2", "test3"};

} // namespace

GuildCombatPropensityChangeWin::~GuildCombatPropensityChangeWin() = default;

GuildCombatPropensityChangeWin* GuildCombatPropensityChangeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildCombatPropensityChangeWin>(pkOwner);
}

bool GuildCombatPropensityChangeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\GuildChangeAttribute.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildCombatPropensityChangeWin")) {
        return false;
    }
    UIUtil kBuilder;
    GuildDialogBuilder(kBuilder, spLayout, this);
    const GuildDialogButtons kButtons =
        BuildGuildDialogControls(kBuilder, CMD_CONFIRM, CMD_CANCEL, CMD_HELP, kOkCaption, kCancelCaption);
    m_pCloseBut = kButtons.m_pkClose;
    m_pOkBut = kButtons.m_pkOk;
    m_pCancelBut = kButtons.m_pkCancel;
    m_pTitle = GuildDialogText(kBuilder, "WinTitle", "");
    m_pChoice1But = kBuilder.CreateColumnButByPrefix(CMD_CHOICE1, "RadioBox01", nullptr, kGuildDialogUpToOver);
    m_pChoice2But = kBuilder.CreateColumnButByPrefix(CMD_CHOICE2, "RadioBox02", nullptr, kGuildDialogUpToOver);
    for (std::size_t i = 0; i < m_pText.size(); ++i) {
        m_pText[i] = kBuilder.CreateSprWithAbbrevText(kPropensityLineNodes[i], kPropensityFirstLines[i], 0, kPropensityLineColour,
                                                      kGuildDialogCentred, nullptr, false);
    }
    CentreGuildDialog(this);
    return true;
}

GuildCombatPropensityChangeWin* GuildCombatPropensityChangeWin::Open(const char* pcTitle) {
    GuildCombatPropensityChangeWin* pkWin = New(nullptr);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkWin || !pkManager) {
        return nullptr;
    }
    if (pkWin->m_pTitle) {
        pkWin->m_pTitle->SetText(pcTitle ? pcTitle : "");
    }
    pkManager->Open(pkWin);
    return pkWin;
}

void GuildCombatPropensityChangeWin::SetTexts(const char* pcFirst, const char* pcSecond,
                                              const char* pcThird) {
    const char* apcLines[3] = {pcFirst, pcSecond, pcThird};
    for (std::size_t i = 0; i < m_pText.size(); ++i) {
        if (m_pText[i]) {
            // A null argument clears its line instead of leaving the former text there.
            m_pText[i]->SetText(apcLines[i] ? apcLines[i] : "");
        }
    }
}

const char* GuildCombatPropensityChangeWin::GetTitle() const {
    return m_pTitle ? m_pTitle->GetText() : nullptr;
}

const char* GuildCombatPropensityChangeWin::GetText(std::size_t uiLine) const {
    // The range test stands first, so an index such as 3 yields null without touching the array.
    return uiLine < m_pText.size() && m_pText[uiLine] ? m_pText[uiLine]->GetText() : nullptr;
}

void GuildCombatPropensityChangeWin::Choose(std::int32_t iChoice) {
    m_iChoice = iChoice;
    // Both buttons are set on each call, which keeps them exclusive: a choice of 2 clears button 1
    // and marks button 2.
    for (const auto& [pkBut, iOwn] : {std::pair{m_pChoice1But, 1}, std::pair{m_pChoice2But, 2}}) {
        if (pkBut) {
            pkBut->SetSelected(iOwn == iChoice);
            pkBut->SetState(iOwn == iChoice ? ColumnBut::STATE_SELECTED : 0);
        }
    }
}

void GuildCombatPropensityChangeWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CONFIRM:
        Confirm();
        break;
    // The corner close button sends this id too, so both ways out skip the callback.
    case CMD_CANCEL:
        PostEvent(this, EVENT_DESTROY, 0, 0);
        break;
    case CMD_CHOICE1:
        Choose(1);
        break;
    case CMD_CHOICE2:
        Choose(2);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildChangeAttribute");
        }
        break;
    default:
        break;
    }
}

void GuildCombatPropensityChangeWin::Confirm() {
    // A choice of 0 means that no radio button was pressed, and an empty callback must not be
    // called; in both cases the dialog just goes. The callback runs before the destroy event is
    // posted.
    if (m_fnOnChoice && m_iChoice != 0) {
        m_fnOnChoice(m_iChoice);
    }
    PostEvent(this, EVENT_DESTROY, 0, 0);
}
