// The item tooltip alone, drawn by the window manager on the OpenGL device (llvmpipe) with
// the demo data's frame, money layout, texts and game font: a sword +3 with two random
// options, and a stack of potions with a store price (unit price and total in the four
// coins). Each is compared with its reference picture (written instead when
// ITEM_INFO_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/SingleDataTable.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "windows/items/ItemInfoWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kItemInfoShotWidth = 420;
constexpr std::uint32_t kItemInfoShotHeight = 260;
constexpr int kItemInfoShotTolerance = 24;
constexpr double kItemInfoShotOutlierShare = 0.01;

class ItemInfoCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartCapture("iteminfo", kItemInfoShotWidth, kItemInfoShotHeight));
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        AccountCharData& kMe = AccountCharData::Instance();
        m_ucSavedClass = kMe.GetClass();
        m_ucSavedLevel = kMe.GetLevel();
        kMe.SetClass(1);
        kMe.SetLevel(10);
        m_pkWin = ItemInfoWin::New(GetInterfaceTexture(1), 7, 7);
        ASSERT_NE(m_pkWin, nullptr);
        m_pkMgr->Open(m_pkWin);
    }
    void TearDown() override {
        AccountCharData::Instance().SetClass(m_ucSavedClass);
        AccountCharData::Instance().SetLevel(m_ucSavedLevel);
        SingleDataTable::Clear();
        WindowCaptureTest::TearDown();
    }

    // Shows the tooltip as the framework would for an icon at (8, 8) and compares it.
    void Compare(const char* pcVariable) {
        const char* pcReference = std::getenv(pcVariable);
        ASSERT_NE(pcReference, nullptr) << "set " << pcVariable << " to the reference picture";
        m_pkWin->OnTooltipShown();
        m_pkWin->SetPos(8, 8);
        m_pkWin->Show(true);
        const CaptureShot shot = Draw();
        if (CaptureWriteAsked("ITEM_INFO_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
            GTEST_SKIP() << "reference written to " << pcReference;
        }
        ExpectNearReference(pcReference, shot, kItemInfoShotTolerance, kItemInfoShotOutlierShare);
    }

    ItemInfoWin* m_pkWin = nullptr;
    std::uint8_t m_ucSavedClass = 0;
    std::uint8_t m_ucSavedLevel = 0;
};

TEST_F(ItemInfoCaptureTest, ASwordWithRandomOptions) {
    ItemRecord kRecord;
    kRecord.SetItemId(143);
    std::uint8_t* pucAttr = kRecord.m_aucBytes + ItemRecord::kAttributeOffset;
    pucAttr[0] = 3;
    for (std::size_t at : {7u, 13u, 19u, 48u, 51u, 54u}) {
        pucAttr[at] = pucAttr[at + 1] = 0xFF;
    }
    const std::uint8_t aucOptions[] = {2 << 1 | 1, 0, 2, 0, 7, 4, 0};
    std::memcpy(pucAttr + 64, aucOptions, sizeof(aucOptions));
    NiPointer<Item> spSword = ItemFactory::CreateFromInfo(&kRecord);
    ASSERT_NE(spSword, nullptr);
    m_pkWin->SetItem(spSword);
    ASSERT_GT(m_pkWin->GetPage().GetCount(), 8);
    Compare("ITEM_INFO_WEAPON_REFERENCE");
}

TEST_F(ItemInfoCaptureTest, PotionsWithAStorePrice) {
    ItemRecord kRecord;
    kRecord.SetItemId(211);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = 4;
    NiPointer<Item> spPotions = ItemFactory::CreateFromInfo(&kRecord);
    ASSERT_NE(spPotions, nullptr);
    m_pkWin->SetStoreItem(spPotions, 1234567);
    ASSERT_TRUE(m_pkWin->GetCoin(0, 1)->IsShown());
    Compare("ITEM_INFO_POTION_REFERENCE");
}

} // namespace
