/*
 * Builds the chat block window from its layout, draws the framework's block list as one sorted
 * column and turns the buttons into requests. The rows are a copy for display: Refresh throws them
 * away and builds them again from the list in SocialLists, while removing and clearing only send a
 * request. Clearing takes two steps that share m_bClearPending: ConfirmClear asks the question and
 * sets the flag, and OnMessage sends the request if the answer is yes. The list and the slide bar
 * may each be absent after Create, so the handlers have to cope with null.
 */
#include "windows/social/ChatBlockListWin.h"

#include "data/ChatBlockList.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kBlockConfirmStyle = 2;
constexpr std::uint32_t kBlockHelpTexture = 4;
constexpr std::uint32_t kBlockAnswerMessage = 27;
constexpr std::uint8_t kBlockNotedMark = 1;
const NiColorA kBlockTitleColour(1.0f, 1.0f, 1.0f, 1.0f);

// The texture the layout puts on "Frame"; null when it has none.
NiSourceTexture* BlockFrameTexture(NiNode* pkLayout) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spFrame = CreateSprDataFromLayout(pkLayout, "Frame", x, y);
    return spFrame ? spFrame->GetTexture() : nullptr;
}

} // namespace

ChatBlockListWin* ChatBlockListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ChatBlockListWin>(pkOwner);
}

bool ChatBlockListWin::Create(IDirectMessenger* pkOwner) {
    // The layout is loaded here only to get at the frame's texture, because BeginSocialFrame takes
    // that texture as an argument and loads the scene to build from into spLayout.
    NiNodePtr spPeek;
    if (!LoadLayout(kLayoutFile, spPeek)) {
        return false;
    }
    NiPointer<NiSourceTexture> spTheme = BlockFrameTexture(spPeek);
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!spTheme || !BeginSocialFrame(*this, kLayoutFile, "Frame", "BlockListWin", pkOwner, kBuilder, spLayout, spTheme)) {
        return false;
    }
    RkWinText* pkTitle = MakeSocialText(kBuilder, "WinTitle", SocialText(kTitleText2, 2), kBlockTitleColour, 1);
    if (!pkTitle) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, spTheme);
    // The help button is optional: a layout without this node still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kBlockHelpTexture));
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", spTheme)) {
        pkPanel->Enable(false);
    }
    // Both row commands are CMD_ROW, which OnCommand leaves to its default case; the selection is
    // read from the list itself when it is needed.
    m_pListWin = MakeSocialList(kBuilder, spTheme, "TextBox", {"ColumnBarNor", "ColumnBarOver"}, {"Column01"},
                                CMD_ROW, CMD_ROW);
    m_pSlideBar = MakeSocialSlideBar(kBuilder, "SlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    MakeSocialButton(kBuilder, nullptr, CMD_REMOVE, "Btn01", SocialText(kRemoveText2, 2));
    MakeSocialButton(kBuilder, nullptr, CMD_CLEAR, "Btn02", SocialText(kClearText2, 2));
    if (m_pSlideBar && m_pListWin) {
        m_pSlideBar->SetRange(m_pListWin->GetScrollRange());
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

void ChatBlockListWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    SocialList{m_pListWin, m_pSlideBar}.ScrollByWheel();
}

void ChatBlockListWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_REMOVE:
        RemoveSelected();
        break;
    case CMD_CLEAR:
        ConfirmClear();
        break;
    case CMD_SCROLL:
        SocialList{m_pListWin, m_pSlideBar}.FollowBar();
        break;
    case CMD_CLOSE:
        // The framework closes the window when there is one; the window manager is only the
        // fallback.
        if (GameFrameWork* pkGame = SocialGame(this)) {
            pkGame->CloseChatBlockListWin();
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("ChatBlockList");
        }
        break;
    default:
        break;
    }
}

void ChatBlockListWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (!m_pListWin) {
        return;
    }
    // An answer counts only while the clear question is pending, so the same message at another
    // time sends nothing. Result 0 sends the request, 0 and 1 both end the question, and another
    // value leaves it pending.
    if (uiId == kBlockAnswerMessage && pvData && m_bClearPending) {
        const int iResult = *static_cast<const int*>(pvData);
        if (iResult == 0) {
            if (GameFrameWork* pkGame = SocialGame(this)) {
                pkGame->SendChatBlockClearReq();
            }
            Refresh();
        }
        if (iResult == 0 || iResult == 1) {
            m_bClearPending = false;
        }
    }
    m_iSelectedRow = m_pListWin->GetSelectedRow();
}

// The old rows go before the game is looked up, so without a game the window ends up empty rather
// than stale. Finish then runs in either case, after the last row is in.
void ChatBlockListWin::Refresh(bool bFromTop) {
    if (!m_pListWin) {
        return;
    }
    m_pListWin->RemoveAllRows();
    const GameFrameWork* pkGame = SocialGame(this);
    if (pkGame) {
        const ChatBlockList& kBlocks = pkGame->GetSocialLists().m_kChatBlocks;
        // The two vectors run in parallel, one element per entry, so that a single sorted index
        // finds both the text and its mark.
        std::vector<std::string> kTexts;
        std::vector<bool> kNoted;
        for (int i = 0; i < kBlocks.GetCount(); ++i) {
            const ChatBlockEntry& kEntry = kBlocks.GetEntry(i);
            std::string kText(CharNameText(kEntry.m_aucName));
            const bool bNoted = kEntry.m_aucFlags[1] == kBlockNotedMark;
            if (bNoted) {
                kText += " ";
                kText += SocialText(kMarkNoteText2, 2);
            }
            kTexts.push_back(std::move(kText));
            kNoted.push_back(bNoted);
        }
        // Sorting yields indices and leaves the vectors alone: if it gives 1, 0 for two entries,
        // row 0 takes kTexts[1] and kNoted[1]. Sorting the texts themselves would part them from
        // their marks.
        for (std::size_t uiIndex : SortedSocialRows(kTexts, false)) {
            const std::int32_t iRow = m_pListWin->AddRow("");
            m_pListWin->SetCellText(iRow, 0, kTexts[uiIndex].c_str());
            m_pListWin->SetCellValue(iRow, 0, 1);
            if (kNoted[uiIndex]) {
                m_pListWin->SetCellColor(iRow, 0, 128, 128, 128);
            }
        }
    }
    const SocialList kList{m_pListWin, m_pSlideBar};
    kList.Finish();
    if (bFromTop) {
        kList.ToTop();
    }
}

void ChatBlockListWin::RemoveSelected() {
    if (!m_pListWin) {
        return;
    }
    // The name is taken from the row's text, which for a marked entry also holds a space and the
    // note; NameOfBlockRow has to strip these before the name is sent. The row itself stays until
    // the next Refresh.
    const char* pcText = m_pListWin->GetCellText(m_pListWin->GetSelectedRow(), 0);
    GameFrameWork* pkGame = SocialGame(this);
    if (!pcText || !pkGame) {
        return;
    }
    pkGame->SendChatBlockDeleteReq(NameOfBlockRow(pcText));
}

void ChatBlockListWin::ConfirmClear() {
    const GameFrameWork* pkGame = SocialGame(this);
    // An empty list has nothing to clear, so no question is asked.
    if (!pkGame || pkGame->GetSocialLists().m_kChatBlocks.GetCount() == 0) {
        return;
    }
    if (MsgBox* pkBox = ShowMsgBoxModal(kBlockConfirmStyle, "%s", {SocialText(kClearQuestionText2, 2)})) {
        // The box must report to this window, or OnMessage would not get the answer. The flag is
        // set only once a box exists; otherwise it would wait for an answer that cannot come.
        pkBox->SetParentTarget(this);
        m_bClearPending = true;
    }
}
