// The layout builder's edit boxes: the field's picture at the node and the box over it,
// each at its own offset from the node and the origin.

#include "tests/ui/DialogTestSupport.h"
#include "ui/EditWin.h"
#include "ui/ImeEditWin.h"
#include "ui/RkEditWin.h"
#include "ui/UIUtil.h"

namespace {

constexpr const char* kUIUtilEditLayout = R"(root UIUtilEditTest
texture field color 20 20 30 255 size 8 8
quad Field 15 25 100 18 texture field
)";

class UIUtilEditBoxTest : public DialogTest {
protected:
    const char* GetLayoutDescription() const override { return kUIUtilEditLayout; }
    void SetUp() override {
        DialogTest::SetUp();
        m_kBuilder.SetParent(m_pkParent);
        m_kBuilder.SetOrigin(5, 5);
        m_kBuilder.SetLayout(m_spLayout);
    }
    void TearDown() override {
        m_kBuilder.SetLayout(nullptr);
        DialogTest::TearDown();
    }
    // The sprite the builder put under the parent before the box.
    RkWinSpr* FieldSprite() {
        std::int32_t index = 0;
        while (RkWin* pkChild = m_pkParent->GetNextChildWin(index)) {
            if (auto* pkSprite = NiDynamicCast<RkWinSpr>(pkChild)) {
                return pkSprite;
            }
        }
        return nullptr;
    }
    UIUtil m_kBuilder;
};

// The field's picture stands at the node less the origin; the plain box 2 pixels right,
// 4 lower and 10 wider, the IME box 2 right, 2 lower and 3 narrower.
TEST_F(UIUtilEditBoxTest, EachEditBoxStandsAtItsOffsetFromTheNode) {
    struct Case {
        bool m_bIme;
        std::int32_t x, y, w;
        int m_iSubmitKeys;
        bool m_bClearOnSubmit;
    };
    for (const Case& c : {Case{false, 12, 24, 110, RkEditWin::KEY_ENTER, true},
                          Case{true, 12, 22, 97, 0, false}}) {
        SCOPED_TRACE(c.m_bIme ? "IME box" : "plain box");
        ReloadLayout();
        m_kBuilder.SetLayout(m_spLayout);
        m_pkParent->DestroyChildWins();
        EditWin* pkBox =
            c.m_bIme ? m_kBuilder.CreateImeEditBox("Field", 12, EditWin::STYLE_NUMBER, nullptr,
                                                   c.m_bClearOnSubmit)
                     : m_kBuilder.CreateEditBox("Field", 12, EditWin::STYLE_NUMBER, nullptr,
                                                c.m_bClearOnSubmit);
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetParentWin(), m_pkParent);
        RkWinSpr* pkSprite = FieldSprite();
        ASSERT_NE(pkSprite, nullptr);
        EXPECT_EQ(pkSprite->GetX(), 10);
        EXPECT_EQ(pkSprite->GetY(), 20);
        EXPECT_EQ(pkBox->GetX(), c.x);
        EXPECT_EQ(pkBox->GetY(), c.y);
        EXPECT_EQ(pkBox->GetWidth(), c.w);
        EXPECT_EQ(pkBox->GetHeight(), 18);
        EXPECT_EQ(pkBox->GetStyle(), EditWin::STYLE_NUMBER);
        EXPECT_EQ(pkBox->GetEditControl()->GetFlags(), c.m_iSubmitKeys);
        EXPECT_EQ(pkBox->GetEditControl()->GetMaxLength(), 12);
        EXPECT_EQ(pkBox->GetEditControl()->GetClearOnSubmit(), c.m_bClearOnSubmit);
        EXPECT_EQ(NiDynamicCast<ImeEditWin>(pkBox) != nullptr, c.m_bIme);
    }
}

TEST_F(UIUtilEditBoxTest, AMissingNodeMakesNoBox) {
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(m_kBuilder.CreateEditBox("Missing", 12, EditWin::STYLE_PLAIN, nullptr, true), nullptr);
    EXPECT_EQ(m_kBuilder.CreateImeEditBox("Missing", 12, EditWin::STYLE_PLAIN, nullptr, true),
              nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
}

} // namespace
