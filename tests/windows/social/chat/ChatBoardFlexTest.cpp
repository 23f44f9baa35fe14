// The chat line store: which kinds a filter keeps, the newline split, the ring and the
// view that follows the newest line, the colour-code form's shift, the scroll limits,
// wrapping (whole double-byte characters, open colour tags carried), lines never shown
// in part, and the name clicks.

#include "windows/social/chat/ChatBoardFlex.h"

#include "game/GameFrameWork.h"
#include "platform/Cp949.h"
#include "tests/windows/social/chat/ChatTestSupport.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkFont.h"
#include "data/AccountCharData.h"
#include "game/RaidInfo.h"

#include <cstring>
#include <string>

namespace {

// The window a board sits in: records the whisper addressing it is asked for.
class TestAddressee : public RkWin, public ChatWhisperAddressee {
public:
    // The flag is stored as a word, so a test can tell the two requests apart: a right-click pick
    // leaves "address" (false), while the whisper entry of the name menu leaves "open" (true).
    void AddressWhisper(bool bOpen) override { m_kCalls.push_back(bOpen ? "open" : "address"); }
    std::vector<std::string> m_kCalls;
};

// "가" .. as code page 949 pairs.
const std::string kHangul = "\xB0\xA1"; // 가

// Each board built here is a child of m_pkParent, which SetUp registers, creates and opens first.
// The tests then add lines, call Update to lay them out in rows, and only after that read rows or
// click on them.
class ChatBoardFlexTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        m_pkParent = new TestAddressee;
        ASSERT_TRUE(m_kMgr.Register(m_pkParent));
        m_pkParent->Create(0, 0, 800, 600, nullptr, "Parent", 0);
        m_kMgr.Open(m_pkParent);
        // The whisper target and the consumed flag are globals, so a value left by one test would
        // otherwise be seen by the next.
        g_kWhisperTarget = {};
        g_bChatClickConsumed = 0;
    }

    // Builds a board at (10, 20) with a ring of iCapacity slots and the fixture's game object as
    // its owner. The lines are allocated before the board is returned, so a test can store text at
    // once.
    ChatBoardFlex* MakeBoard(std::uint32_t w, std::uint32_t h, std::int32_t iCapacity,
                             bool bClickWhisper = true) {
        ChatBoardFlex* pkBoard =
            ChatBoardFlex::New(10, 20, w, h, GetFontByIndex(1), bClickWhisper, m_pkParent);
        // An EXPECT is used because gtest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a pointer. The test goes on after a failure, hence the
        // null check that follows.
        EXPECT_NE(pkBoard, nullptr);
        if (pkBoard) {
            pkBoard->AllocateLines(iCapacity);
            pkBoard->SetOwner(&m_kGame);
        }
        return pkBoard;
    }
    // A board `rows` rows high.
    ChatBoardFlex* MakeRowsBoard(int iRows, std::int32_t iCapacity, std::uint32_t w = 400) {
        // One row takes the font's line height plus the spacing. With a line height of 12 and a
        // spacing of 2, three rows give 3 * 14 - 2 * 2 = 38 pixels. Tests that ask for three rows
        // rely on row 2 being the bottom one.
        const int iLine = GetFontByIndex(1)->GetLineHeight() + ChatBoardFlex::kSpacing;
        return MakeBoard(w, static_cast<std::uint32_t>(iRows * iLine - 2 * ChatBoardFlex::kSpacing),
                         iCapacity);
    }
    // A row without text may return null, which must not reach the std::string constructor. It is
    // turned into "", so empty rows can be compared like any other.
    static std::string Row(const ChatBoardFlex* pkBoard, int i) {
        const char* pcText = pkBoard->GetRow(i)->GetText();
        return pcText ? pcText : "";
    }
    // The screen point in the middle of row i.
    static void RowPoint(const ChatBoardFlex* pkBoard, int i, std::int32_t (&aiPoint)[2]) {
        std::int32_t x = 5;
        // The row's offset lies within the row root, so both offsets are added, then half a line
        // to reach the middle. A row at 28 under a root at 2 with a line height of 12 gives y =
        // 36. ClientToScreen then changes x and y in place, so the point is stored after that
        // call.
        auto y = static_cast<std::int32_t>(pkBoard->GetRow(i)->GetTranslate().y +
                                           pkBoard->GetRowRoot()->GetTranslate().y) +
                 GetFontByIndex(1)->GetLineHeight() / 2;
        pkBoard->ClientToScreen(x, y);
        aiPoint[0] = x;
        aiPoint[1] = y;
    }
    // Hands the message straight to the board, with the screen point as its data, and does not go
    // through the window manager. A hidden board therefore receives the click too and has to
    // ignore it itself. Call Update first, so that the row holds its text.
    void Click(ChatBoardFlex* pkBoard, std::uint32_t uiMessage, int iRow) {
        std::int32_t aiPoint[2];
        RowPoint(pkBoard, iRow, aiPoint);
        pkBoard->OnMessage(uiMessage, aiPoint, pkBoard);
    }
    // The row shown last from the bottom that holds text.
    static int LastRow(const ChatBoardFlex* pkBoard) { return pkBoard->GetVisibleRows() - 1; }

    TestAddressee* m_pkParent = nullptr;
    // Boards get the address of this object through SetOwner, so changing its operator state in a
    // test affects boards that already exist.
    GameFrameWork m_kGame;
};

struct FilterCase {
    std::uint32_t m_uiKind;
    std::uint32_t m_uiFilter;
    bool m_bKept;
};

TEST_F(ChatBoardFlexTest, TheFilterKeepsKindsSharingABitAndSystemLinesAlways) {
    // The mask in the first spam row is 0xFFFF9FFF, which is every bit but the two that the spam
    // kind carries. It shows that a wide filter still drops a kind when no bit is shared.
    const FilterCase kCases[] = {
        {CHAT_WHISPER_MARKED, CHAT_NORMAL, true},   // 0x100A shares 0x0002
        {CHAT_WHISPER_MARKED, CHAT_ACADEMY, true},  // ... and 0x1000
        {CHAT_WHISPER_MARKED, CHAT_PARTY, false},
        {CHAT_SPAM, 0xFFFFFFFFu & ~0x6000u, false}, // neither 0x2000 nor 0x4000
        {CHAT_SPAM, CHAT_BROADCAST, true},
        {CHAT_SPAM, CHAT_EXPEDITION, true},
        {CHAT_SYSTEM, 0, true},                     // system lines pass any filter
        {CHAT_PARTY, CHAT_NORMAL, false},
        {CHAT_SERVER, CHAT_PARTY, true},
    };
    for (const FilterCase& kCase : kCases) {
        // A new board for each case makes the line count start at 0, so a count of 1 or 0 tells
        // directly whether the line was kept.
        ChatBoardFlex* pkBoard = MakeBoard(300, 100, 10);
        // The filter has to be set before the add, because it acts when a line is stored: a
        // rejected line never takes a slot.
        pkBoard->m_uiFilter = kCase.m_uiFilter;
        pkBoard->AddText(kCase.m_uiKind, "line");
        EXPECT_EQ(pkBoard->GetLineCount(), kCase.m_bKept ? 1u : 0u)
            << std::hex << kCase.m_uiKind << " with filter " << kCase.m_uiFilter;
        // The server's lines bypass the filter entirely.
        pkBoard->m_uiFilter = 0;
        // With the filter at 0 this line can only arrive by the bypass. It lands in slot 1 if the
        // case's line was kept and in slot 0 if not, so it is read back one before the write
        // position. Ten slots are enough to keep that position from wrapping to 0.
        pkBoard->AddTextUnfiltered(CHAT_SERVER, "server");
        EXPECT_STREQ(pkBoard->GetLineText(pkBoard->GetWritePos() - 1), "server");
    }
}

TEST_F(ChatBoardFlexTest, NewlinesSplitAndEmptyPiecesAreSkipped) {
    struct SplitCase {
        const char* m_pcText;
        std::vector<std::string> m_kLines;
    };
    // "word\n\nsecond" has three pieces, and the empty middle one takes no slot, so "second" is in
    // slot 1. Text made only of newlines stores nothing.
    const SplitCase kCases[] = {
        {"word\n\nsecond", {"word", "second"}},
        {"\n", {}},
        {"\nlead\n", {"lead"}},
        {"", {}},
        {"one", {"one"}},
    };
    for (const SplitCase& kCase : kCases) {
        ChatBoardFlex* pkBoard = MakeBoard(300, 100, 10);
        pkBoard->AddText(CHAT_NORMAL, kCase.m_pcText);
        // A wrong count ends the test here, before the loop reads slots that were not written.
        ASSERT_EQ(pkBoard->GetLineCount(), kCase.m_kLines.size()) << kCase.m_pcText;
        for (std::size_t i = 0; i < kCase.m_kLines.size(); ++i) {
            EXPECT_EQ(pkBoard->GetLineText(static_cast<std::int32_t>(i)), kCase.m_kLines[i]);
        }
    }
    ChatBoardFlex* pkBoard = MakeBoard(300, 100, 10);
    // Both ways of adding must accept a null text and store nothing.
    pkBoard->AddText(CHAT_NORMAL, nullptr);
    pkBoard->AddTextCopy(CHAT_NORMAL, nullptr);
    EXPECT_EQ(pkBoard->GetLineCount(), 0u);
}

TEST_F(ChatBoardFlexTest, StoringCopiesIntoFixedSlotsAndCutsAt255Bytes) {
    ChatBoardFlex* pkBoard = MakeBoard(300, 100, 3);
    // The address is kept along with the text, because the later comparison needs to know whether
    // slot 0 still uses the same buffer.
    const char* pcSlot0 = pkBoard->GetLineText(0);
    EXPECT_STREQ(pcSlot0, "  ") << "a never-written slot holds two spaces";
    EXPECT_EQ(pkBoard->GetLineTime(0), 0.0f);
    const std::string kLong(400, 'x');
    // Seven lines in three slots go to 0, 1, 2, 0, 1, 2, 0. Slot 0 is thus stamped 200, 203 and
    // finally 206, each time from the application time at the moment of storing.
    for (int i = 0; i < 7; ++i) {
        g_fAppTime = 200.0f + static_cast<float>(i);
        pkBoard->AddText(CHAT_NORMAL, kLong.c_str());
    }
    // The slots never move: storing copies into the buffers made at the start.
    EXPECT_EQ(pkBoard->GetLineText(0), pcSlot0);
    EXPECT_EQ(std::strlen(pkBoard->GetLineText(0)), 255u);
    EXPECT_EQ(pkBoard->GetLineTime(0), 206.0f) << "slot 0 was written last (the 7th line)";
    EXPECT_EQ(pkBoard->GetLineCount(), 3u);
    // Slot numbers outside 0 to 2 give a null text and a time of 0, so a caller has to check the
    // text before using it.
    EXPECT_EQ(pkBoard->GetLineText(-1), nullptr);
    EXPECT_EQ(pkBoard->GetLineText(3), nullptr);
    EXPECT_EQ(pkBoard->GetLineTime(3), 0.0f);
}

TEST_F(ChatBoardFlexTest, TheViewFollowsTheNewestLineUntilScrolledAndTheWrapResetsIt) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(2, 8);
    EXPECT_EQ(pkBoard->GetView(), -1);
    for (int i = 0; i < 5; ++i) {
        pkBoard->AddText(CHAT_NORMAL, ("line " + std::to_string(i)).c_str());
        EXPECT_EQ(pkBoard->GetView(), i) << "the view stays on the newest line";
    }
    EXPECT_FALSE(pkBoard->ScrollDown()) << "already at the newest line";
    // Moves the view from slot 4 to slot 3. From here on it no longer sits on the newest line,
    // which is what stops the next two adds from moving it.
    ASSERT_TRUE(pkBoard->ScrollUp());
    EXPECT_EQ(pkBoard->GetView(), 3);
    pkBoard->AddText(CHAT_NORMAL, "line 5");
    pkBoard->AddText(CHAT_NORMAL, "line 6");
    EXPECT_EQ(pkBoard->GetView(), 3) << "a scrolled view stays put";
    pkBoard->AddText(CHAT_NORMAL, "line 7");
    EXPECT_EQ(pkBoard->GetWritePos(), 0);
    EXPECT_EQ(pkBoard->GetView(), -1) << "the wrap puts the view back on the newest line";
    // A view of -1 still has to draw: it stands for the last slot, so slot 7 is at the bottom with
    // slot 6 above it.
    pkBoard->Update(0.0f);
    EXPECT_EQ(Row(pkBoard, LastRow(pkBoard)), "line 7");
    EXPECT_EQ(Row(pkBoard, LastRow(pkBoard) - 1), "line 6");
    EXPECT_FALSE(pkBoard->ScrollDown()) << "view -1 with write position 0 is the newest";
    EXPECT_FALSE(pkBoard->ScrollUp()) << "the view -1 takes no scroll";
    pkBoard->AddText(CHAT_NORMAL, "line 8");
    EXPECT_EQ(pkBoard->GetView(), 0) << "the next line puts the view on slot 0";
    ASSERT_TRUE(pkBoard->ScrollUp());
    EXPECT_EQ(pkBoard->GetView(), 7) << "below 0 the view goes to the last slot";
    ASSERT_TRUE(pkBoard->ScrollDown()) << "from the last slot over the end to slot 0";
    EXPECT_EQ(pkBoard->GetView(), 0);
    EXPECT_FALSE(pkBoard->ScrollDown());
    pkBoard->ScrollToBottom();
    EXPECT_EQ(pkBoard->GetView(), 0);
}

TEST_F(ChatBoardFlexTest, ScrollUpNeedsMoreLinesThanRowsAndStopsAtTheOldest) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(3, 50);
    pkBoard->AddText(CHAT_NORMAL, "a");
    pkBoard->AddText(CHAT_NORMAL, "b");
    EXPECT_FALSE(pkBoard->ScrollUp()) << "fewer lines than rows";
    for (const char* pcLine : {"c", "d", "e"}) {
        pkBoard->AddText(CHAT_NORMAL, pcLine);
    }
    int iMoves = 0;
    // The last call returns false and does not move the view. The limit of 100 ends the loop if
    // scrolling were never refused.
    while (pkBoard->ScrollUp() && iMoves < 100) {
        ++iMoves;
    }
    EXPECT_EQ(iMoves, 2) << "five one-row lines on three rows: two older lines to reach";
    // The view went from slot 4 to slot 2, so the three rows show slots 0 to 2 with the oldest
    // line on top.
    pkBoard->Update(0.0f);
    EXPECT_EQ(Row(pkBoard, 0), "a");
    EXPECT_EQ(Row(pkBoard, 2), "c");
}

TEST_F(ChatBoardFlexTest, ColourCodeAddsNeverPassSlot61OnABoardOf100) {
    ChatBoardFlex* pkBoard = MakeBoard(300, 100, 100);
    for (int i = 0; i < 150; ++i) {
        // The first 61 adds fill slots 0 to 60 and bring the write position to 61. The other 89
        // each shift the lines by one, so slot 0 ends with m89 and slot 60 with m149.
        pkBoard->AddTextWithColor(CHAT_AREA, ("m" + std::to_string(i)).c_str(), 1);
        ASSERT_LE(pkBoard->GetWritePos(), 61) << "after add " << i;
    }
    // Each add beyond moved slots 1..60 down by one and dropped slot 0.
    EXPECT_STREQ(pkBoard->GetLineText(60), "m149");
    EXPECT_STREQ(pkBoard->GetLineText(0), "m89");
    // A small board keeps the rule without running its write position below 0.
    ChatBoardFlex* pkSmall = MakeBoard(300, 100, 5);
    // The limit of 61 lies beyond a ring of five slots, so this checks that the position does not
    // go negative on a board that small.
    for (int i = 0; i < 4; ++i) {
        pkSmall->AddTextWithColor(CHAT_AREA, "x", 2);
        EXPECT_GE(pkSmall->GetWritePos(), 0);
    }
}

TEST_F(ChatBoardFlexTest, WrapsWholeDoubleByteCharactersAndCarriesTheOpenColourTag) {
    // A Korean line several rows long on a narrow board.
    std::string kLine = "[Kim] : ";
    for (int i = 0; i < 30; ++i) {
        kLine += kHangul;
    }
    // The line is 8 + 30 * 2 = 68 bytes. The board is narrow enough to wrap it, and twelve rows
    // leave room for all of it, which matters because a line that does not fit is not drawn at
    // all.
    ChatBoardFlex* pkBoard = MakeRowsBoard(12, 10, 90);
    pkBoard->AddText(CHAT_NORMAL, kLine.c_str());
    pkBoard->Update(0.0f);
    std::string kJoined;
    int iFirst = -1;
    for (int i = 0; i <= LastRow(pkBoard); ++i) {
        const std::string kRow = Row(pkBoard, i);
        // Text is laid out from the bottom up, so the rows above a short chat are empty.
        if (kRow.empty()) {
            continue;
        }
        iFirst = iFirst < 0 ? i : iFirst;
        // No row ends in a lone lead byte.
        std::size_t j = 0;
        // The walk has to begin at the start of the row: the second byte of this character, 0xA1,
        // is itself in the lead byte range, so looking at the last byte alone proves nothing. A
        // row cut in the middle of a pair makes j end one past the size.
        while (j < kRow.size()) {
            j += platform::IsCp949Lead(kRow[j]) ? 2 : 1;
        }
        EXPECT_EQ(j, kRow.size()) << "row " << i << " splits a character";
        kJoined += kRow;
    }
    // Joining the rows must give the stored line byte for byte, so wrapping neither drops nor adds
    // anything when no colour tag is open.
    EXPECT_EQ(kJoined, kLine);
    EXPECT_LT(iFirst, LastRow(pkBoard)) << "the line wraps";
    EXPECT_EQ(pkBoard->GetDrawnSlot(iFirst), 0);

    // A coloured name cut by the row end goes on in its colour on the next row.
    ChatBoardFlex* pkTag = MakeRowsBoard(6, 10, 80);
    pkTag->AddText(CHAT_NORMAL, "{color,#FFFF00,[Abcdefghijklmnopqrstuvwxyz]} : hi");
    pkTag->Update(0.0f);
    int iTagRow = -1;
    for (int i = 0; i <= LastRow(pkTag); ++i) {
        // The opening bracket marks the first piece of the name. A continued row repeats the tag
        // but goes on with later letters, so it does not match here.
        if (Row(pkTag, i).starts_with("{color,#FFFF00,[")) {
            iTagRow = i;
            break;
        }
    }
    ASSERT_GE(iTagRow, 0);
    // The cut name needs a row below it, or the next check would read past the last row.
    ASSERT_LT(iTagRow, LastRow(pkTag));
    EXPECT_TRUE(Row(pkTag, iTagRow + 1).starts_with("{color,#FFFF00,"))
        << Row(pkTag, iTagRow + 1);
}

TEST_F(ChatBoardFlexTest, ALineTallerThanTheRowsLeftIsNotShownInPart) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10, 60);
    pkBoard->AddText(CHAT_NORMAL, "old");
    // At a width of 60, 120 letters need more than the two rows left above "new".
    pkBoard->AddText(CHAT_NORMAL, std::string(120, 'w').c_str());
    pkBoard->AddText(CHAT_NORMAL, "new");
    pkBoard->Update(0.0f);
    EXPECT_EQ(Row(pkBoard, 2), "new");
    EXPECT_EQ(Row(pkBoard, 1), "") << "the long line does not fit the two rows above";
    // Filling stops at the line that does not fit. "old" would fit in one row, but it is not drawn
    // in the gap, so the rows never show lines with one missing between them.
    EXPECT_EQ(Row(pkBoard, 0), "");
    // Spam lines are skipped while they are hidden.
    ChatBoardFlex* pkSpam = MakeRowsBoard(3, 10);
    pkSpam->m_iHiddenKind = static_cast<std::int32_t>(CHAT_SPAM);
    pkSpam->AddText(CHAT_NORMAL, "kept");
    // The spam line is stored in the ring and left out only when rows are filled. It takes no row
    // meanwhile, so "kept" moves down to the bottom.
    pkSpam->AddText(CHAT_SPAM, "hidden");
    pkSpam->Update(0.0f);
    EXPECT_EQ(Row(pkSpam, 2), "kept");
    // Turning the flag on and calling Update is enough to show the line, without adding it again.
    pkSpam->m_bShowSpam = true;
    pkSpam->Update(0.0f);
    EXPECT_EQ(Row(pkSpam, 2), "hidden");
}

TEST_F(ChatBoardFlexTest, ALeftClickOnABracketedNameOpensAWhisper) {
    struct ClickCase {
        const char* m_pcLine;
        std::vector<std::string> m_kCalls;
    };
    // The name is taken from between the brackets, without a "From " or "To " in front, and a name
    // of one byte is refused. An empty list means the click does nothing and must leave the
    // consumed flag at 0.
    const ClickCase kCases[] = {
        {"[From Bob] : hi", {"OpenChatInputWith \"/w Bob \""}},
        {"[To Ann] : yo", {"OpenChatInputWith \"/w Ann \""}},
        {"[Cy] : hello", {"OpenChatInputWith \"/w Cy \""}},
        // A received whisper and another's line name the speaker inside the colour markup.
        {"{color,#FFFF00,[From Dee]} : psst", {"OpenChatInputWith \"/w Dee \""}},
        {"{color,#FFFF00,[Eve]} : hi", {"OpenChatInputWith \"/w Eve \""}},
        {"{color,#FFFF00,[E]} : one byte", {}},
        {"[B] : one byte", {}},
        {"no bracket", {}},
    };
    for (const ClickCase& kCase : kCases) {
        ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10);
        pkBoard->AddText(CHAT_NORMAL, kCase.m_pcLine);
        pkBoard->Update(0.0f);
        g_bChatClickConsumed = 0;
        Click(pkBoard, RkWin::MSG_LBUTTON_PRESSED, 2);
        // Taking the calls also empties the record, so each case sees just its own.
        EXPECT_EQ(TakeCalls(), kCase.m_kCalls) << kCase.m_pcLine;
        EXPECT_EQ(g_bChatClickConsumed, kCase.m_kCalls.empty() ? 0 : 1) << kCase.m_pcLine;
    }
    // Without left-click whispering, and while hidden, nothing happens.
    ChatBoardFlex* pkOff = MakeBoard(300, 60, 10, false);
    pkOff->AddText(CHAT_NORMAL, "[Bob] : hi");
    pkOff->Update(0.0f);
    // The board is still visible here, so the constructor flag alone has to stop the left click.
    // The right click below is stopped by the board being hidden.
    Click(pkOff, RkWin::MSG_LBUTTON_PRESSED, LastRow(pkOff));
    pkOff->Show(false);
    Click(pkOff, RkWin::MSG_RBUTTON_PRESSED, LastRow(pkOff));
    EXPECT_TRUE(TakeCalls().empty());
    // The list was not cleared during the test, so this also shows that the left clicks above open
    // the chat input without asking the parent window to address a whisper.
    EXPECT_TRUE(m_pkParent->m_kCalls.empty());
}

TEST_F(ChatBoardFlexTest, ARightClickPicksTheNameAndOpensTheNameMenu) {
    struct PickCase {
        const char* m_pcLine;
        const char* m_pcName; // null: nothing picked
    };
    const PickCase kCases[] = {
        {"{color,#FFFF00,[Ann]} : hi", "Ann"},
        {"[From Bob] : psst", "Bob"},
        {"{color,#FFFF00,[From Dee]} : hey", "Dee"},
        {"[X] : short", nullptr},
        {"plain", nullptr},
    };
    for (const PickCase& kCase : kCases) {
        ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10);
        pkBoard->AddText(CHAT_NORMAL, kCase.m_pcLine);
        pkBoard->Update(0.0f);
        // Target and recorded calls are cleared for each case, so a name left by the case before
        // cannot pass for a new pick.
        g_kWhisperTarget = {};
        m_pkParent->m_kCalls.clear();
        Click(pkBoard, RkWin::MSG_RBUTTON_PRESSED, 2);
        if (!kCase.m_pcName) {
            EXPECT_EQ(g_kWhisperTarget, CharName{}) << kCase.m_pcLine;
            EXPECT_FALSE(m_kMgr.IsOpen(pkBoard->GetMenu()));
            continue;
        }
        EXPECT_EQ(CharNameText(g_kWhisperTarget), kCase.m_pcName);
        EXPECT_EQ(pkBoard->GetClickedName(), g_kWhisperTarget);
        EXPECT_EQ(m_pkParent->m_kCalls, std::vector<std::string>{"address"});
        // The checks below read the open menu, so the test stops here if it did not open.
        ASSERT_TRUE(m_kMgr.IsOpen(pkBoard->GetMenu()));
        // Name, whisper, friend, party, block, report, close (no expedition, no operator).
        EXPECT_EQ(pkBoard->GetMenu()->GetItemCount(), 7u);
        // The menu is closed so that the next case starts with none open.
        m_kMgr.Close(pkBoard->GetMenu());
    }
}

TEST_F(ChatBoardFlexTest, NoMenuOnTheOwnLineAndNoPickOnABoardWithPickingOff) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10);
    pkBoard->AddText(CHAT_NORMAL, "[Me] : my own line");
    pkBoard->Update(0.0f);
    // Picking the name and opening the menu are separate decisions: on the player's own line the
    // whisper target is set, yet the menu stays closed.
    Click(pkBoard, RkWin::MSG_RBUTTON_PRESSED, 2);
    EXPECT_EQ(CharNameText(g_kWhisperTarget), "Me") << "the pick itself happens";
    EXPECT_FALSE(m_kMgr.IsOpen(pkBoard->GetMenu()));

    g_kWhisperTarget = {};
    ChatBoardFlex* pkOff = MakeRowsBoard(3, 10);
    // This switch turns off the pick as well as the menu, so the whisper target has to stay empty.
    pkOff->SetNameClickDisabled(true);
    pkOff->AddText(CHAT_NORMAL, "[Bob] : hi");
    pkOff->Update(0.0f);
    Click(pkOff, RkWin::MSG_RBUTTON_PRESSED, 2);
    EXPECT_EQ(g_kWhisperTarget, CharName{});
    EXPECT_FALSE(m_kMgr.IsOpen(pkOff->GetMenu()));
}

// Puts the player in an expedition of two for as long as the object lives. The player is
// "RaidLead" in both forms, and bLeader decides which member is the master. The tests never pass
// the object on; its existence is enough.
class TestRaid : public RaidInfo {
public:
    TestRaid(bool bLeader) {
        AddMember(1, 0, 0, MakeCharName("RaidLead"));
        AddMember(1, 0, 1, MakeCharName("RaidOther"));
        SetMaster(MakeCharName(bLeader ? "RaidLead" : "RaidOther"));
        // The old name has to be saved before the next line replaces it, since the destructor puts
        // it back.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("RaidLead");
    }
    ~TestRaid() { AccountCharData::Instance().SetCharName(m_kOldName); }

private:
    // A copy of its own, so it stays valid after the account's name has been changed.
    std::string m_kOldName;
};

TEST_F(ChatBoardFlexTest, TheNameMenuEntriesFollowTheExpeditionAndOperatorState) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10);
    pkBoard->AddText(CHAT_NORMAL, "[Bob] : hi");
    pkBoard->Update(0.0f);
    // Each call clicks again, so the menu is rebuilt from the state of that moment, and closes it
    // so that the next click can open it anew.
    auto Tags = [&]() {
        Click(pkBoard, RkWin::MSG_RBUTTON_PRESSED, 2);
        std::vector<std::int32_t> kTags;
        for (std::uint32_t i = 0; i < pkBoard->GetMenu()->GetItemCount(); ++i) {
            kTags.push_back(pkBoard->GetMenu()->GetItem(i)->GetTag());
        }
        m_kMgr.Close(pkBoard->GetMenu());
        return kTags;
    };
    // The name at the top and the close entry at the end share tag 9. Between them are whisper 18,
    // friend 1001, party 2, block 1002 and report 13.
    EXPECT_EQ(Tags(), (std::vector<std::int32_t>{9, 18, 1001, 2, 1002, 13, 9}));
    m_kGame.SetOperator(true);
    // For an operator the report entry 13 gives way to 11, 14 and 12; the other entries stay as
    // they were.
    EXPECT_EQ(Tags(), (std::vector<std::int32_t>{9, 18, 1001, 2, 1002, 11, 14, 12, 9}));
    // Operator state is taken back first, so the expedition cases below differ from the first list
    // in one thing only.
    m_kGame.SetOperator(false);
    {
        TestRaid kRaid(true);
        // For the leader the expedition invitation 1021 takes the place of the party invitation 2.
        // A plain member gets neither, which leaves six entries.
        EXPECT_EQ(Tags(), (std::vector<std::int32_t>{9, 18, 1001, 1021, 1002, 13, 9}));
    }
    {
        TestRaid kRaid(false);
        EXPECT_EQ(Tags(), (std::vector<std::int32_t>{9, 18, 1001, 1002, 13, 9}));
    }
}

TEST_F(ChatBoardFlexTest, NameMenuCommandsReachTheGameWithThePickedName) {
    ChatBoardFlex* pkBoard = MakeRowsBoard(3, 10);
    pkBoard->AddText(CHAT_NORMAL, "{color,#FFFF00,[Bob]} : hi");
    pkBoard->Update(0.0f);
    // This pick stores the name that the commands below act on; no line is clicked again
    // afterwards.
    Click(pkBoard, RkWin::MSG_RBUTTON_PRESSED, 2);
    // Discards whatever the click recorded, so the list compared below holds the commands' calls
    // alone.
    TakeCalls();
    auto Choose = [&](std::int32_t iCommand) {
        // The choice is sent as if it came from the menu, whether or not the menu lists it. That
        // is how command 12, an operator's entry, can be tried without operator state.
        PopupMenuChoice kChoice{iCommand, 0, 0};
        pkBoard->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, pkBoard->GetMenu());
    };
    for (std::int32_t iCommand : {1001, 2, 1002, 13, 12}) {
        Choose(iCommand);
    }
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SendFriendAddReq Bob", "SendPartyInviteReq Bob",
                                                     "SendChatBlock3 Bob", "SendNameAction95 Bob",
                                                     "SendChatReq \"&pfind Bob\""}));
    // The expedition invitation asks for a leader first.
    Choose(1021);
    EXPECT_TRUE(TakeCalls().empty());
    {
        TestRaid kRaid(true);
        Choose(1021);
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SendRaidInviteReq Bob"});
    }
    m_pkParent->m_kCalls.clear();
    // With the target emptied, "Bob" can only come back from the name the board itself kept at the
    // click.
    g_kWhisperTarget = {};
    Choose(18);
    EXPECT_EQ(CharNameText(g_kWhisperTarget), "Bob");
    EXPECT_EQ(m_pkParent->m_kCalls, std::vector<std::string>{"open"});
}

TEST_F(ChatBoardFlexTest, StripWhisperPrefixLeavesTheBareName) {
    struct StripCase {
        const char* m_pcIn;
        const char* m_pcOut;
    };
    // The space belongs to the prefix: "Tom" does not lose its "To", and "From" with nothing after
    // it stays whole.
    for (const StripCase& kCase : {StripCase{"From Bob", "Bob"}, StripCase{"To Ann", "Ann"},
                                   StripCase{"Tom", "Tom"}, StripCase{"From", "From"}}) {
        // The name is shortened in place, so the test needs a writable copy and not the string
        // literal.
        char acName[32];
        std::snprintf(acName, sizeof(acName), "%s", kCase.m_pcIn);
        ChatBoardFlex::StripWhisperPrefix(acName);
        EXPECT_STREQ(acName, kCase.m_pcOut);
    }
}

} // namespace
