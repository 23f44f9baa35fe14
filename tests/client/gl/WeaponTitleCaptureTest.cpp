// The weapon title registration window drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data: a sword made by "Smith" with the slime's title in its
// first row and the kebing's in its third, its second row open for a licence. Compared
// with WeaponTitle.png (written instead when WEAPON_TITLE_WRITE_REFERENCE is "1"; a
// changed reference is a reviewed change). Nothing here runs on the clock.

#include "data/Item.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/IconSlotWin.h"
#include "ui/IconWin.h"
#include "windows/items/WeaponTitleWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kWeaponTitleShotTolerance = 24;
constexpr double kWeaponTitleShotOutlierShare = 0.01;

class WeaponTitleCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        IconWin::ReleaseSharedTemplates();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
};

TEST_F(WeaponTitleCaptureTest, ASwordWithTwoTitlesAndARowOpen) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("weapon_title", 320, 350));
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    ItemRecord kRecord;
    kRecord.SetItemId(143);
    std::memcpy(kRecord.m_aucBytes + ItemRecord::kAttributeOffset + 27, "Smith", 5);
    NiPointer<Item> spSword(ItemFactory::CreateFromInfo(&kRecord));
    auto* pkSword = dynamic_cast<ItemWeapon*>(spSword.Get());
    ASSERT_NE(pkSword, nullptr);
    pkSword->SetLicenceMobId(0, 1);
    pkSword->SetLicenceKillCount(0, 60);
    pkSword->SetLicenceMobId(1, 0xFFFF);
    pkSword->SetLicenceMobId(2, 3);
    pkSword->SetLicenceKillCount(2, 12);
    WeaponTitleWin* pkWin = WeaponTitleWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetPos(10, 10);
    m_pkMgr->Open(pkWin);
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_iSlot = 4;
    kContents.m_pkItem = spSword;
    RkWinDrop kDrag{nullptr, &kContents};
    ASSERT_TRUE(pkWin->GetTarget()->CanDropHere(&kDrag, 0, 0));
    EXPECT_EQ(pkWin->GetMakerName(), "Smith");
    const CaptureShot shot = Draw();
    const char* pcReference = std::getenv("WEAPON_TITLE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set WEAPON_TITLE_REFERENCE to the reference picture";
    if (CaptureWriteAsked("WEAPON_TITLE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kWeaponTitleShotTolerance, kWeaponTitleShotOutlierShare);
}

} // namespace
