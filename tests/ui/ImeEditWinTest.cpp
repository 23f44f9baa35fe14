// IME edit boxes and their candidate list: the list's lines from a candidate record, its
// size and place at the composition, the boxes' parts, their caret with and without the
// focus, and the system candidate window's place.

#include "engine/geometry/NiScreenElements.h"
#include "platform/WindowMessages.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/ImeCandListWin.h"
#include "ui/ImeEditWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinEditText.h"
#include "ui/RkWinFactory.h"

#include <cstring>
#include <filesystem>

namespace {

// An IME box whose framework focus the test can drop without touching the keyboard, so
// that the control keeps composing.
class ImeEditWinTestBox : public ImeEditWin {
public:
    void ForgetFrameworkFocus() { ForgetFocus(); }
};

class ImeEditWinTest : public DialogTest {
protected:
    static RkImeCandidates Record(std::uint32_t uiCount, std::uint32_t uiPageSize,
                                  std::uint32_t uiPageStart, std::int32_t iSelection,
                                  std::initializer_list<const char*> kTexts) {
        RkImeCandidates kRecord;
        kRecord.m_uiCount = uiCount;
        kRecord.m_uiPageSize = uiPageSize;
        kRecord.m_uiPageStart = uiPageStart;
        kRecord.m_iSelection = iSelection;
        kRecord.m_ucOpen = 1;
        int i = 0;
        for (const char* pcText : kTexts) {
            std::strcpy(kRecord.m_aacText[i++], pcText);
        }
        return kRecord;
    }

    ImeCandListWin* MakeList() {
        ImeCandListWin* pkList = ImeCandListWin::New(m_pkParent);
        EXPECT_NE(pkList, nullptr);
        return pkList;
    }

    // "<text>|<r,g,b>" of each line, "" for an empty one.
    static std::vector<std::string> Shown(ImeCandListWin* pkList) {
        std::vector<std::string> kLines;
        for (int i = 0; i < ImeCandListWin::kLineCount; ++i) {
            RkWinText* pkLine = pkList->GetLine(i);
            const char* pcText = pkLine->GetText();
            if (!pcText) {
                kLines.emplace_back();
                continue;
            }
            const NiColor kColor = pkLine->GetTextGeometry()->GetColorRGB();
            kLines.push_back(std::string(pcText) + "|" + std::to_string(int(kColor.r * 255)) +
                             "," + std::to_string(int(kColor.g * 255)) + "," +
                             std::to_string(int(kColor.b * 255)));
        }
        return kLines;
    }

    static void DispatchImeMessage(std::uint32_t uiId, std::intptr_t lparam = 0,
                                   const char* pcComposition = nullptr, int iCursor = 0) {
        platform::WindowMessage kMessage;
        kMessage.m_uiMessage = uiId;
        kMessage.m_iLParam = lparam;
        if (pcComposition) {
            std::strcpy(kMessage.m_acImeText, pcComposition);
            kMessage.m_iImeCursor = iCursor;
        }
        platform::DispatchToKeyboardFocus(kMessage);
    }

    // Types "ab", then composes "하" with the cursor after it.
    void TypeAndCompose() {
        for (char c : std::string("ab")) {
            platform::WindowMessage kKey;
            kKey.m_uiMessage = platform::WM_KEYDOWN;
            kKey.m_uiWParam = static_cast<std::uint8_t>(c - 'a' + 'A');
            platform::DispatchToKeyboardFocus(kKey);
            kKey.m_uiMessage = platform::WM_CHAR;
            kKey.m_uiWParam = static_cast<std::uint8_t>(c);
            platform::DispatchToKeyboardFocus(kKey);
        }
        DispatchImeMessage(platform::WM_IME_STARTCOMPOSITION);
        DispatchImeMessage(platform::WM_IME_COMPOSITION,
                           platform::GCS_COMPSTR | platform::GCS_COMPATTR | platform::GCS_CURSORPOS,
                           "\xC7\xCF", 2);
        m_kMgr.ProcessRequests();
    }
};

TEST_F(ImeEditWinTest, TheListShowsThePageOfAFedRecord) {
    ImeCandListWin* pkList = MakeList();
    ASSERT_NE(pkList, nullptr);
    EXPECT_FALSE(pkList->IsShown());
    const std::string kNone;
    struct Case {
        const char* m_pcName;
        RkImeCandidates m_kRecord;
        std::vector<std::string> m_kLines;
    };
    const Case kCases[] = {
        {"second selected",
         Record(20, 3, 9, 1, {"\xB0\xA1 ", "\xB3\xAA ", ""}),
         {"1: \xB0\xA1 |255,255,255", "2: \xB3\xAA |0,255,0", "3:  |255,255,255", kNone, kNone,
          kNone, kNone, kNone, kNone, "(11/20)|255,255,255"}},
        // A keyboard layout that reports no selection: nothing green, the counter shows
        // the page start.
        {"no selection",
         Record(20, 2, 9, -1, {"a ", "b "}),
         {"1: a |255,255,255", "2: b |255,255,255", kNone, kNone, kNone, kNone, kNone, kNone,
          kNone, "(9/20)|255,255,255"}},
        // A page of no candidates shows only the counter.
        {"empty page",
         Record(4, 0, 0, 10, {"a "}),
         {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, "(11/4)|255,255,255"}},
        // A page larger than the nine places shows nine.
        {"page of twelve",
         Record(12, 12, 0, 8, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}),
         {"1: a|255,255,255", "2: b|255,255,255", "3: c|255,255,255", "4: d|255,255,255",
          "5: e|255,255,255", "6: f|255,255,255", "7: g|255,255,255", "8: h|255,255,255",
          "9: i|0,255,0", "(9/12)|255,255,255"}},
    };
    for (const Case& c : kCases) {
        pkList->ShowCandidates(c.m_kRecord);
        EXPECT_TRUE(pkList->IsShown()) << c.m_pcName;
        EXPECT_EQ(Shown(pkList), c.m_kLines) << c.m_pcName;
    }
    // No candidates at all: the list hides and its lines are emptied.
    pkList->ShowCandidates(RkImeCandidates());
    EXPECT_FALSE(pkList->IsShown());
    EXPECT_EQ(Shown(pkList), std::vector<std::string>(10));
    // Only the nine candidate lines take a candidate.
    EXPECT_TRUE(pkList->SetLine(8, "x", 1, 2, 3));
    EXPECT_FALSE(pkList->SetLine(9, "x", 1, 2, 3));
    EXPECT_FALSE(pkList->SetLine(-1, "x", 1, 2, 3));
}

TEST_F(ImeEditWinTest, TheListFitsItsLinesAndStandsAboveTheCompositionOrBelowTheBox) {
    ImeCandListWin* pkList = MakeList();
    ASSERT_NE(pkList, nullptr);
    // Never under the mouse, whatever its box.
    EXPECT_EQ(pkList->GetWidth(), 0);
    EXPECT_EQ(pkList->GetHeight(), 0);
    pkList->Show(true);
    EXPECT_FALSE(pkList->IsInside(pkList->GetX() + 1, pkList->GetY() + 1));

    pkList->ShowCandidates(Record(2, 2, 0, 0, {"long candidate ", "x "}));
    SpSize kWide, kCounter, kShort;
    RkFont* pkFont = pkList->GetLine(0)->GetFont();
    pkFont->GetTextExtent("1: long candidate ", 18, kWide);
    pkFont->GetTextExtent("2: x ", 5, kShort);
    pkFont->GetTextExtent("(1/2)", 5, kCounter);
    const int iHeight = kWide.cy + 2 + kShort.cy + 2 + kCounter.cy + 2;
    pkList->FitAndPlace(30, 100, 24);
    EXPECT_EQ(pkList->GetBoxWidth(), kWide.cx + 14);
    EXPECT_EQ(pkList->GetBoxHeight(), iHeight + 14);
    EXPECT_EQ(pkList->GetX(), 30);
    EXPECT_EQ(pkList->GetY(), 100 - 14 - iHeight);
    pkList->SetBelow(true);
    pkList->FitAndPlace(30, 100, 24);
    EXPECT_EQ(pkList->GetY(), 24);
}

TEST_F(ImeEditWinTest, TheBoxesHaveTheImeControlTextWindowAndList) {
    for (std::uint32_t uiStyle : {EditWin::STYLE_PLAIN, EditWin::STYLE_PASSWORD}) {
        ImeEditWin* pkBox =
            ImeEditWin::New(10, 10, 200, 24, m_pkParent, uiStyle, 32, 1, true, 0, true, 99);
        ASSERT_NE(pkBox, nullptr);
        ASSERT_NE(pkBox->GetImeControl(), nullptr);
        EXPECT_TRUE(pkBox->GetImeControl()->GetDropFocusOnSystemKeys());
        EXPECT_NE(NiDynamicCast<RkWinImeEditText>(pkBox->GetTextWin()), nullptr)
            << "every style draws the composition";
        ASSERT_NE(pkBox->GetCandList(), nullptr);
        EXPECT_EQ(pkBox->GetCandList()->GetParentWin(), pkBox);
        EXPECT_FLOAT_EQ(pkBox->GetCandList()->GetAlpha(), 1.0f);
        EXPECT_FALSE(pkBox->HasComposition());
        EXPECT_FALSE(pkBox->HasOpenCandidates());
    }
    // Without the frame texture the box works without a list.
    std::filesystem::remove(m_kData.Real("ResMenu/Common/FrameBox.tga"));
    ReleaseInterfaceTextures();
    platform::PathResolver::Instance().ForgetListings();
    ImeEditWinEx* pkEx =
        ImeEditWinEx::New(10, 40, 200, 24, m_pkParent, EditWin::STYLE_PLAIN, 32, 1, true, 0, true);
    ASSERT_NE(pkEx, nullptr);
    EXPECT_EQ(pkEx->GetCandList(), nullptr);
    pkEx->Update(1.0f);
}

TEST_F(ImeEditWinTest, AnUnfocusedBoxStillMovesItsListWithTheComposition) {
    auto* pkBox = NewRegisteredWindow<ImeEditWinTestBox>([this](ImeEditWinTestBox& kBox) {
        return kBox.CreateIme(10, 10, 200, 24, m_pkParent, EditWin::STYLE_PLAIN, 32, 1, true, 0,
                              true);
    });
    ASSERT_NE(pkBox, nullptr);
    ImeCandListWin* pkList = pkBox->GetCandList();
    ASSERT_NE(pkList, nullptr);
    pkBox->Update(1.0f);
    EXPECT_EQ(pkList->GetX(), 0);
    EXPECT_EQ(pkList->GetY(), -14);

    pkBox->TakeFocus();
    TypeAndCompose();
    ASSERT_TRUE(pkBox->HasComposition());
    auto* pkText = NiDynamicCast<RkWinImeEditText>(pkBox->GetTextWin());
    ASSERT_NE(pkText, nullptr);
    SpSize kAb;
    pkBox->GetFont()->GetTextExtent("ab", 2, kAb);
    ASSERT_EQ(pkText->GetCompositionX(), kAb.cx);
    pkBox->Update(1.0f);
    EXPECT_EQ(pkList->GetX(), kAb.cx);
    EXPECT_EQ(pkList->GetY(), pkText->GetCompositionY() - 14);
    // SDL reports no candidates: while composing, the game's list stays hidden and empty.
    EXPECT_FALSE(pkBox->HasOpenCandidates());
    EXPECT_FALSE(pkList->IsShown());
    const char* pcFirst = pkList->GetLine(0)->GetText();
    EXPECT_TRUE(!pcFirst || *pcFirst == '\0') << pcFirst;
    // The system's candidate window goes beside the composition on the screen.
    std::int32_t x = 0, y = 0;
    pkBox->GetScreenPos(x, y);
    EXPECT_EQ(platform::GetTextInputRect(),
              (platform::TextInputRect{x + kAb.cx, y + pkText->GetCompositionY(), 1, 24}));

    pkBox->ForgetFrameworkFocus();
    ASSERT_TRUE(pkBox->HasComposition());
    pkList->SetPos(77, 77);
    for (float fTime : {2.0f, 3.0f, 4.0f}) {
        pkBox->Update(fTime);
        EXPECT_FALSE(pkBox->IsCaretShown()) << "no caret without the focus";
        EXPECT_EQ(pkList->GetX(), kAb.cx);
    }
}

TEST_F(ImeEditWinTest, TheCaretStandsAfterTheTextOrInTheMiddleOfACentredExBox) {
    ImeEditWin* pkBox =
        ImeEditWin::New(10, 10, 200, 24, m_pkParent, EditWin::STYLE_PLAIN, 32, 1, true, 0, true);
    ASSERT_NE(pkBox, nullptr);
    pkBox->TakeFocus();
    pkBox->Update(1.0f);
    EXPECT_FLOAT_EQ(pkBox->GetCaret()->GetTranslate().x, 1.0f);
    pkBox->SetTextAtEnd("ab");
    m_kMgr.ProcessRequests();
    pkBox->Update(1.0f);
    SpSize kAb;
    pkBox->GetFont()->GetTextExtent("ab", 2, kAb);
    EXPECT_FLOAT_EQ(pkBox->GetCaret()->GetTranslate().x, static_cast<float>(kAb.cx + 1));
    pkBox->DropFocus(true);

    ImeEditWinEx* pkEx =
        ImeEditWinEx::New(10, 40, 200, 24, m_pkParent, EditWin::STYLE_PLAIN, 32, 1, true, 0, true);
    ASSERT_NE(pkEx, nullptr);
    pkEx->SetTextAlign(RkTextGeometry::FORMAT_CENTRE);
    pkEx->SetScrollToEnd(false);
    pkEx->TakeFocus();
    pkEx->Update(1.0f);
    EXPECT_FLOAT_EQ(pkEx->GetCaret()->GetTranslate().x, 101.0f);
    EXPECT_FLOAT_EQ(pkEx->GetCaret()->GetTranslate().y, 0.0f);
    // Keeping the end in view, a centred text that fits is still drawn centred (in the
    // text's clip rectangle): the caret still starts in the middle.
    pkEx->SetScrollToEnd(true);
    pkEx->Update(1.0f);
    const RECT& kExClip = pkEx->GetTextWin()->GetTextGeometry()->GetClipRect();
    EXPECT_FLOAT_EQ(pkEx->GetCaret()->GetTranslate().x,
                    static_cast<float>((kExClip.right - kExClip.left) / 2 + 1));
}

// A centred plain box (the creation screen's name box) keeps its caret where the centred
// text is drawn: in the middle while empty, after the last character as it grows.
TEST_F(ImeEditWinTest, TheCaretOfACentredBoxFollowsTheCentredText) {
    ImeEditWin* pkBox =
        ImeEditWin::New(10, 10, 200, 24, m_pkParent, EditWin::STYLE_PLAIN, 32, 1, true, 0, true);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetTextAlign(5); // centred both ways
    pkBox->TakeFocus();
    pkBox->Update(1.0f);
    // The text is centred in its clip rectangle.
    const RECT& kClip = pkBox->GetTextWin()->GetTextGeometry()->GetClipRect();
    const int iWidth = kClip.right - kClip.left;
    EXPECT_FLOAT_EQ(pkBox->GetCaret()->GetTranslate().x, static_cast<float>(iWidth / 2 + 1));
    pkBox->SetTextAtEnd("ab");
    m_kMgr.ProcessRequests();
    pkBox->Update(1.0f);
    SpSize kAb;
    pkBox->GetFont()->GetTextExtent("ab", 2, kAb);
    EXPECT_FLOAT_EQ(pkBox->GetCaret()->GetTranslate().x,
                    static_cast<float>((iWidth - kAb.cx) / 2 + kAb.cx + 1));
}

} // namespace
