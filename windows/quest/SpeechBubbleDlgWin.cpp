/*
 * Shows NPC and quest dialogue in a bubble and turns button clicks into answers for the windows
 * above it. A page is shown by clearing the old menu and reward, adding the new buttons, handing
 * the body a rectangle to reserve for them, laying out the text and then calling SizeAndPlace. The
 * order matters because the buttons decide the rectangle and the finished body decides the
 * bubble's size. A click comes through OnCommand or ProcessInput to Answer, which joins the action
 * text with the stored quest id, value and chosen reward.
 */
#include "windows/quest/SpeechBubbleDlgWin.h"

#include "app/NetMgr.h"
#include "data/ActorTables.h"
#include "data/AccountCharData.h"
#include "data/CQuest.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/QuestScriptReader.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "ui/FontSlots.h"
#include "ui/RkSprData.h"
#include "ui/RkWinMgr.h"
#include "windows/quest/DialogButtonData.h"
#include "windows/quest/DlgQuestListWin.h"
#include "windows/quest/FlexDlgBtn.h"
#include "windows/quest/RewardWin.h"
#include "windows/quest/TextBtn.h"

#include <algorithm>
#include <cstring>

namespace {

// Caps the text ReadGreeting collects; buttons met later in the same block are still added once
// the cap is reached.
constexpr std::size_t kBubbleGreetingBytes = 1023;
constexpr std::size_t kBubbleExpandBytes = 1024;
constexpr std::int32_t kBubbleMoreQuestsWidth = 140;
constexpr std::int32_t kBubbleMoreQuestsRaise = 2;
// A dialogue row is read as a name at 0 and a face at 32, each 32 long, with the greeting from 64
// on, so these three constants have to change together.
constexpr std::size_t kBubbleNameField = 32;
constexpr std::size_t kBubbleFaceAt = 32;
constexpr std::size_t kBubbleGreetingAt = 64;

const char* BubbleText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

std::string BubblePlayerName() {
    const std::string_view kName = AccountCharData::Instance().GetCharName();
    // The name ends at its first zero byte; without one, find returns npos and substr keeps the
    // whole view.
    return std::string(kName.substr(0, kName.find('\0')));
}

FlexDlgBtn* BubbleFlexButton(NiAVObject* pkLayout, const char* pcLeft, const char* pcRight, const char* pcMiddle,
                             NiNode* pkParent) {
    // The layout positions written here are dropped: the button starts at 0,0 and SizeAndPlace
    // moves it later.
    std::int32_t x = 0, y = 0;
    // Each button stretches its own middle piece: sprite data of its own.
    RkSprDataPtr spLeft = CreateSprDataFromLayout(pkLayout, pcLeft, x, y);
    RkSprDataPtr spRight = CreateSprDataFromLayout(pkLayout, pcRight, x, y);
    RkSprDataPtr spMiddle = CreateSprDataFromLayout(pkLayout, pcMiddle, x, y);
    return FlexDlgBtn::New(0, 0, spLeft, spRight, spMiddle, pkParent, SpeechBubbleDlgWin::kCommandId);
}

} // namespace

SpeechBubbleDlgWin* SpeechBubbleDlgWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SpeechBubbleDlgWin>(pkOwner);
}

SpeechBubbleDlgWin::NpcDialogRow SpeechBubbleDlgWin::FindNpcDialogRow(std::uint16_t usNpcId) {
    NpcDialogRow kRow;
    const MobInfo kMob = GetMobInfo(usNpcId);
    const NpcDialogDataTable* pkTable = NpcDialogDataTable::GetInstance();
    if (!kMob || !pkTable) {
        return kRow;
    }
    const std::string_view kName = kMob.GetIdName();
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kData = pkTable->GetRow(i);
        // The first matching row wins. An empty mob name is refused because it would otherwise
        // equal a blank name field.
        if (kData && !kName.empty() && kData.Text(0, kBubbleNameField) == kName) {
            kRow.m_kName = kName;
            kRow.m_kFace = kData.Text(kBubbleFaceAt, kBubbleNameField);
            kRow.m_kGreeting = kData.Text(kBubbleGreetingAt);
            kRow.m_bFound = true;
            break;
        }
    }
    return kRow;
}

bool SpeechBubbleDlgWin::Create(IDirectMessenger* pkOwner) {
    // The bubble reports through its parent window; the owner hears the quest list.
    if (!SpeechBubbleWin::Create(nullptr)) {
        return false;
    }
    NiNodePtr spLayout;
    if (!LoadLayout(AutoSizingDialogWin::kLayoutFile, spLayout)) {
        return false;
    }
    m_pkBody = AutoSizingDialogWin::New(kBodyInset, kBodyInset, kCommandId, GetFontByIndex(kBodyFont), this);
    if (!m_pkBody) {
        return false;
    }
    m_pkMoreQuests = BubbleFlexButton(spLayout, "BtnLeft01", "BtnRight01", "BtnMiddle01", this);
    if (m_pkMoreQuests) {
        m_pkMoreQuests->Show(false);
        m_pkMoreQuests->Enable(false);
    }
    // Failing on a missing menu button lets HideMenu, AddMenuButton and SizeAndPlace use the array
    // without null checks. The more-quests button may be missing, so it is tested before use
    // instead.
    for (FlexDlgBtn*& pkButton : m_apkMenu) {
        pkButton = BubbleFlexButton(spLayout, "BtnLeft", "BtnRight", "BtnMiddle", this);
        if (!pkButton) {
            return false;
        }
        // The button's own address travels as its command data, so OnCommand can get from the
        // click back to the button and read its action.
        pkButton->SetCommandData(reinterpret_cast<std::intptr_t>(pkButton));
        pkButton->Show(false);
    }
    // The menu buttons are built from the same three layout sprites, so the first one's height
    // stands for the whole row.
    m_iButtonHeight = m_apkMenu[0]->GetHeight();
    // The reward panel lives in the bubble, under the text; a missing layout only leaves
    // the quest pages without it.
    m_pkReward = RewardWin::New(nullptr);
    if (m_pkReward) {
        m_pkReward->SetMovable(false);
        AttachChildWin(m_pkReward);
        m_iRewardWidth = m_pkReward->GetWidth();
        m_pkReward->Show(false);
    }
    if (!m_pkQuestList) {
        m_pkQuestList = DlgQuestListWin::New(pkOwner);
    }
    return true;
}

// Turning the flag on does not show the button; it only lets SizeAndPlace position it. Turning it
// off hides the button at once.
void SpeechBubbleDlgWin::SetMoreQuests(bool bOn) {
    m_bMoreQuests = bOn;
    if (!bOn && m_pkMoreQuests) {
        m_pkMoreQuests->Show(false);
    }
}

bool SpeechBubbleDlgWin::AddMenuButton(const char* pcCaption, bool bRelayout, std::int32_t iType,
                                       const char* pcAction) {
    if (m_iMenuCount >= kMenuButtonCount) {
        return false;
    }
    // m_iMenuCount is both the next free slot and the number of buttons in use, so slots fill from
    // the left and SizeAndPlace can walk from 0 to the count.
    FlexDlgBtn* pkButton = m_apkMenu[m_iMenuCount++];
    pkButton->SetCaption(pcCaption, bRelayout);
    pkButton->Show(true);
    SetDialogButtonData(pkButton, iType, pcAction);
    return true;
}

// Has to run before a new page adds buttons, since AddMenuButton continues from the current count.
// It also clears the more-quests flag, which ShowQuestDialog sets again when needed.
void SpeechBubbleDlgWin::HideMenu() {
    for (FlexDlgBtn* pkButton : m_apkMenu) {
        pkButton->Show(false);
    }
    m_iMenuCount = 0;
    SetMoreQuests(false);
}

void SpeechBubbleDlgWin::HideReward() {
    if (m_pkReward) {
        m_pkReward->Show(false);
    }
    m_bRewardSelectable = false;
}

bool SpeechBubbleDlgWin::IsRewardShown() const {
    return m_pkReward && m_pkReward->IsShown();
}

// On entry bRow tells whether kRow already holds the menu row; on return it is true if the panel
// exists. Without a panel both stay as they were.
void SpeechBubbleDlgWin::ShowReward(std::int32_t iQuestId, AutoSizingDialogWin::VirtualRect& kRow, bool& bRow) {
    if (!m_pkReward) {
        return;
    }
    m_pkReward->ShowQuestReward(iQuestId);
    m_bRewardSelectable = RewardWin::HasSelectableReward(iQuestId);
    m_pkReward->SetSelectionEnabled(m_bRewardSelectable);
    m_pkReward->ShowSelectableRewards(m_bRewardSelectable);
    const std::int32_t iWidth = m_bRewardSelectable ? m_iRewardWidth : m_iRewardWidth / 2;
    const std::int32_t iHeight = m_pkReward->GetHeight();
    // The panel stacks with the menu row: widths take the larger, heights add up. With two buttons
    // (283 wide, say 20 high) and a selectable panel of 300 by 80, the result is 300 by 100.
    if (bRow) {
        kRow.m_iWidth = std::max(kRow.m_iWidth, iWidth);
        kRow.m_iHeight += iHeight;
    } else {
        kRow = {iWidth, iHeight, true};
        bRow = true;
    }
    m_pkReward->Show(true);
}

// Reads m_iQuestId, so the page must have stored its quest id before a reply is answered. A page
// without a shown panel passes at once with index -1.
bool SpeechBubbleDlgWin::TakeRewardChoice(std::int32_t& iIndex) {
    iIndex = -1;
    if (!IsRewardShown()) {
        return true;
    }
    if (m_bRewardSelectable) {
        iIndex = m_pkReward->GetSelectedRewardIndex();
        if (iIndex < 0) {
            SendUp(kSystemTextMessage, const_cast<char*>(BubbleText(kChooseRewardText)));
            return false;
        }
    }
    // Free slots must at least equal the number of reward items: two items with one free slot hold
    // the reply back, two free slots let it go.
    if (ItemContainer::Instance().CountFreeBagSlots() < RewardWin::CountRewardItems(m_iQuestId)) {
        SendUp(kSystemTextMessage, const_cast<char*>(BubbleText(kBagFullText)));
        return false;
    }
    return true;
}

void SpeechBubbleDlgWin::AddCloseButton() {
    AddMenuButton(BubbleText(kCloseText), true, 0, "close");
}

bool SpeechBubbleDlgWin::MenuRow(AutoSizingDialogWin::VirtualRect& kRow) const {
    if (m_iMenuCount <= 0) {
        return false;
    }
    // Matches the placing in SizeAndPlace: three buttons start at 1, 142 and 283, each 140 wide,
    // and the row reserves 3 * 141 + 1 = 424.
    kRow = {kMenuStep * m_iMenuCount + 1, m_iButtonHeight, true};
    return true;
}

// Needs the body laid out first, as its size is the starting point. With a body 100 high, buttons
// 20 high and a reward panel of 80, the height is 110 + 30 + 90 = 230: the panel sits at 115 and
// the buttons at 205, leaving 10 on either side of the panel.
void SpeechBubbleDlgWin::SizeAndPlace() {
    const std::int32_t iWidth = m_pkBody->GetWidth() + 2 * kBodyInset;
    std::int32_t iHeight = m_pkBody->GetHeight() + 2 * kBodyInset;
    if (m_iMenuCount > 0) {
        iHeight += m_iButtonHeight + kGap;
    }
    if (IsRewardShown()) {
        iHeight += m_pkReward->GetHeight() + kGap;
        m_pkReward->SetPos(kBodyInset, kBodyInset + m_pkBody->GetHeight() + kGap);
    }
    SetBubbleWidth(iWidth);
    SetBubbleHeight(iHeight);
    const std::int32_t y = GetHeight() - m_iButtonHeight - kBodyInset;
    for (int i = 0; i < m_iMenuCount; ++i) {
        m_apkMenu[i]->SetPos(1 + kMenuStep * i, y);
        m_apkMenu[i]->Layout(kMenuButtonWidth);
    }
    if (m_bMoreQuests && m_pkMoreQuests && m_iMenuCount > 0) {
        // The more-quests button lines up with the last menu button and ends 2 pixels above it, so
        // the menu has to be placed before this.
        m_pkMoreQuests->SetPos(m_apkMenu[m_iMenuCount - 1]->GetX(), y - m_iButtonHeight - kBubbleMoreQuestsRaise);
        m_pkMoreQuests->Layout(kBubbleMoreQuestsWidth);
    }
}

// Adds to the current menu, so the caller runs HideMenu first. Reading ends at the first block end
// or at the end of the script; token kinds not listed in the switch are ignored.
std::string SpeechBubbleDlgWin::ReadGreeting(std::string_view kScript, std::int32_t iEventBlock, bool bButtons) {
    QuestScriptReader kReader(kScript);
    if (iEventBlock > 0) {
        kReader.SkipEvents(kScript, iEventBlock);
    }
    const std::string kName = BubblePlayerName();
    std::string kText;
    QuestScriptToken kToken;
    const auto append = [&kText](std::string_view kPart) {
        // Keeps what still fits: with 1000 bytes collected, a 50-byte piece gives its first 23. At
        // the cap the length is 0 and nothing is added; the inner min keeps the unsigned
        // subtraction from wrapping.
        kText.append(kPart.substr(0, kBubbleGreetingBytes - std::min(kText.size(), kBubbleGreetingBytes)));
    };
    for (QuestScriptReader::Kind eKind; (eKind = kReader.NextToken(kToken)) != QuestScriptReader::kEnd;) {
        if (eKind == QuestScriptReader::kBlockEnd) {
            break;
        }
        switch (eKind) {
        case QuestScriptReader::kText:
            append(kToken.m_kText);
            break;
        case QuestScriptReader::kName:
            append(kName);
            break;
        case QuestScriptReader::kLineFeed:
            append("\n");
            break;
        case QuestScriptReader::kNpcButton:
            if (bButtons) {
                const std::string kLabel(kToken.m_kText);
                const std::string kAction(kToken.m_kAction);
                AddMenuButton(kLabel.c_str(), true, 0, kAction.c_str());
            }
            break;
        default:
            break;
        }
    }
    return kText;
}

bool SpeechBubbleDlgWin::ShowNpcMenu(std::uint16_t usNpcId, std::int32_t iWidth, std::int32_t iEventBlock) {
    // The row is looked up before anything is hidden, so an unknown NPC leaves the present page
    // standing.
    const NpcDialogRow kRow = FindNpcDialogRow(usNpcId);
    if (!kRow.m_bFound) {
        return false;
    }
    HideMenu();
    HideReward();
    // No quest belongs to this page, so an action sent from it carries -1 as its quest.
    m_iQuestId = -1;
    const std::string kGreeting = ReadGreeting(kRow.m_kGreeting, iEventBlock, true);
    // Comes after ReadGreeting so that the close button stands to the right of the greeting's own
    // buttons, and before MenuRow so that it is counted.
    AddCloseButton();
    const std::string kText = ExpandPlayerName(kGreeting, BubblePlayerName(), kBubbleExpandBytes);
    AutoSizingDialogWin::VirtualRect kRow2;
    const bool bRow = MenuRow(kRow2);
    m_pkBody->LayoutPlainText(kText.c_str(), iWidth, bRow ? &kRow2 : nullptr);
    SizeAndPlace();
    return true;
}

void SpeechBubbleDlgWin::ShowText(const char* pcText, bool bCloseButton, std::int32_t iWidth) {
    HideMenu();
    HideReward();
    m_iQuestId = -1;
    if (bCloseButton) {
        AddCloseButton();
    }
    // The rectangle is passed only when there are buttons; a null pointer tells the body that no
    // row has to be reserved.
    AutoSizingDialogWin::VirtualRect kRow;
    const bool bRow = MenuRow(kRow);
    m_pkBody->LayoutPlainText(pcText, iWidth, bRow ? &kRow : nullptr);
    SizeAndPlace();
}

void SpeechBubbleDlgWin::ShowTextWithButtons(const char* pcText, const std::vector<MenuButton>& kButtons,
                                             std::int32_t iWidth) {
    HideMenu();
    HideReward();
    m_iQuestId = -1;
    for (const MenuButton& kButton : kButtons) {
        AddMenuButton(kButton.m_kCaption.c_str(), kButton.m_bRelayout, kButton.m_iType, kButton.m_kAction.c_str());
    }
    AutoSizingDialogWin::VirtualRect kRow;
    const bool bRow = MenuRow(kRow);
    m_pkBody->LayoutPlainText(pcText, iWidth, bRow ? &kRow : nullptr);
    SizeAndPlace();
}

bool SpeechBubbleDlgWin::ShowQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId,
                                         std::uint8_t ucValue, std::int32_t iWidth, bool bMenu) {
    // Without an NPC the row lookup is skipped and the page can still show, but without the menu
    // buttons, which come from the NPC's row.
    const bool bNpc = uiNpcId != kNoNpc;
    NpcDialogRow kRow;
    if (bNpc) {
        kRow = FindNpcDialogRow(static_cast<std::uint16_t>(uiNpcId));
        if (!kRow.m_bFound) {
            return false;
        }
    }
    CQuest* pkQuests = ZoneCharMessages::GetQuestManager();
    QuestScriptReader kReader;
    kReader.Open(pkQuests, uiDialogId);
    // Copied before the scan below uses up the reader, because the body needs the whole script for
    // its layout.
    const std::string kScript(kReader.GetRest());
    bool bMenuMark = false;
    QuestScriptToken kToken;
    bool bRewardMark = false;
    // A first pass that only looks for the two marks. They must be known before the layout, since
    // menu and reward decide the rectangle the body reserves.
    for (QuestScriptReader::Kind eKind; (eKind = kReader.NextToken(kToken)) != QuestScriptReader::kEnd;) {
        bMenuMark = bMenuMark || eKind == QuestScriptReader::kMenu;
        bRewardMark = bRewardMark || eKind == QuestScriptReader::kShowReward;
    }
    bMenuMark = bMenuMark && bNpc;
    HideMenu();
    HideReward();
    AutoSizingDialogWin::VirtualRect kMenuRow;
    if (bMenu && (uiDialogId == kMenuOnlyDialog || bMenuMark)) {
        if (uiDialogId != kMenuOnlyDialog) {
            // Called for its buttons alone; the greeting text it returns is dropped because the
            // body shows the quest script.
            ReadGreeting(kRow.m_kGreeting, 0, true);
        }
        AddCloseButton();
        // This dialogue ends here with just the close button, so a reward mark in its script has
        // no effect.
        if (uiDialogId == kMenuOnlyDialog) {
            m_pkBody->LayoutScriptText(kScript, iWidth, iQuestId, ucValue, MenuRow(kMenuRow) ? &kMenuRow : nullptr);
            SizeAndPlace();
            m_iQuestId = iQuestId;
            m_ucValue = ucValue;
            return true;
        }
        // The quest list button appears from two quests on. The list has to be built first, as the
        // count and capacity in the caption are read from it.
        if (pkQuests && bNpc && pkQuests->BuildNpcQuestList(static_cast<std::uint16_t>(uiNpcId)) &&
            pkQuests->GetNpcQuestCount() > 1) {
            const char* pcFormat = TextData2::GetText(kMoreQuestsText2);
            const std::string kCaption = FormatChecked(pcFormat ? pcFormat : "",
                                                       {pkQuests->GetNpcQuestCount(), pkQuests->GetNpcQuestCapacity()});
            AddMenuButton(kCaption.c_str(), true, 0, "questlist");
            m_bMoreQuests = true;
            if (m_pkQuestList) {
                // The window learns the NPC now but is filled only when the button is clicked, in
                // Answer.
                m_pkQuestList->SetNpcId(static_cast<std::int32_t>(uiNpcId));
            }
        }
    }
    // Measured after the last AddMenuButton call, so the row covers the buttons added above.
    bool bRow = MenuRow(kMenuRow);
    if (bRewardMark) {
        ShowReward(iQuestId, kMenuRow, bRow);
    }
    m_pkBody->LayoutScriptText(kScript, iWidth, iQuestId, ucValue, bRow ? &kMenuRow : nullptr);
    m_iQuestId = iQuestId;
    m_ucValue = ucValue;
    SizeAndPlace();
    return true;
}

// ---- answers ----------------------------------------------------------------------------------

void SpeechBubbleDlgWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId != kCommandId) {
        return;
    }
    const auto* pkButton = reinterpret_cast<const RkWin*>(data);
    // A null action is passed on and ends in Answer as a plain close.
    Answer(pkButton ? GetDialogButtonAction(pkButton) : nullptr);
}

void SpeechBubbleDlgWin::Answer(const char* pcAction) {
    const std::string kAction = pcAction ? pcAction : "";
    if (kAction == "questlist") {
        if (m_pkQuestList && m_pkQuestList->Fill()) {
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
                pkManager->Open(m_pkQuestList);
            }
        }
        // Opening the list leaves the bubble up: no close message is sent on this path.
        return;
    }
    if (kAction == "PetSetName" || kAction == "PetSetNameCancel") {
        SendUp(kAction == "PetSetName" ? kPetNameMessage : kPetNameCancelMessage, nullptr);
    } else if (kAction == "close") {
        // The NPC's menu ends with the dialogue (an open item shop ends it itself).
        const GameFrameWork* pkGame = GameFrameWork::Find();
        const RkWin* pkShop = pkGame ? pkGame->GetWin(GameWinSlot::NPCItemWin) : nullptr;
        if (!pkShop || !pkShop->IsShown()) {
            NetMgr::Instance().SendToZone(8, 11, nullptr, 0);
        }
    } else if (!kAction.empty()) {
        std::int32_t iReward = -1;
        if (!TakeRewardChoice(iReward)) {
            return;
        }
        GameFrameWork::NpcAction kMessage;
        // The message points into the local kAction, so a receiver that needs the text after this
        // call has to copy it.
        kMessage.m_pcText = kAction.c_str();
        kMessage.m_iQuestWord = m_iQuestId;
        kMessage.m_ucValue = m_ucValue;
        kMessage.m_iRecord = iReward;
        SendUp(kActionMessage, &kMessage);
    }
    SendUp(kCloseMessage, nullptr);
}

void SpeechBubbleDlgWin::ProcessInput(bool& bTook) {
    // A click on the reward panel picks a reward; it answers nothing.
    const bool bOnReward = IsRewardShown() && m_pkReward->IsInside(ms_iMouseX, ms_iMouseY);
    if (!bTook && !bOnReward && ms_kLButtonPressed.IsSet() && IsShown() && IsInside(ms_iMouseX, ms_iMouseY) &&
        m_pkBody && m_pkBody->GetReplyButtonCount() == 1) {
        TextBtn* pkReply = m_pkBody->GetReplyButton(0);
        const char* pcAction = pkReply ? GetDialogButtonAction(pkReply) : nullptr;
        // Compares the first nine characters, the full length of "quest_ack", so an action with
        // more text after it matches too.
        if (pcAction && std::strncmp(pcAction, "quest_ack", 9) == 0) {
            // The click is consumed and marked as taken before answering, and the base class is
            // skipped, so one press gives one answer.
            ms_kLButtonPressed.Consume();
            bTook = true;
            Answer(pcAction);
            return;
        }
    }
    SpeechBubbleWin::ProcessInput(bTook);
}
