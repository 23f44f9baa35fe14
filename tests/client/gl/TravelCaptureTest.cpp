// The travel dialogs alone, drawn by the window manager on the OpenGL device (llvmpipe)
// with the demo data: the gate channel window offering Eld and the north of Rou, and the
// town portal on Rou at level 10 after its fade (Rou shown as here, Eld open, the north
// of Rou needing level 20), the wing stone with an empty entry chosen and its preview of
// a point on Eld, the pet name editor with a name typed, the chat colour spin after its
// reveal (its glow on the swatch) and the class change offer to class 26 with its
// picture's light. Compared with GateChannel.png, MapLinkGate.png, WingStone.png,
// WingStoneMap.png, PetNameEdit.png, ChatColorSpin.png and ClassChange.png in
// TRAVEL_WINDOWS_REFERENCE_DIR (written instead when TRAVEL_WINDOWS_WRITE_REFERENCE is
// "1"; a changed reference is a reviewed change). The fade is stepped by the frame clock's
// frame time, never by the wall clock.

#include "data/AccountCharData.h"
#include "effects/EffectMgr.h"
#include "game/WingStoneBlock.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/PopupMenuItems.h"
#include "windows/system/ChatColorSpinWin.h"
#include "windows/system/ClassChangeWin.h"
#include "windows/system/GateChannelWin.h"
#include "windows/system/MapLinkGateWin.h"
#include "windows/system/PetNameEditWin.h"
#include "windows/system/WingStoneMapWin.h"
#include "windows/system/WingStoneWin.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kTravelShotTolerance = 24;
constexpr double kTravelShotOutlierShare = 0.01;
constexpr float kTravelFrameTime = 1.0f / 30.0f;

class TravelCaptureTest : public WindowCaptureTest {
protected:
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        FieldScene::Instance().SetMapName("Rou");
        AccountCharData::Instance().SetLevel(10);
    }
    void TearDown() override {
        FieldScene::Instance().SetMapName("nonMap");
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcFile) {
        CompareWithReference("TRAVEL_WINDOWS_REFERENCE_DIR", "TRAVEL_WINDOWS_WRITE_REFERENCE", pcFile, Draw(),
                             kTravelShotTolerance, kTravelShotOutlierShare);
    }
};

TEST_F(TravelCaptureTest, TheGateChannelOfferingTwoMaps) {
    ASSERT_NO_FATAL_FAILURE(Start("gate_channel", 310, 142));
    GateChannelWin* pkWin = PlaceTopLeft(GateChannelWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    std::uint8_t aucBody[GateRecord::kSize] = {};
    aucBody[0] = 1;                         // gate handle 1
    aucBody[10] = 0xF4, aucBody[11] = 0x01; // range 500
    aucBody[12] = 2;
    std::memcpy(aucBody + 13, "Eld", 3);
    std::memcpy(aucBody + 25, "RouN", 4);
    pkWin->Open(aucBody, sizeof(aucBody));
    pkWin->SetPos(5, 5);
    Compare("GateChannel.png");
}

TEST_F(TravelCaptureTest, TheTownPortalAfterItsFade) {
    ASSERT_NO_FATAL_FAILURE(Start("map_link_gate", 430, 260));
    MapLinkGateWin* pkWin = PlaceTopLeft(MapLinkGateWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    // One second of frames.
    for (int i = 0; i < 30; ++i) {
        pkWin->AdvanceFade(kTravelFrameTime);
    }
    ASSERT_TRUE(pkWin->IsReady());
    Compare("MapLinkGate.png");
}

TEST_F(TravelCaptureTest, TheWingStoneWithAnEmptyEntryChosen) {
    ASSERT_NO_FATAL_FAILURE(Start("wing_stone", 310, 230));
    WingStoneWin* pkWin = PlaceTopLeft(WingStoneWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(GetNamedSlotMenuItem(1, " 2. Empty Space", WingStoneBlock::kEmptyMap), nullptr);
    pkWin->SelectSavedPosition(1);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    Compare("WingStone.png");
    ReleasePopupMenuItems();
}

TEST_F(TravelCaptureTest, TheWingStonePreviewOfAPointOnEld) {
    ASSERT_NO_FATAL_FAILURE(Start("wing_stone_map", 550, 590));
    WingStoneMapWin* pkWin = PlaceTopLeft(WingStoneMapWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(pkWin->ShowPosition(2, 8000.0f, 8000.0f));
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    Compare("WingStoneMap.png");
}

TEST_F(TravelCaptureTest, ThePetNameEditorWithANameTyped) {
    ASSERT_NO_FATAL_FAILURE(Start("pet_name", 310, 160));
    PetNameEditWin* pkWin = PlaceTopLeft(PetNameEditWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    pkWin->SetTypedName("Buddy");
    pkWin->Update(0.0f);
    Compare("PetNameEdit.png");
}

TEST_F(TravelCaptureTest, TheChatColourSpinAfterItsReveal) {
    ASSERT_NO_FATAL_FAILURE(Start("chat_color", 270, 230));
    EffectMgr kEffects;
    kEffects.Initialize();
    ChatColorSpinWin* pkWin = PlaceTopLeft(ChatColorSpinWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    pkWin->Setup(3, 239, 1, 0);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    // Frames of the frame clock from the confirmation to the reveal of colour 3.
    pkWin->StartSpin(0.0f);
    int iFrame = 0;
    for (; !pkWin->IsRequestSent() && iFrame <= 7 * 30; ++iFrame) {
        pkWin->Step(static_cast<float>(iFrame) * kTravelFrameTime);
    }
    pkWin->SetResult(3);
    pkWin->Step(static_cast<float>(iFrame) * kTravelFrameTime);
    ASSERT_TRUE(pkWin->IsFinished());
    ASSERT_EQ(pkWin->GetShownColour(), 3);
    Compare("ChatColorSpin.png");
    m_pkMgr->Destroy(pkWin);
}

TEST_F(TravelCaptureTest, TheClassChangeOffer) {
    ASSERT_NO_FATAL_FAILURE(Start("class_change", 370, 340));
    EffectMgr kEffects;
    kEffects.Initialize();
    ClassChangeWin* pkWin = PlaceTopLeft(ClassChangeWin::New(nullptr));
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetClasses(26);
    pkWin->SetCost(1234567890123LL);
    m_pkMgr->Open(pkWin);
    pkWin->SetPos(5, 5);
    Compare("ClassChange.png");
    m_pkMgr->Destroy(pkWin);
}

} // namespace
