/*
 * Lays out plain text or a quest script in a fixed pool of text blocks and reply buttons, and
 * sizes the window to fit. Both layouts work in two steps: they measure the pieces as VirtualRects
 * and let ChooseWidth settle a width, then call HideAll and place the controls downwards along a
 * running y. Create must have succeeded before, because the blocks and replies are used without
 * null checks. Reply clicks pass to the parent window, and a trigger armed by a script is held
 * until OnClose.
 */
#include "windows/quest/AutoSizingDialogWin.h"

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "data/QuestScriptReader.h"
#include "game/QuestUiTriggers.h"
#include "login/ZoneCharMessages.h"
#include "ui/RkFont.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/FontSlots.h"
#include "windows/quest/DialogButtonData.h"
#include "windows/quest/TextBtn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kAutoSizingRounds = 50;
constexpr std::int32_t kAutoSizingSmallestStep = 5;
constexpr std::int32_t kAutoSizingShortLine = 60;
constexpr std::int32_t kAutoSizingWiden = 40;

// Cuts the name at its first zero byte. Without one, find returns npos and substr keeps the whole
// view.
std::string AutoSizingPlayerName() {
    const std::string_view kName = AccountCharData::Instance().GetCharName();
    return std::string(kName.substr(0, kName.find('\0')));
}

} // namespace

// ---- measuring --------------------------------------------------------------------------------

std::int32_t AutoSizingDialogWin::TotalHeight(const std::vector<VirtualRect>& kRects, std::int32_t& iWidth) {
    // iWidth is both input and output: a fixed piece cannot wrap, so it raises the width for the
    // caller too. A button 180 wide turns a width of 150 into 180.
    for (const VirtualRect& r : kRects) {
        if (r.m_bFixed) {
            iWidth = std::max(iWidth, r.m_iWidth);
        }
    }
    // Keeps the division below, and the remainder taken in ChooseWidth, away from zero.
    iWidth = std::max(iWidth, 1);
    std::int32_t iHeight = 0;
    for (const VirtualRect& r : kRects) {
        // Estimates wrapping: a piece 250 wide at width 100 counts 250 / 100 + 1 = 3 times its
        // height, while one no wider than 100 counts once.
        iHeight += r.m_iWidth > iWidth ? (r.m_iWidth / iWidth + 1) * r.m_iHeight : r.m_iHeight;
    }
    return iHeight;
}

std::int32_t AutoSizingDialogWin::ChooseWidth(const std::vector<VirtualRect>& kRects, std::int32_t iWidth) {
    // Measured before hi is taken, because the call may raise iWidth to the widest fixed piece.
    std::int32_t iHeight = TotalHeight(kRects, iWidth);
    std::int32_t hi = iWidth;
    std::int32_t lo = 0;
    std::int32_t step = hi;
    // Bisects for the width whose ratio to the height meets kAspect. From 1000, too flat a shape
    // gives 500 with hi at 1000; if that is too narrow, the gap of 500 is halved and the width
    // becomes 750 with lo at 500. A start that is not too flat has a gap of 0 and ends at once.
    // The round limit is needed because a fixed piece can hold the gap open: with one 300 wide and
    // lo at 0, each cut to 150 is raised back to 300.
    for (int round = 0; step > kAutoSizingSmallestStep && round < kAutoSizingRounds && iHeight > 0; ++round) {
        const std::int32_t old = iWidth;
        if (static_cast<double>(iWidth) / iHeight > kAspect) {
            step = iWidth - lo;
            iWidth -= step / 2;
            hi = old;
        } else {
            step = hi - iWidth;
            lo = old;
            iWidth += step / 2;
        }
        iHeight = TotalHeight(kRects, iWidth);
    }
    std::int32_t leftover = -1;
    for (const VirtualRect& r : kRects) {
        // The rest is the width of a text's last wrapped line, or the full width of a fixed piece.
        // The smallest one counts, and -1 means there were no pieces.
        const std::int32_t rest = r.m_bFixed ? r.m_iWidth : r.m_iWidth % iWidth;
        leftover = leftover < 0 ? rest : std::min(leftover, rest);
    }
    if (leftover >= 0 && leftover < kAutoSizingShortLine) {
        // Widens to absorb a very short last line: text 430 wide at width 200 leaves 30, so the
        // width grows by 30 + 40 to 270 and the last line becomes 160.
        iWidth += leftover + kAutoSizingWiden;
        TotalHeight(kRects, iWidth);
    }
    iWidth = std::min(iWidth, kMaxWidth);
    // Called for its effect on iWidth, not for the height: a fixed piece wider than kMaxWidth
    // still gets its full width after the cap.
    TotalHeight(kRects, iWidth);
    return iWidth;
}

// ---- creation ---------------------------------------------------------------------------------

AutoSizingDialogWin* AutoSizingDialogWin::New(std::int32_t x, std::int32_t y, std::int32_t iCommandId, RkFont* pkFont,
                                              NiNode* pkParent) {
    return NewRegisteredWindow<AutoSizingDialogWin>(
        [&](AutoSizingDialogWin& kWin) { return kWin.Create(x, y, iCommandId, pkFont, pkParent); });
}

bool AutoSizingDialogWin::Create(std::int32_t x, std::int32_t y, std::int32_t iCommandId, RkFont* pkFont,
                                 NiNode* pkParent) {
    NiNodePtr spLayout;
    // The window starts at 1 by 1; the layout methods give it its real size.
    if (!pkFont || !RkWinFrame::LoadLayout(kLayoutFile, spLayout) ||
        !RkWin::Create(x, y, 1, 1, pkParent, nullptr, iCommandId)) {
        return false;
    }
    m_pkFont = pkFont;
    Enable(false);
    // The controls are made once and reused by each layout. A block or reply that cannot be
    // created fails the window, whereas a separator sprite may stay null.
    for (RkWinText*& pkBlock : m_apkBlocks) {
        pkBlock = RkWinText::New(0, 0, 1, 1, pkFont, this, nullptr, 0);
        if (!pkBlock) {
            return false;
        }
        pkBlock->Enable(false);
        pkBlock->Show(false);
    }
    RkFont* pkReplyFont = GetFontByIndex(kReplyFont);
    for (TextBtn*& pkReply : m_apkReplies) {
        std::int32_t sx = 0, sy = 0;
        RkSprDataPtr spIcon = CreateSprDataFromLayout(spLayout, "BtnNor", sx, sy);
        if (spIcon) {
            spIcon->AddFrame(spLayout, "BtnClick");
            spIcon->AddFrame(spLayout, "BtnOver");
        }
        pkReply = TextBtn::New(0, 0, spIcon, pkReplyFont ? pkReplyFont : pkFont, this, iCommandId);
        if (!pkReply) {
            return false;
        }
        // All replies share one command id, so each carries its own pointer as data to tell the
        // receiver which one was clicked.
        pkReply->SetCommandData(reinterpret_cast<std::intptr_t>(pkReply));
        pkReply->Show(false);
    }
    for (RkWinSpr*& pkLine : m_apkLines) {
        std::int32_t lx = 0, ly = 0;
        RkSprDataPtr spLine = CreateSprDataFromLayout(spLayout, "Line", lx, ly);
        pkLine = spLine ? RkWinSpr::New(0, 0, spLine, this, nullptr, 0) : nullptr;
        if (pkLine) {
            pkLine->Enable(false);
            pkLine->Show(false);
        }
    }
    return true;
}

std::int32_t AutoSizingDialogWin::FontHeight() const {
    // Falls back to the nominal height when the sample cannot be measured, and in no case returns
    // less than 1, so line heights stay positive.
    SpSize kSize{};
    if (m_pkFont && m_pkFont->GetTextExtent("A", 1, kSize) && kSize.cy > 0) {
        return kSize.cy;
    }
    return m_pkFont ? std::max(m_pkFont->GetNominalHeight(), 1) : 1;
}

void AutoSizingDialogWin::MeasureText(const std::string& kText, std::int32_t& w, std::int32_t& h) const {
    // Line feeds add to the height, and the remaining characters are measured as one run: "ab\ncd"
    // gives the width of "abcd" and the height of two lines.
    std::string kLine;
    std::int32_t lines = 1;
    for (char c : kText) {
        if (c == '\n') {
            ++lines;
        } else {
            kLine += c;
        }
    }
    SpSize kSize{};
    if (m_pkFont && !kLine.empty()) {
        m_pkFont->GetTextExtent(kLine.c_str(), static_cast<int>(kLine.size()), kSize);
    }
    w = std::max(kSize.cx, 1);
    h = lines * FontHeight();
}

void AutoSizingDialogWin::HideAll() {
    // Resetting the counts hands the pool back: the next PutBlock and the next reply start again
    // from index 0.
    for (RkWinText* pkBlock : m_apkBlocks) {
        pkBlock->SetText("");
        pkBlock->Show(false);
    }
    for (TextBtn* pkReply : m_apkReplies) {
        pkReply->Show(false);
    }
    m_iBlockCount = 0;
    m_iReplyCount = 0;
}

void AutoSizingDialogWin::PutBlock(const std::string& kText, std::int32_t iWidth, std::int32_t& y) {
    // Empty text or a used-up pool leaves y untouched, so no gap appears for a block that was not
    // placed.
    if (kText.empty() || m_iBlockCount >= kBlockCount) {
        return;
    }
    RkWinText* pkBlock = m_apkBlocks[m_iBlockCount++];
    pkBlock->SetPos(0, y);
    pkBlock->SetWidth(static_cast<std::uint32_t>(iWidth));
    // Room for 64 lines while the text is fitted; the height is cut to the measured text
    // afterwards.
    pkBlock->SetHeight(static_cast<std::uint32_t>(std::max(FontHeight(), 1) * 64));
    pkBlock->FitText(kText.c_str(), kLineSpacing);
    const RkTextGeometry* pkGeometry = pkBlock->GetTextGeometry();
    // Counts at least one line, also when the block has no geometry.
    const std::int32_t iHeight = std::max(pkGeometry ? pkGeometry->GetTextHeight() : 0, FontHeight());
    pkBlock->SetHeight(static_cast<std::uint32_t>(iHeight + kLineSpacing));
    pkBlock->Show(true);
    y += iHeight + kLineSpacing;
}

std::string AutoSizingDialogWin::GetBlockText(int i) const {
    const RkWinText* pkBlock = GetBlock(i);
    // Blocks beyond m_iBlockCount are not part of the current layout and read as empty.
    const char* pcText = pkBlock && i < m_iBlockCount ? pkBlock->GetText() : nullptr;
    return pcText ? pcText : "";
}

// ---- plain text -------------------------------------------------------------------------------

void AutoSizingDialogWin::LayoutPlainText(const char* pcText, std::int32_t iMaxWidth, const VirtualRect* pkExtra) {
    std::vector<VirtualRect> kRects;
    std::int32_t iWidth = 0;
    if (pkExtra) {
        kRects.push_back(*pkExtra);
        iWidth = pkExtra->m_iWidth;
    }
    const std::string kText = pcText ? pcText : "";
    for (std::size_t start = 0;;) {
        // On the last line find returns npos, which min turns into the text's size; that also ends
        // the loop. "ab\n" gives the pieces "ab" and "", and empty text gives one empty piece.
        const std::size_t end = std::min(kText.find('\n', start), kText.size());
        std::int32_t w = 0, h = 0;
        MeasureText(kText.substr(start, end - start), w, h);
        kRects.push_back({w, h + kLineSpacing, false});
        iWidth = std::max(iWidth, w);
        if (end >= kText.size()) {
            break;
        }
        start = end + 1;
    }
    iWidth = ChooseWidth(kRects, iWidth);
    // A limit of 0 or less means none. It is applied after the choice, so it overrides even the
    // width of a fixed piece.
    if (iMaxWidth > 0) {
        iWidth = std::min(iWidth, iMaxWidth);
    }
    HideAll();
    // Drops the quest and value of an earlier script, which plain text does not have.
    m_iQuestId = kNoQuest;
    m_ucValue = kNoValue;
    std::int32_t y = 0;
    PutBlock(kText, iWidth, y);
    SetWidth(static_cast<std::uint32_t>(iWidth));
    SetHeight(static_cast<std::uint32_t>(std::max(y, 1)));
}

// ---- scripts ----------------------------------------------------------------------------------

void AutoSizingDialogWin::LayoutScript(std::uint32_t uiDialogId, std::int32_t iMinWidth, std::int32_t iQuestId,
                                       std::uint8_t ucValue, const VirtualRect* pkExtra) {
    QuestScriptReader kReader;
    kReader.Open(ZoneCharMessages::GetQuestManager(), uiDialogId);
    LayoutScriptText(kReader.GetRest(), iMinWidth, iQuestId, ucValue, pkExtra);
}

void AutoSizingDialogWin::LayoutScriptText(std::string_view kScript, std::int32_t iMinWidth, std::int32_t iQuestId,
                                           std::uint8_t ucValue, const VirtualRect* pkExtra) {
    const std::string kName = AutoSizingPlayerName();
    std::string kQuestName;
    if (iQuestId != kNoQuest) {
        const CQuest* pkQuests = ZoneCharMessages::GetQuestManager();
        const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
        kQuestName = pkTable ? std::string(pkTable->GetQuestName(static_cast<std::uint16_t>(iQuestId))) : "";
    }
    // The first reply stands for all when measuring, as they are built from the same icon nodes.
    const TextBtn* pkSample = m_apkReplies[0];
    const std::int32_t iIconWidth = pkSample ? pkSample->GetIconWidth() : 0;
    const std::int32_t iButtonHeight = FontHeight();

    // First pass: the pieces and the width.
    std::vector<VirtualRect> kRects;
    std::int32_t iWidth = 0;
    if (pkExtra) {
        kRects.push_back(*pkExtra);
        iWidth = pkExtra->m_iWidth;
    }
    std::string kText = iQuestId != kNoQuest ? kQuestName + "\n" : "";
    // Ends the current text piece: records its size, widens the running maximum and empties the
    // buffer for the next one.
    const auto close = [&] {
        std::int32_t w = 0, h = 0;
        MeasureText(kText, w, h);
        kRects.push_back({w, h + kLineSpacing, false});
        iWidth = std::max(iWidth, w);
        kText.clear();
    };
    QuestScriptReader kReader(kScript);
    QuestScriptToken kToken;
    for (QuestScriptReader::Kind eKind; (eKind = kReader.NextToken(kToken)) != QuestScriptReader::kEnd;) {
        switch (eKind) {
        case QuestScriptReader::kText:
            kText.append(kToken.m_kText);
            break;
        case QuestScriptReader::kName:
            kText += kName;
            break;
        case QuestScriptReader::kLineFeed:
            kText += '\n';
            break;
        case QuestScriptReader::kLine:
            close();
            break;
        case QuestScriptReader::kButton: {
            close();
            const std::string kLabel(kToken.m_kText);
            std::int32_t w = 0, h = 0;
            MeasureText(kLabel, w, h);
            // Marked fixed because icon and label stay on one line; ChooseWidth will not go below
            // this width.
            kRects.push_back({iIconWidth + w, iButtonHeight + kLineSpacing, true});
            break;
        }
        default:
            break;
        }
    }
    if (!kText.empty()) {
        close();
    }
    // The minimum is applied last, so it wins over the kMaxWidth cap inside ChooseWidth.
    iWidth = std::max(ChooseWidth(kRects, iWidth), iMinWidth);

    // Second pass: the blocks and the reply buttons.
    HideAll();
    // Stored before the second pass, because a scenario token in it arms its trigger with these
    // two members.
    m_iQuestId = iQuestId;
    m_ucValue = ucValue;
    std::int32_t y = 0;
    kText.clear();
    if (iQuestId != kNoQuest) {
        kText = "<" + kQuestName + ">\n\n";
    }
    // Starts the same script again from the beginning; the first pass has read the reader to its
    // end.
    kReader.SetText(kScript);
    for (QuestScriptReader::Kind eKind; (eKind = kReader.NextToken(kToken)) != QuestScriptReader::kEnd;) {
        switch (eKind) {
        case QuestScriptReader::kText:
            kText.append(kToken.m_kText);
            break;
        case QuestScriptReader::kName:
            kText += kName;
            break;
        case QuestScriptReader::kLineFeed:
            kText += '\n';
            break;
        case QuestScriptReader::kButton: {
            // Places the text gathered so far, which moves y down so that the reply lands beneath
            // it.
            PutBlock(kText, iWidth, y);
            kText.clear();
            // Further replies are dropped once the pool is used up. The break leaves only the
            // switch, so the script is still read to its end.
            if (m_iReplyCount >= kReplyButtonCount) {
                break;
            }
            TextBtn* pkReply = m_apkReplies[m_iReplyCount++];
            pkReply->SetPos(kReplyX, y);
            const std::string kLabel(kToken.m_kText);
            pkReply->SetCaption(kLabel.c_str());
            char acAction[32];
            // Builds the action that the reply carries: a token value of 3 gives "quest_ack 3".
            // The longest int needs 22 bytes with the terminating zero, so 32 are enough.
            std::snprintf(acAction, sizeof(acAction), "quest_ack %d", kToken.m_iValue);
            SetDialogButtonData(pkReply, kReplyType, acAction);
            pkReply->Show(true);
            y += pkReply->GetHeight() + kLineSpacing;
            break;
        }
        case QuestScriptReader::kScenario:
            // Arming happens in this pass only, so reading the script twice does not arm a trigger
            // twice. Values of 0 or less are skipped, which leaves 0 free in m_iArmedTrigger to
            // mean none.
            if (kToken.m_iValue > 0) {
                QuestUiTriggerMgr::GetInstance()->Arm(kToken.m_iValue, static_cast<std::uint16_t>(m_iQuestId),
                                                      m_ucValue, g_fAppTime);
                m_iArmedTrigger = kToken.m_iValue;
            }
            break;
        default:
            break;
        }
    }
    // Places the text after the last reply, or the whole text of a script without replies.
    PutBlock(kText, iWidth, y);
    SetWidth(static_cast<std::uint32_t>(iWidth));
    SetHeight(static_cast<std::uint32_t>(std::max(y, 1)));
}

void AutoSizingDialogWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // The dialog does not act on replies itself; id and data go unchanged to the parent window,
    // and without a parent the click is dropped.
    if (RkWin* pkOwner = GetParentWin()) {
        pkOwner->OnCommand(iId, data);
    }
}

void AutoSizingDialogWin::OnClose() {
    // Disarms before the base class closes the window, and clears the id so that a second close
    // does not disarm again.
    if (m_iArmedTrigger != 0) {
        QuestUiTriggerMgr::GetInstance()->Disarm(m_iArmedTrigger);
        m_iArmedTrigger = 0;
    }
    RkWin::OnClose();
}
