/*
 * Wraps the shared house form as the entrance window and turns its buttons into framework messages
 * and calls. The form holds what the player enters; OK queues a message without data, so the
 * values have to be read from the form afterwards.
 */
#include "windows/minihouse/mhJoinWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"

namespace {

const MiniHouseFormSpec kJoinFormSpec = {
    mhJoinWin::kLayoutFile, "mhJoinWin", 3, mhJoinWin::kTitleText, true, mhJoinWin::CMD_OK, mhJoinWin::CMD_CANCEL,
    mhJoinWin::CMD_LOCK,    mhJoinWin::CMD_OPTION, mhJoinWin::CMD_CANCEL, mhJoinWin::CMD_HELP,
};

} // namespace

mhJoinWin::~mhJoinWin() = default;

mhJoinWin* mhJoinWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhJoinWin>(pkOwner);
}

bool mhJoinWin::Create(IDirectMessenger* pkOwner) {
    if (!m_kForm.Build(*this, pkOwner, kJoinFormSpec)) {
        return false;
    }
    m_kForm.SetVisitors(kDefaultVisitors);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void mhJoinWin::ResetJoin(const char* pcCount) {
    m_kForm.SetTitle("");
    m_kForm.SetGreeting("");
    m_kForm.SetToggle(MiniHouseForm::kOption, false);
    m_kForm.SetPassword("");
    m_kForm.SetVisitors(pcCount);
}

void mhJoinWin::OnOpen() {
    RkWinFrame::OnOpen();
    const char* pcGreeting = TextData2::GetText(kGreetingText);
    // Runs on each opening, so the default greeting also replaces the empty one left by ResetJoin
    // and whatever was typed before.
    m_kForm.SetGreeting(pcGreeting ? pcGreeting : "");
}

void mhJoinWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    m_kForm.ShowToggles();
}

void mhJoinWin::OnCommand(std::int32_t iId, std::intptr_t) {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    switch (iId) {
    case CMD_OK:
        // Comes before the message so that the lock is settled by the time the framework reads the
        // form.
        m_kForm.ReleaseEmptyLock();
        if (pkGame) {
            pkGame->QueueMessage(kSendMessage, 0, 0);
        }
        return;
    case CMD_CANCEL:
        if (pkGame) {
            pkGame->ResetMHJoinWin();
        }
        return;
    case CMD_LOCK: {
        // This is the state after the click. The password box is emptied in both directions, but
        // only locking queues the message that refills it, so unlocking leaves it blank.
        const bool bPressed = !m_kForm.IsPressed(MiniHouseForm::kLock);
        if (EditWin* pkBox = m_kForm.GetPasswordBox()) {
            pkBox->SetText("");
        }
        m_kForm.SetToggle(MiniHouseForm::kLock, bPressed);
        if (bPressed && pkGame) {
            pkGame->QueueMessage(kPasswordMessage, 0, 0);
        }
        return;
    }
    case CMD_OPTION:
        m_kForm.SetToggle(MiniHouseForm::kOption, !m_kForm.IsPressed(MiniHouseForm::kOption));
        return;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("MiniHomeEntrance");
        }
        return;
    default:
        return;
    }
}
