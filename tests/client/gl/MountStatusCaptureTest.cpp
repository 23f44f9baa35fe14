// The mount status windows drawn by the window manager on the OpenGL device (llvmpipe)
// with the demo data: the demo's riding wolf, hungry (its hungry face, no start cap, "0/100"), over
// the demo cart of grade 3 (its name "(+3)", the grade's "(+2)" after its speed) at 80 of
// its 120 hunger, eating. Compared with MountStatus.png (written instead when
// MOUNT_STATUS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change). The
// eating face's two seconds run on the frame clock the test sets (g_fAppTime).

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "windows/character/FeedMoverWin.h"
#include "windows/character/RidePetWin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kMountShotTolerance = 24;
constexpr double kMountShotOutlierShare = 0.01;

class MountStatusCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        TextData2::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
};

TEST_F(MountStatusCaptureTest, AHungryWolfAndAnEatingCart) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("mount_status", 240, 160));
    DataFileCheckList::Instance().Reset();
    ASSERT_TRUE(LoadDataTables([](int) {}));
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    g_fAppTime = 10.0f;
    RidePetWin* pkRide = RidePetWin::New(nullptr);
    FeedMoverWin* pkMover = FeedMoverWin::New(nullptr);
    ASSERT_NE(pkRide, nullptr);
    ASSERT_NE(pkMover, nullptr);
    pkRide->SetRiding(1);
    pkRide->SetSpeed(4);
    pkMover->SetMover(1, 3);
    pkMover->SetHunger(80);
    pkMover->StartEating();
    pkRide->SetPos(5, 8);
    pkMover->SetPos(5, 84);
    m_pkMgr->Open(pkRide);
    m_pkMgr->Open(pkMover);
    // One second into the meal: still the eating face.
    g_fAppTime = 11.0f;
    const CaptureShot shot = Draw();
    EXPECT_EQ(pkMover->GetFace(), MountStatusWin::FACE_EATING);
    EXPECT_EQ(pkRide->GetFace(), MountStatusWin::FACE_HUNGRY);
    const char* pcReference = std::getenv("MOUNT_STATUS_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set MOUNT_STATUS_REFERENCE to the reference picture";
    if (CaptureWriteAsked("MOUNT_STATUS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kMountShotTolerance, kMountShotOutlierShare);
}

} // namespace
