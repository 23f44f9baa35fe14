/*
 * Builds a small window with two choices and hands the player over to the menu that was picked.
 * Create loads the layout, checks the nodes it depends on, and fills the frame with panels, texts
 * and buttons. A click reaches OnCommand, which asks the matching task for its menu window and
 * passes it to HandOverGuildWin. That function closes the old window and opens the new one in its
 * place, so the player sees one window change into another.
 */
#include "windows/guild/GuildSelectWin.h"

#include "data/TextData.h"
#include "game/GameWindowSet.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyMenuWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTask.h"

namespace {

constexpr int kGuildSelectCentred = 5;
constexpr std::int32_t kGuildSelectUpToOver = 3;

} // namespace

// pkFrom's position is read after it has been closed, so closing must leave the window object
// alive and where it was. With a null pkTo the close is the whole effect.
void HandOverGuildWin(RkWin* pkFrom, RkWin* pkTo) {
    CloseGameWin(pkFrom);
    if (!pkTo || IsGuildWinShown(pkTo)) {
        return;
    }
    if (pkFrom) {
        pkTo->SetPos(pkFrom->GetX(), pkFrom->GetY());
    }
    OpenGameWin(pkTo);
}

GuildSelectWin* GuildSelectWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildSelectWin>(pkOwner);
}

bool GuildSelectWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The checks run before children are made; a layout without the title or frame node gives no
    // window.
    if (!LoadLayout("Game\\GuildSelect.nif", spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GuildSelectWin")) {
        return false;
    }
    // The owner hears what the window posts once, as its parent target (a frame owner
    // would hear it a second time).
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcPanel : {"Theme", "Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(kTitleText), kGuildTitleFont, 1);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    // The help button is optional: a layout without its node still builds.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    kBuilder.CreateButByPrefix(CMD_GUILD, "Btn01", nullptr, kGuildSelectUpToOver);
    MakeGuildText(kBuilder, "Text01", TextData::GetText(kTitleText), kGuildChoiceFont, kGuildSelectCentred);
    kBuilder.CreateButByPrefix(CMD_ACADEMY, "Btn02", nullptr, kGuildSelectUpToOver);
    MakeGuildText(kBuilder, "Text02", TextData::GetText(kAcademyText), kGuildChoiceFont, kGuildSelectCentred);
    CentreGuildMenu(*this);
    return true;
}

void GuildSelectWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_GUILD: {
        const GuildTask* pkGuild = GuildTask::GetInstance();
        // If the task is gone or holds no menu, null is passed and this window just closes.
        HandOverGuildWin(this, pkGuild ? pkGuild->GetNpcMenuWin() : nullptr);
        break;
    }
    case CMD_ACADEMY: {
        const GuildAcademyTask* pkAcademy = GuildAcademyTask::GetInstance();
        HandOverGuildWin(this, pkAcademy ? pkAcademy->GetMenuWin() : nullptr);
        break;
    }
    default:
        break;
    }
}
