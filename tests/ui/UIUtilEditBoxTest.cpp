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

TEST_F(UIUtilEditBoxTest, TheEditBoxStandsTwoRightAndFourLowerTenPixelsWider) {
    EditWin* pkBox = m_kBuilder.CreateEditBox("Field", 12, EditWin::STYLE_NUMBER, nullptr, true);
    ASSERT_NE(pkBox, nullptr);
    RkWinSpr* pkSprite = FieldSprite();
    ASSERT_NE(pkSprite, nullptr);
    EXPECT_EQ(pkSprite->GetX(), 10);
    EXPECT_EQ(pkSprite->GetY(), 20);
    EXPECT_EQ(pkBox->GetX(), 12);
    EXPECT_EQ(pkBox->GetY(), 24);
    EXPECT_EQ(pkBox->GetWidth(), 110);
    EXPECT_EQ(pkBox->GetHeight(), 18);
    EXPECT_EQ(pkBox->GetStyle(), EditWin::STYLE_NUMBER);
    EXPECT_EQ(pkBox->GetEditControl()->GetFlags(), RkEditWin::KEY_ENTER);
    EXPECT_EQ(pkBox->GetEditControl()->GetMaxLength(), 12);
    EXPECT_TRUE(pkBox->GetEditControl()->GetClearOnSubmit());
}

TEST_F(UIUtilEditBoxTest, TheImeEditBoxStandsTwoRightAndLowerThreePixelsNarrower) {
    ImeEditWin* pkBox =
        m_kBuilder.CreateImeEditBox("Field", 16, EditWin::STYLE_PLAIN, nullptr, false);
    ASSERT_NE(pkBox, nullptr);
    RkWinSpr* pkSprite = FieldSprite();
    ASSERT_NE(pkSprite, nullptr);
    EXPECT_EQ(pkSprite->GetX(), 10);
    EXPECT_EQ(pkSprite->GetY(), 20);
    EXPECT_EQ(pkBox->GetX(), 12);
    EXPECT_EQ(pkBox->GetY(), 22);
    EXPECT_EQ(pkBox->GetWidth(), 97);
    EXPECT_EQ(pkBox->GetEditControl()->GetFlags(), 0);
    EXPECT_FALSE(pkBox->GetEditControl()->GetClearOnSubmit());
}

TEST_F(UIUtilEditBoxTest, AMissingNodeMakesNoBox) {
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(m_kBuilder.CreateEditBox("Missing", 12, EditWin::STYLE_PLAIN, nullptr, true), nullptr);
    EXPECT_EQ(m_kBuilder.CreateImeEditBox("Missing", 12, EditWin::STYLE_PLAIN, nullptr, true),
              nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
}

} // namespace
