/*
 * Builds the window in which a guild notice is written and passes the confirmed text to
 * GuildNotifyTask, which sends it. Create takes the controls and the place of the text field from
 * the layout; OnOpen and OnClose move the keyboard focus into and out of that field. OnCommand
 * handles the buttons, and both confirming and cancelling end in Close, which closes the window
 * through the manager without destroying it. The same window can therefore be opened again.
 */
#include "windows/guild/GuildNoticeEditorWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "windows/guild/GuildDialogLayout.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildRequestTasks.h"

namespace {

constexpr std::uint32_t kEditorTitle = 0x3D25058E;
constexpr std::uint32_t kEditorOk = 0x4F5F499F;
constexpr std::uint32_t kEditorCancel = 0x88A297E1;
constexpr int kEditorTitleAlign = 1;
constexpr std::int32_t kEditorFont = 0;

} // namespace

GuildNoticeEditorWin::GuildNoticeEditorWin() = default;
GuildNoticeEditorWin::~GuildNoticeEditorWin() = default;

GuildNoticeEditorWin* GuildNoticeEditorWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildNoticeEditorWin>(pkOwner);
}

bool GuildNoticeEditorWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    // The title node is required as well as the frame. It is tested here, before any control is
    // made, so that a layout without it fails as a whole.
    if (!LoadLayout("Game\\GuildEditor.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildNoticeEditorWin") ||
        !spLayout->GetObjectByName("WinTitle")) {
        return false;
    }
    UIUtil kBuilder;
    GuildDialogBuilder(kBuilder, spLayout, this);
    for (const char* pcSprite : {"Theme", "Panel01", "Panel02"}) {
        if (RkWinSpr* pkSprite = kBuilder.CreateSpr(pcSprite, nullptr)) {
            pkSprite->Enable(false);
        }
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    // The help button is optional: a layout without its node still gives a working editor.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(kEditorTitle), kGuildCaptionFont, kEditorTitleAlign);
    MakeGuildButton(kBuilder, CMD_CONFIRM, "AddFrnd", TextData::GetText(kEditorOk));
    RkWinBut* pkCancel =
        kBuilder.CreateBut(CMD_CANCEL, "AddFrndNor01", "AddFrndClick01", "AddFrndOver01", nullptr, nullptr);
    if (pkCancel) {
        MakeGuildCaption(kBuilder, pkCancel, TextData::GetText(kEditorCancel), kGuildCaptionFont, kGuildDialogCentred);
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    // Layout rectangles share one origin, but the field is placed relative to this window, so the
    // frame's corner is subtracted. A frame at (200, 100) and a text area at (220, 150) put the
    // field at (20, 50). Without "Text01" there is no field, and the other methods test for that.
    GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh);
    if (GetLayoutNodeRect(spLayout, "Text01", tx, ty, tw, th)) {
        // Enter starts a new line: the field submits on no key.
        m_pNoticeEdit = EditWin::New(tx - fx, ty - fy, tw, th, this, EditWin::STYLE_MULTILINE, kMaxNoticeLength, 0,
                                     false, kEditorFont, true);
    }
    CentreGuildDialog(this);
    return true;
}

void GuildNoticeEditorWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_pNoticeEdit) {
        m_pNoticeEdit->TakeFocus();
    }
}

// Confirming and cancelling both arrive here through the manager, so the field gives up the focus
// in one place.
void GuildNoticeEditorWin::OnClose() {
    RkWinFrame::OnClose();
    if (m_pNoticeEdit) {
        m_pNoticeEdit->DropFocus(true);
    }
}

void GuildNoticeEditorWin::Close() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void GuildNoticeEditorWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CONFIRM: {
        const char* pcText = m_pNoticeEdit ? m_pNoticeEdit->GetText() : nullptr;
        // An empty notice sends nothing, yet the editor still closes. The field's limit of 400
        // lies below the cap in GuildNotifyTask::OnStart, so text from here is not cut there.
        if (pcText && *pcText) {
            ISingletonTask<GuildNotifyTask>::GetInstance()->SetText(pcText);
        }
        Close();
        return;
    }
    case CMD_CANCEL:
        Close();
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildEditor");
        }
        return;
    default:
        return;
    }
}
