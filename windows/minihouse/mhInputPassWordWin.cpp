/*
 * Asks for a house's password in a small window built from a layout. OK stores the typed text in
 * the framework and queues the message that sends it, then shares the closing path with Cancel.
 * The input box is optional: if its node is missing, the window still opens and the password reads
 * as empty.
 */
#include "windows/minihouse/mhInputPassWordWin.h"

#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

const NiColorA kPromptWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kPromptTitle(1.0f, 1.0f, 0.0f, 1.0f);

const char* PromptText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

mhInputPassWordWin::~mhInputPassWordWin() = default;

mhInputPassWordWin* mhInputPassWordWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhInputPassWordWin>(pkOwner);
}

bool mhInputPassWordWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        // A layout that fails to load is reported through the hook, if one is set; a missing
        // "Panel01" below just returns false.
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\InputPassword.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "mhInputPassWordWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    std::int32_t x = 0, y = 0;
    if (GetLayoutNodeRect(spLayout, "TextInput01", x, y, w, h)) {
        // The field's picture one pixel left and two up of its node, the box over the node.
        kBuilder.SetOrigin(fx + 1, fy + 2);
        kBuilder.CreateSpr("TextInput01", nullptr);
        // The origin goes back before anything else is built, or the prompt and the buttons would
        // be shifted along with the picture.
        kBuilder.SetOrigin(fx, fy);
        // The box is inset by two pixels at the sides and one at top and bottom, so a 100 by 20
        // node gives a 96 by 18 box. The lower bound of 1 keeps a tiny node from giving a zero or
        // negative size.
        m_pkPassword = EditWin::New(x - fx + 2, y - fy + 1, std::max(w - 4, 1), std::max(h - 2, 1), this,
                                    EditWin::STYLE_PASSWORD, kPasswordChars, 0, false, 0, true);
        if (m_pkPassword) {
            m_pkPassword->SetImeNative(1);
        }
    }
    if (RkWinText* pkPrompt = kBuilder.CreateTextAtNode("Text01", PromptText(kPromptText), kPromptTitle, 5)) {
        pkPrompt->SetFont(GetFontByIndex(7));
    }
    RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "BtnNor01", "BtnClick01", "BtnOver01", nullptr, nullptr);
    kBuilder.CreateCaption(pkOk, PromptText(kOkText), kPromptWhite, 5);
    RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "BtnNor02", "BtnClick02", "BtnOver02", nullptr, nullptr);
    kBuilder.CreateCaption(pkCancel, PromptText(kCancelText), kPromptWhite, 5);
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.43f);
    return true;
}

void mhInputPassWordWin::ClearPassword() {
    if (m_pkPassword) {
        m_pkPassword->SetText("");
    }
}

std::string mhInputPassWordWin::GetPassword() const {
    const char* pcText = m_pkPassword ? m_pkPassword->GetText() : nullptr;
    return pcText ? pcText : "";
}

void mhInputPassWordWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Without the framework no command has an effect, not even Cancel, because closing goes
    // through it as well.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkGame) {
        return;
    }
    if (iId == CMD_OK) {
        // The password must be in place before the message is queued, since the message itself
        // carries none.
        pkGame->SetMiniHouseVisitPassword(GetPassword());
        pkGame->QueueMessage(kSendMessage, 0, 0);
    } else if (iId != CMD_CANCEL) {
        // Ids other than OK and Cancel leave here, so they can't reach the closing steps below.
        return;
    }
    if (m_pkPassword) {
        m_pkPassword->DropFocus(true);
    }
    pkGame->CloseMHInputPassWordWin();
}
