// The text windows of edit boxes: the IME window draws the composition inside the text
// at the caret, a password window draws one "*" a byte, a window without a font ignores
// its control.

#include "ui/RkWinEditText.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextEditModel.h"
#include "tests/ui/TextTestSupport.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkEditWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace platform;

// Keyboard focus is state shared by the whole program, so it is reset before and after each test;
// otherwise a control focused in one test could receive the messages of the next.
class RkWinEditTextTest : public WinMgrTest {
protected:
    void SetUp() override {
        WinMgrTest::SetUp();
        ResetKeyboardFocusState();
        m_spFont = fonttest::MakeFont();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an unready
        // font.
        ASSERT_TRUE(m_spFont->IsReady());
    }
    void TearDown() override {
        ResetKeyboardFocusState();
        WinMgrTest::TearDown();
    }

    // Sends a message the way the window procedure would, to whichever control has the focus, so
    // SetFocus must come first. Without a composition the IME fields keep their defaults.
    static void DispatchEditMessage(std::uint32_t id, std::uintptr_t wparam = 0,
                                    std::intptr_t lparam = 0, const char* composition = nullptr,
                                    int cursor = 0) {
        WindowMessage message;
        message.m_uiMessage = id;
        message.m_uiWParam = wparam;
        message.m_iLParam = lparam;
        if (composition) {
            std::strcpy(message.m_acImeText, composition);
            message.m_iImeCursor = cursor;
        }
        DispatchToKeyboardFocus(message);
    }

    NiPointer<RkFont> m_spFont;
};

TEST_F(RkWinEditTextTest, TheImeWindowDrawsTheCompositionAtTheCaret) {
    RkWinImeEditText* window =
        RkWinImeEditText::New(0, 0, 300, 24, m_spFont, nullptr, nullptr, "ime");
    ASSERT_NE(window, nullptr);
    RkImeEditWinPtr control =
        RkImeEditWin::New(WS_CHILD_VISIBLE, 1, 32, false, nullptr, nullptr, true);
    control->SetOwnerWin(window);
    control->SetFocus();
    for (char c : std::string("ab")) {
        // A key-down carries the virtual key, which for letters is the upper-case code: 'a' gives
        // 0x41. The formula holds for lower-case letters only; the character itself follows in
        // WM_CHAR.
        DispatchEditMessage(WM_KEYDOWN, static_cast<std::uint8_t>(c - 'a' + 'A'));
        DispatchEditMessage(WM_CHAR, static_cast<std::uint8_t>(c));
    }
    // The window is brought up to date with its control in the request pass, so each check of the
    // window comes after one.
    m_kMgr.ProcessRequests();
    EXPECT_EQ(window->GetCompositionX(), 0); // nothing composed
    DispatchEditMessage(WM_IME_STARTCOMPOSITION);
    DispatchEditMessage(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS,
                        "\xC7\xCF", 2); // "하"
    m_kMgr.ProcessRequests();
    auto* geometry = NiDynamicCast<RkImeEditTextGeometry>(window->GetTextGeometry());
    ASSERT_NE(geometry, nullptr);
    EXPECT_STREQ(geometry->GetComposition(), "\xC7\xCF");
    EXPECT_STREQ(geometry->GetText(), "ab\xC7\xCF");
    // Counted in bytes and placed before the composition: 2 is the end of "ab", although the text
    // shown is 4 bytes long.
    EXPECT_EQ(geometry->GetCaret(), 2);
    // The clause starts where "ab" ends.
    SpSize ab;
    // Measured with the same font, so the expected position does not depend on glyph widths
    // written down here.
    m_spFont->GetTextExtent("ab", 2, ab);
    EXPECT_EQ(window->GetCompositionX(), ab.cx);
    // Drawn inside the text: three glyphs, the composition's in the clause colour.
    geometry->Layout();
    const auto quads = texttest::Quads(*geometry);
    // Four bytes give three quads, because the two composed bytes form one double-byte character.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FALSE(texttest::SameColor(quads[0].m_kColor, quads[2].m_kColor));
    // The commit: the composition ends and its bytes become text.
    DispatchEditMessage(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    DispatchEditMessage(WM_IME_ENDCOMPOSITION);
    DispatchEditMessage(WM_CHAR, 0xC7);
    DispatchEditMessage(WM_CHAR, 0xD1);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(geometry->GetComposition(), nullptr);
    EXPECT_STREQ(geometry->GetText(), "ab\xC7\xD1");
    EXPECT_EQ(window->GetCompositionX(), 0);
}

TEST_F(RkWinEditTextTest, APasswordWindowDrawsOneStarAByte) {
    RkWinPasswdText* window =
        RkWinPasswdText::New(0, 0, 300, 24, m_spFont, nullptr, "ab\xC7\xD1", "password");
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetText(), "ab\xC7\xD1");
    window->GetTextGeometry()->Layout();
    // Four stars for three characters, as the double-byte one counts twice. GetText still returns
    // the real text.
    EXPECT_EQ(texttest::Quads(*window->GetTextGeometry()).size(), 4u);
}

TEST_F(RkWinEditTextTest, AWindowWithoutAFontHasNoGeometryAndIgnoresItsControl) {
    RkWinEditText* window = RkWinEditText::New(0, 0, 100, 20, nullptr, nullptr, "x", "plain");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTextGeometry(), nullptr);
    EXPECT_FALSE(window->GetKeepEndVisible());
    RkEditWinPtr control = RkEditWin::New(WS_CHILD_VISIBLE, 0, 32, false, nullptr, nullptr);
    control->SetOwnerWin(window);
    control->SetFocus();
    DispatchEditMessage(WM_CHAR, 'a');
    // The 'a' typed before gives the control something to lose, so the empty text below shows that
    // releasing Alt cleared it.
    DispatchEditMessage(WM_KEYUP, 0x12); // Alt: the control is emptied all the same
    m_kMgr.ProcessRequests();
    EXPECT_EQ(window->GetText(), nullptr);
    EXPECT_STREQ(control->GetText(), "");
    // Events with no control are ignored.
    window->OnEditChanged(0, 0);
    // Nothing is checked afterwards: the test passes if both calls return without touching the
    // missing control.
    window->OnEditAltUp(0, 0);
}

} // namespace
