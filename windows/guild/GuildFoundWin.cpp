/*
 * Collects a guild name, a password and one of two options, and dispatches them as a founding
 * request. Create checks the layout, builds the controls and picks the first option; OnOpen
 * empties the fields and puts the focus on the name. The edit fields report Enter and Tab to
 * OnEditNotify, which walks the focus between them and tracks it in m_iFocusField, while the
 * buttons arrive in OnCommand. Both ways lead to Submit, which checks the texts, packs them
 * through MakeBody into m_kBody and passes that on, leaving the dialog open.
 */
#include "windows/guild/GuildFoundWin.h"

#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFoundCentred = 5;
constexpr int kFoundLeft = 1;
constexpr std::int32_t kFoundUpToOver = 3;
constexpr std::int32_t kFoundFieldInset = 2;
constexpr std::int32_t kFoundSubmitKeys = RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB;
constexpr std::int32_t kFoundNotifyEnter = RkEditWin::KEY_ENTER;
constexpr std::int32_t kFoundNotifyTab = RkEditWin::KEY_TAB;
constexpr std::int32_t kFoundBoxStyle = 1;
constexpr std::int32_t kFoundEditFont = 0;

// The texts over their nodes; the dialog needs all of them.
constexpr std::pair<const char*, std::uint32_t> kFoundTexts[] = {
    {"Text01", 0x381C213C}, {"Text03", 0x2A3A5E67}, {"Text05", 0x829378A1},
    {"Text09", 0x7B8DCCF0}, {"Text06", 0x8A747095}, {"Text08", GuildFoundWin::kNoteText},
};

// An option button of the frames "<normal>" and "<pressed>".
ColumnBut* FoundOptionButton(UIUtil& kBuilder, NiNode* pkLayout, const char* pcNormal, const char* pcPressed,
                             std::int32_t iCommand) {
    std::int32_t x = 0, y = 0, ox = 0, oy = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNormal, x, y);
    if (!spData) {
        return nullptr;
    }
    spData->AddFrame(pkLayout, pcPressed);
    // This button is not made through the builder, so the builder's origin has to be taken off the
    // layout position by hand.
    kBuilder.GetOrigin(ox, oy);
    return ColumnBut::New(x - ox, y - oy, spData, kBuilder.GetParent(), iCommand, 0);
}

// An edit field inside the node's picture, of the node's size less the inset.
EditWin* FoundField(UIUtil& kBuilder, NiNode* pkLayout, const char* pcNode, std::uint32_t uiStyle,
                    std::int32_t iMaxLength) {
    std::int32_t x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    if (RkWinSpr* pkBack = kBuilder.CreateSpr(pcNode, nullptr)) {
        pkBack->Enable(false);
    }
    kBuilder.GetOrigin(ox, oy);
    // The inset comes off on both sides: a node 100 wide gives a field of 96. The lower limit of 1
    // keeps a very small node, say 3 wide, from giving a negative size.
    return EditWin::New(x - ox + kFoundFieldInset, y - oy + kFoundFieldInset,
                        std::max(1, w - 2 * kFoundFieldInset), std::max(1, h - 2 * kFoundFieldInset),
                        kBuilder.GetParent(), uiStyle, iMaxLength, kFoundSubmitKeys, false, kFoundEditFont, true);
}

RkWinBut* FoundButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNormal, const char* pcPressed,
                      const char* pcOver, std::uint32_t uiCaption) {
    RkWinBut* pkBut = kBuilder.CreateBut(iCommand, pcNormal, pcPressed, pcOver, nullptr, nullptr);
    if (pkBut) {
        MakeGuildCaption(kBuilder, pkBut, TextData::GetText(uiCaption), kGuildCaptionFont, kFoundCentred);
    }
    return pkBut;
}

} // namespace

GuildFoundWin::~GuildFoundWin() = default;

GuildFoundWin* GuildFoundWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildFoundWin>(pkOwner);
}

bool GuildFoundWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout("Game\\GuildCreate.nif", spLayout) || !spLayout->GetObjectByName("WinTitle")) {
        return false;
    }
    // The text nodes are all checked before the frame is created, so a layout that lacks one is
    // refused before any control exists.
    for (const auto& [pcNode, uiText] : kFoundTexts) {
        if (!spLayout->GetObjectByName(pcNode)) {
            return false;
        }
    }
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GuildCreateWin")) {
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
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(kTitleText), kGuildCaptionFont, kFoundLeft);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    FoundButton(kBuilder, CMD_SUBMIT, "AddFrndNor", "AddFrndClick", "AddFrndOver", kOkText);
    FoundButton(kBuilder, CMD_CANCEL, "AddFrndNor01", "AddFrndClick01", "AddFrndOver01", kCancelText);
    m_pChoice1But = FoundOptionButton(kBuilder, spLayout, "MyNmChNor", "MyNmChClick", CMD_FIRST_OPTION);
    m_pChoice2But = FoundOptionButton(kBuilder, spLayout, "MyNmChNor01", "MyNmChClick01", CMD_SECOND_OPTION);
    for (const auto& [pcNode, uiText] : kFoundTexts) {
        MakeGuildText(kBuilder, pcNode, TextData::GetText(uiText), kGuildTextFont, kFoundLeft);
    }
    m_pNameEdit = FoundField(kBuilder, spLayout, "Text02", EditWin::STYLE_PLAIN, kMaxNameLength);
    m_pPasswordEdit = FoundField(kBuilder, spLayout, "Text07", EditWin::STYLE_PASSWORD, kMaxPasswordLength);
    // This has to follow the creation of both option buttons, as it sets their look along with the
    // stored flag.
    ChooseOption(true);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void GuildFoundWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Clearing here rather than in Create covers each opening, so no earlier name or password
    // stays in the fields. The chosen option is left as it was.
    for (EditWin* pkField : {m_pNameEdit, m_pPasswordEdit}) {
        if (pkField) {
            pkField->SetText("");
        }
    }
    FocusField(0);
}

void GuildFoundWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Escape posts a close event, while the cancel button goes to the window manager directly.
    if (TakeEscapePress()) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}

void GuildFoundWin::FocusField(std::int32_t iField) {
    // Field 0 is the name and any other value the password. The other field gives up the focus
    // before the new one takes it, and either may be null.
    EditWin* pkFrom = iField == 0 ? m_pPasswordEdit : m_pNameEdit;
    EditWin* pkTo = iField == 0 ? m_pNameEdit : m_pPasswordEdit;
    if (pkFrom) {
        pkFrom->DropFocus(true);
    }
    if (pkTo) {
        pkTo->TakeFocus();
    }
    m_iFocusField = iField;
}

void GuildFoundWin::OnEditNotify(std::int32_t a, std::intptr_t) {
    if (m_iFocusField == 0) {
        if (a == kFoundNotifyEnter || a == kFoundNotifyTab) {
            FocusField(1);
        }
        // Without this return the same key would also be taken for the password field: Tab would
        // jump back and Enter would submit at once.
        return;
    }
    if (a == kFoundNotifyTab) {
        FocusField(0);
    } else if (a == kFoundNotifyEnter) {
        Submit();
        // The dialog stays open until the answer, and the field that submitted keeps the
        // focus: with no box focused, the same Enter would also open the chat line.
        FocusField(1);
    }
}

void GuildFoundWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SUBMIT:
        Submit();
        break;
    case CMD_CANCEL:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_FIRST_OPTION:
    case CMD_SECOND_OPTION:
        ChooseOption(iId == CMD_FIRST_OPTION);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildCreate");
        }
        break;
    default:
        break;
    }
}

void GuildFoundWin::ChooseOption(bool bFirst) {
    m_bFirstOption = bFirst;
    // Both buttons are set on each call, so they never look selected together.
    for (const auto& [pkBut, bOwn] : {std::pair{m_pChoice1But, true}, std::pair{m_pChoice2But, false}}) {
        if (pkBut) {
            pkBut->SetSelected(bOwn == bFirst);
            pkBut->SetState(bOwn == bFirst ? ColumnBut::STATE_SELECTED : 0);
        }
    }
}

GuildFoundWin::Body GuildFoundWin::MakeBody(const char* pcName, const char* pcPassword, bool bFirstOption) {
    // Null texts count as empty, and the braces zero the body, so bytes that no copy reaches are
    // zero.
    Body kBody{};
    const char* pcSafeName = pcName ? pcName : "";
    const char* pcSafePassword = pcPassword ? pcPassword : "";
    // Each text keeps a zero after it inside its field.
    std::memcpy(kBody.data(), pcSafeName, strnlen(pcSafeName, kNameSize));
    // The copy stops one byte short of the field, so the last password byte stays zero even for a
    // longer text.
    std::memcpy(kBody.data() + kPasswordAt, pcSafePassword, strnlen(pcSafePassword, kPasswordSize - 1));
    kBody[kOptionAt] = bFirstOption ? 1 : 0;
    return kBody;
}

bool GuildFoundWin::Submit() {
    const char* pcName = m_pNameEdit ? m_pNameEdit->GetText() : nullptr;
    // The null test comes first, so the two checks after it get a real string. A refused name
    // brings up a message box.
    if (!pcName || IsBadName(pcName) || IsEmptyOrBlankEdged(pcName)) {
        ShowMsgBox(kFoundBoxStyle, TextData::GetText(kBadNameText));
        return false;
    }
    const char* pcPassword = m_pPasswordEdit ? m_pPasswordEdit->GetText() : nullptr;
    // A null password counts as length 0 and is refused together with the empty one. The length is
    // in bytes, and a refusal here gives no message, only the false result.
    const std::size_t uiPasswordLength = pcPassword ? std::strlen(pcPassword) : 0;
    if (uiPasswordLength < 1 || uiPasswordLength > static_cast<std::size_t>(kMaxPasswordLength)) {
        return false;
    }
    m_kBody = MakeBody(pcName, pcPassword, m_bFirstOption);
    // The request is given the address of m_kBody, a member, so the bytes outlive this call;
    // kRequest itself is a local and is gone once Submit returns.
    GuildTask::GuildRequest kRequest{GuildTask::kDepartment, GuildTask::kFoundRequest, m_kBody.data(),
                                     static_cast<std::uint32_t>(m_kBody.size())};
    Dispatch(GuildTask::kMsgSendRequest, &kRequest, this);
    // True means that the request was dispatched, not that the guild exists.
    return true;
}
