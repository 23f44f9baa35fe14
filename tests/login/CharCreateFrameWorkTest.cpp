// The character creation screen on the demo data with the window framework, logged in to
// the development server (every role in one process, as `make run` starts it): the room,
// the preview and the six windows after the start; the greeting that turns into the idle
// once; the class buttons, the description, the looks arrows, the stat chart, the turn
// buttons; the name checks and the creation request the server reads, its answer and
// refusals, and the new character entering the game through the zone server; a creation
// left unanswered; the lost connection.

#include "login/CharCreateFrameWork.h"
#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "login/CharCreateClassWin.h"
#include "login/CharCreateInfoWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/login/LoginServerTestSupport.h"
#include "tests/login/LoginToonTestSupport.h"
#include "tests/login/PreviewFacingTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/ImeEditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/character/ToolTipWin.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>
#include <memory>
#include <string>

namespace {

// Every geometry below the node, in walk order.
std::vector<NiGeometry*> CollectCharCreateGeometry(NiNode* pkNode) {
    std::vector<NiGeometry*> kFound;
    if (!pkNode) {
        return kFound;
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkChild)) {
            kFound.push_back(pkGeometry);
        } else if (auto* pkChildNode = NiDynamicCast<NiNode>(pkChild)) {
            const std::vector<NiGeometry*> kBelow = CollectCharCreateGeometry(pkChildNode);
            kFound.insert(kFound.end(), kBelow.begin(), kBelow.end());
        }
    }
    return kFound;
}

// A window's text, "" for none.
std::string CharCreateTestLabel(const RkWinText* pkText) {
    const char* pcText = pkText ? pkText->GetText() : nullptr;
    return pcText ? pcText : "";
}

std::string CharCreateTestText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Engine, demo data and tables, fonts, the model cache and the character manager, the
// window manager, and the world-manager connection logged in as "tester" (one character
// in slot 0 of level 12), then the creation screen started.
class CharCreateFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinInput();
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        // The select screen it returns to reads a room whose spots carry collision data.
        NiCollisionShutdown();
        NiCollisionInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        const std::string kDemoRoot = DemoDataRoot::Use().Root().string();
        ReleaseDataTables();
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        SetGameFace("verdana");
        ASSERT_TRUE(m_kWinMgr.Init());
        // The shared tooltip window comes through the client's services.
        InstallLoginServiceHooks();
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        AccountCharData::Instance().SetAccountName("tester");
        const auto key = DevServerWorldKey(3);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nworld 3 Lodestar 6\n"
                                              "char tester 0 Alpha 12 Rou\n"
                                              "char other 0 Taken_Name 5 Rou\n");
        ASSERT_TRUE(
            m_kServer.Start({"--role", "all", "--accounts", m_kData.Real("accounts.txt"), "--data",
                             kDemoRoot, "--keepalive-ms", "0", "--max-seconds", "120"}))
            << m_kServer.GetError();
        Net* pkWorld = NetMgr::Instance().GetWorld();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(m_kServer.RolePort("world"));
        m_pkFrame = new CharCreateFrameWork;
        Mgr().Register(new LoginWorldNetFrameWork);
        Mgr().Register(m_pkFrame);
        Mgr().Register(new CharSelectFrameWork);
        Mgr().Register(new ZoneLoginNetFrameWork);
        ZoneLoginNetFrameWork::ClearMarks();
        Mgr().Init();
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(Pump([] { return AccountCharData::Instance().GetCharSlotCount() == 1; }));
        ASSERT_TRUE(Mgr().Start(&CharCreateFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(m_pkFrame->GetClassWin());
        ASSERT_TRUE(m_pkFrame->GetAvatar());
    }
    void TearDown() override {
        Mgr().Shutdown();
        ZoneLoginNetFrameWork::ClearMarks();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        m_kWinMgr.Shutdown();
        GetLoginServices() = LoginServices();
        m_pkChars.reset();
        m_pkCache.reset();
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        ResetFontSlots();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        NiImageConverter::SetImageConverter(new NiImageConverter);
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
        ResetWinInput();
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    // Runs the manager's frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            Mgr().Update(m_fTime += 0.02f);
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }
    // Frames until the greeting has played out.
    void PlayOutGreeting() {
        ASSERT_TRUE(Pump([this] { return !m_pkFrame->IsWaitingForGreetingEnd(); }));
    }
    std::uint8_t ShapeClass() const { return m_pkFrame->GetShape()[0] >> 2 & 0x1F; }
    std::uint32_t ChartSequence() const {
        return m_pkFrame->GetStatWin()->GetChart()->GetTargetSequenceID();
    }

    RkWinMgr m_kWinMgr;
    TestDataRoot m_kData{"char_create"};
    DevServerProcess m_kServer;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    CharCreateFrameWork* m_pkFrame = nullptr;
    float m_fTime = 1.0f;
};

} // namespace

TEST_F(CharCreateFrameWorkTest, StartShowsTheRoomThePreviewAndTheWindows) {
    ASSERT_TRUE(m_pkFrame->GetCamera());
    NiNode* pkAnchor = m_pkFrame->GetAnchor();
    ASSERT_TRUE(pkAnchor);
    EXPECT_STREQ(pkAnchor->GetName(), "Avatar01");
    EXPECT_FLOAT_EQ(pkAnchor->GetScale(), 1.5f);
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetRootNode()->GetParent(), pkAnchor);
    ExpectPreviewFacesTheCamera(m_pkFrame->GetAvatar()->GetRootNode(), pkAnchor,
                                m_pkFrame->GetCamera());
    // Class 1, gender bit set, the first hair style, colour and face 0.
    EXPECT_EQ(m_pkFrame->GetShape(), (CharCreate::ShapeBytes{0x85, 0, 0, 0}));
    EXPECT_EQ(m_pkFrame->GetSlot(), -1);
    EXPECT_TRUE(m_pkFrame->IsWaitingForGreetingEnd());
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetCurrentCode(), CharCreateFrameWork::kGreetingAction);
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkFrame->GetInfoWin()),
                         static_cast<RkWin*>(m_pkFrame->GetViewCtrlWin()),
                         static_cast<RkWin*>(m_pkFrame->GetDescritWin()),
                         static_cast<RkWin*>(m_pkFrame->GetStatWin()),
                         static_cast<RkWin*>(m_pkFrame->GetOkCancelWin())}) {
        ASSERT_TRUE(pkWin);
    }
    CharCreateClassWin* pkClass = m_pkFrame->GetClassWin();
    EXPECT_TRUE(pkClass->GetClassButton(1)->IsToggled());
    // No character of level 60: the Sentinel stays locked behind its picture.
    EXPECT_FALSE(pkClass->GetSentinelButton()->IsShown());
    EXPECT_TRUE(pkClass->GetSentinelLock()->IsShown());
    ASSERT_TRUE(m_pkFrame->GetStatWin()->GetChart());
    EXPECT_EQ(ChartSequence(), 0u);
}

TEST_F(CharCreateFrameWorkTest, GreetingPlaysOutThenTheIdleStartsOnce) {
    PlayOutGreeting();
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetCurrentCode(), CharCreateFrameWork::kIdleAction);
    // The turn pose replaces the idle; no later frame brings the idle back by itself.
    m_pkFrame->PlayTurnPose();
    for (int i = 0; i < 100; ++i) {
        Mgr().Update(m_fTime += 0.02f);
    }
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetCurrentCode(), CharCreateFrameWork::kTurnAction);
}

TEST_F(CharCreateFrameWorkTest, ClassButtonsSetTheClassDescriptionAndChart) {
    PlayOutGreeting();
    CharCreateClassWin* pkClass = m_pkFrame->GetClassWin();
    CharCreateDescritWin* pkDescrit = m_pkFrame->GetDescritWin();
    struct Case {
        std::int32_t m_iCommand;
        std::uint8_t m_ucClass;
        std::uint32_t m_uiSequence;
    };
    const Case cases[] = {{2, 6, 1}, {1, 11, 2}, {3, 16, 3}, {4, 21, 4}, {0, 1, 0}};
    std::uint8_t ucPrevious = 1;
    for (const Case& c : cases) {
        pkClass->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(ShapeClass(), c.m_ucClass);
        EXPECT_EQ(m_pkFrame->GetShape()[0] & 0x83, 0x81) << "gender and low bits stay";
        EXPECT_TRUE(pkClass->GetClassButton(c.m_ucClass)->IsToggled());
        EXPECT_FALSE(pkClass->GetClassButton(ucPrevious)->IsToggled());
        EXPECT_TRUE(pkDescrit->GetClassIcon(c.m_ucClass)->IsShown());
        EXPECT_FALSE(pkDescrit->GetClassIcon(ucPrevious)->IsShown());
        EXPECT_EQ(ChartSequence(), c.m_uiSequence);
        // The preview is built again and greets again.
        EXPECT_TRUE(m_pkFrame->IsWaitingForGreetingEnd());
        ucPrevious = c.m_ucClass;
    }
    // The pressed class again rebuilds nothing.
    PlayOutGreeting();
    pkClass->OnCommand(0, 0);
    EXPECT_FALSE(m_pkFrame->IsWaitingForGreetingEnd());
}

TEST_F(CharCreateFrameWorkTest, DescriptionWrapsIntoTheScrolledList) {
    SlideListWin* pkList = m_pkFrame->GetDescritWin()->GetList();
    ASSERT_TRUE(pkList);
    // The Fighter's first text is longer than a row: it takes several rows; each text is
    // followed by an empty line.
    EXPECT_GT(pkList->GetRowCount(), 6);
    EXPECT_STREQ(pkList->GetCellText(pkList->GetRowCount() - 1, 0), "\n");
    EXPECT_EQ(m_pkFrame->GetDescritWin()->GetBar()->GetRange(), pkList->GetScrollRange());
    // Classes of the line name the tree's labels.
    EXPECT_NE(CharCreateTestLabel(m_pkFrame->GetDescritWin()->GetLabel(0)), "-");
}

// While the screen runs its outlines use the room's camera and a thinner width, and its
// windows share one hidden tooltip window; stopping gives both back.
TEST_F(CharCreateFrameWorkTest, TheRoomTakesTheOutlineAndTheSharedTooltipUntilItStops) {
    m_pkFrame->Stop(); // started again below, with the probe's settings
    EXPECT_EQ(GetSharedTooltipWin(), nullptr);
    {
        LoginToonProbe kToon;
        ASSERT_TRUE(m_pkFrame->Start(nullptr));
        kToon.ExpectTaken(m_pkFrame->GetCamera(), 0.0008f);
        RkWin* pkTip = GetSharedTooltipWin();
        ASSERT_NE(NiDynamicCast<ToolTipWin>(pkTip), nullptr);
        EXPECT_TRUE(m_kWinMgr.IsOpen(pkTip));
        EXPECT_FALSE(pkTip->IsShown());
        EXPECT_EQ(m_pkFrame->GetClassWin()->GetSentinelLock()->GetTooltipWin(), pkTip);

        m_pkFrame->Stop();
        kToon.ExpectGivenBack();
        EXPECT_EQ(GetSharedTooltipWin(), nullptr);
        EXPECT_FALSE(m_kWinMgr.IsRegistered(pkTip));
    }
    ASSERT_TRUE(m_pkFrame->Start(nullptr));
}

TEST_F(CharCreateFrameWorkTest, SentinelLineShowsTwoTreePicturesAndUnlocksWithALevel60Char) {
    CharCreateDescritWin* pkDescrit = m_pkFrame->GetDescritWin();
    pkDescrit->SetClass(26);
    pkDescrit->Refresh();
    for (std::int32_t i = 0; i < CharCreateDescritWin::kTreeSize; ++i) {
        EXPECT_EQ(pkDescrit->GetTreePicture(i)->IsShown(), i < 2) << i;
        // Classes 28 to 30 have no names: their labels are empty.
        if (i >= 2) {
            EXPECT_EQ(CharCreateTestLabel(pkDescrit->GetLabel(i)), "") << i;
        }
    }
    EXPECT_TRUE(pkDescrit->GetTreeArrow(0)->IsShown());
    for (std::int32_t i = 1; i < CharCreateDescritWin::kArrowCount; ++i) {
        EXPECT_FALSE(pkDescrit->GetTreeArrow(i)->IsShown()) << i;
    }

    // A second start with a character at the Sentinel level unlocks the button; the choice
    // and the class are those of a fresh screen.
    m_pkFrame->SetClass(16);
    m_pkFrame->Stop();
    CharSlotInfo kHigh;
    kHigh.Bytes()[24] = 60;
    kHigh.Bytes()[26] = 3;
    ASSERT_TRUE(AccountCharData::Instance().AddCharSlot(kHigh));
    ASSERT_TRUE(m_pkFrame->Start(nullptr));
    EXPECT_EQ(m_pkFrame->GetCurrentClass(), 1);
    EXPECT_EQ(m_pkFrame->GetShape()[0], 0x85);
    CharCreateClassWin* pkClass = m_pkFrame->GetClassWin();
    EXPECT_TRUE(pkClass->GetSentinelButton()->IsShown());
    EXPECT_FALSE(pkClass->GetSentinelLock()->IsShown());
    pkClass->OnCommand(5, 0);
    EXPECT_EQ(ShapeClass(), 26);
    EXPECT_TRUE(pkClass->GetSentinelButton()->IsToggled());
    EXPECT_EQ(ChartSequence(), 5u);
}

TEST_F(CharCreateFrameWorkTest, LooksArrowsWrapAndGenderResetsTheFace) {
    CharCreateInfoWin* pkInfo = m_pkFrame->GetInfoWin();
    CharCreate::ShapeBytes& kShape = m_pkFrame->GetShape();
    // Three grade-0 hair styles: left from 0 wraps to 2, right from 2 to 0.
    pkInfo->OnCommand(CharCreateInfoWin::CMD_HAIR_LEFT, 0);
    EXPECT_EQ(pkInfo->GetHairPosition(), 2);
    EXPECT_EQ(kShape[1], 2);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_HAIR_RIGHT, 0);
    EXPECT_EQ(kShape[1], 0);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_HAIR_RIGHT, 0);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_FACE_RIGHT, 0);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_FACE_RIGHT, 0);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_COLOR_LEFT, 0);
    EXPECT_EQ(kShape, (CharCreate::ShapeBytes{0x85, 1, 2, 2}));

    pkInfo->Update(0.0f);
    EXPECT_EQ(CharCreateTestLabel(pkInfo->GetLabel(CharCreateInfoWin::LABEL_GENDER)),
              CharCreateTestText(CharCreateInfoWin::kGenderText1));
    // The demo rows' names: face 2 and hair 1 (the hair's id).
    EXPECT_EQ(CharCreateTestLabel(pkInfo->GetLabel(CharCreateInfoWin::LABEL_FACE)),
              "\xBE\xF3\xB1\xBC 3"); // 얼굴 3
    EXPECT_EQ(CharCreateTestLabel(pkInfo->GetLabel(CharCreateInfoWin::LABEL_HAIR)),
              "\xB8\xD3\xB8\xAE 2"); // 머리 2

    // The gender arrow: first hair and face, colour 0; the face position starts again,
    // the hair position stays and the next right arrow moves on from it.
    pkInfo->OnCommand(CharCreateInfoWin::CMD_GENDER_RIGHT, 0);
    EXPECT_EQ(kShape, (CharCreate::ShapeBytes{0x05, 0, 0, 0}));
    EXPECT_EQ(pkInfo->GetFacePosition(), 0);
    EXPECT_EQ(pkInfo->GetHairPosition(), 1);
    pkInfo->OnCommand(CharCreateInfoWin::CMD_HAIR_RIGHT, 0);
    EXPECT_EQ(kShape[1], 2);
    pkInfo->Update(0.0f);
    EXPECT_EQ(CharCreateTestLabel(pkInfo->GetLabel(CharCreateInfoWin::LABEL_GENDER)),
              CharCreateTestText(CharCreateInfoWin::kGenderText0));
}

namespace {

// The bound radius of the preview's drawn torso ("BodyMesh0" of the body or the worn set):
// the class's cut shows in it.
float CharCreateTorsoRadius(NiNode* pkRoot) {
    float fRadius = 0.0f;
    for (NiGeometry* pkGeometry : CollectCharCreateGeometry(pkRoot)) {
        const char* pcName = pkGeometry->GetName();
        if (pcName && std::string_view(pcName) == "BodyMesh0" && !pkGeometry->GetAppCulled()) {
            fRadius = std::max(fRadius, pkGeometry->GetModelData()->GetBound().GetRadius());
        }
    }
    return fRadius;
}

} // namespace

// A class button and a looks arrow each change what the preview wears: every class its
// own cut, the next face another face model, the next hair another hair model, the next
// colour a detail map over the hair.
TEST_F(CharCreateFrameWorkTest, EachClassAndLooksArrowChangesThePreview) {
    CharCreateClassWin* pkClass = m_pkFrame->GetClassWin();
    std::vector<float> kRadii;
    for (std::int32_t iCommand : {0, 1, 2, 3, 4}) {
        pkClass->OnCommand(iCommand, 0);
        PlayOutGreeting();
        kRadii.push_back(CharCreateTorsoRadius(m_pkFrame->GetAvatar()->GetRootNode()));
        EXPECT_GT(kRadii.back(), 0.0f) << "class command " << iCommand;
    }
    for (std::size_t i = 0; i < kRadii.size(); ++i) {
        for (std::size_t j = i + 1; j < kRadii.size(); ++j) {
            EXPECT_NE(kRadii[i], kRadii[j]) << "class commands " << i << " and " << j << " look alike";
        }
    }
    pkClass->OnCommand(0, 0);
    PlayOutGreeting();
    CharCreateInfoWin* pkInfo = m_pkFrame->GetInfoWin();
    const CharShape& kShape = m_pkFrame->GetAvatar()->GetShape();
    NiAVObjectPtr spFace = kShape.GetFaceModel();
    pkInfo->OnCommand(CharCreateInfoWin::CMD_FACE_RIGHT, 0);
    EXPECT_NE(kShape.GetFaceModel(), spFace) << "the next face wears the same head";
    EXPECT_NE(kShape.GetFaceModelNumber(), 0);

    // The hair model's meshes are named after the model.
    const auto hairMeshes = [&kShape] {
        std::string kNames;
        for (NiGeometry* pkGeometry : CollectCharCreateGeometry(NiDynamicCast<NiNode>(kShape.GetHairPart(0)))) {
            kNames += std::string(pkGeometry->GetName() ? pkGeometry->GetName() : "") + " ";
        }
        return kNames;
    };
    const std::string kHairMeshes = hairMeshes();
    EXPECT_FALSE(kHairMeshes.empty());
    pkInfo->OnCommand(CharCreateInfoWin::CMD_HAIR_RIGHT, 0);
    EXPECT_NE(hairMeshes(), kHairMeshes) << "the next hair wears the same model";

    pkInfo->OnCommand(CharCreateInfoWin::CMD_COLOR_RIGHT, 0);
    bool bDetail = false;
    for (NiGeometry* pkGeometry : CollectCharCreateGeometry(NiDynamicCast<NiNode>(kShape.GetHairPart(0)))) {
        auto* pkTexturing =
            static_cast<NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING));
        const NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetDetailMap() : nullptr;
        bDetail = bDetail || (pkMap && pkMap->GetTexture());
    }
    EXPECT_TRUE(bDetail) << "the next colour lays no detail map over the hair";
}

TEST(CharCreateInfoWinStep, WrapsBothWaysAndRestartsAnOutgrownPosition) {
    struct Case {
        AppearanceList m_kList;
        std::int32_t m_iFrom;
        bool m_bForward;
        std::int32_t m_iTo;
        std::uint8_t m_ucValue;
    };
    const Case cases[] = {
        {{7, 8, 9}, 0, false, 2, 9}, {{7, 8, 9}, 2, true, 0, 7}, {{7, 8, 9}, 1, true, 2, 9},
        {{7, 8, 9}, 1, false, 0, 7}, {{7, 8, 9}, 5, true, 0, 7}, {{7, 8, 9}, 5, false, 0, 7},
        {{0x1FF}, 0, true, 0, 0xFF}, {{}, 3, true, 0, 0},        {{}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t iPosition = c.m_iFrom;
        EXPECT_EQ(CharCreateInfoWin::Step(c.m_kList, iPosition, c.m_bForward), c.m_ucValue)
            << c.m_iFrom << " " << c.m_bForward;
        EXPECT_EQ(iPosition, c.m_iTo) << c.m_iFrom << " " << c.m_bForward;
    }
}

TEST_F(CharCreateFrameWorkTest, TurnButtonsStartAndStopTheTurn) {
    CharCreateViewCtrlWin* pkTurn = m_pkFrame->GetViewCtrlWin();
    RkWinBut* pkLeft = pkTurn->GetLeftButton();
    RkWinBut* pkRight = pkTurn->GetRightButton();
    ASSERT_TRUE(pkLeft && pkRight);
    const auto child = [](RkWin* pkWin) { return reinterpret_cast<std::intptr_t>(pkWin); };
    // Only the press counts.
    pkTurn->OnChildMouse(RkWin::CHILD_LBUTTON_RELEASED, child(pkLeft));
    EXPECT_EQ(m_pkFrame->m_ucTurning, 0);
    pkTurn->OnChildMouse(RkWin::CHILD_LBUTTON_PRESSED, child(pkLeft));
    EXPECT_EQ(m_pkFrame->m_ucTurning, 1);
    EXPECT_EQ(m_pkFrame->m_ucTurnDirection, 1);
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetCurrentCode(), CharCreateFrameWork::kTurnAction);
    pkTurn->OnChildMouse(RkWin::CHILD_LBUTTON_PRESSED, child(pkLeft));
    EXPECT_EQ(m_pkFrame->m_ucTurning, 0);
    EXPECT_EQ(m_pkFrame->GetAvatar()->GetCurrentCode(), CharCreateFrameWork::kIdleAction);
    pkTurn->OnChildMouse(RkWin::CHILD_LBUTTON_PRESSED, child(pkRight));
    EXPECT_EQ(m_pkFrame->m_ucTurning, 1);
    EXPECT_EQ(m_pkFrame->m_ucTurnDirection, 0);
}

TEST_F(CharCreateFrameWorkTest, RefusedNamesSendNothingAndAGoodNameCreatesTheCharacter) {
    ImeEditWin* pkName = m_pkFrame->GetClassWin()->GetNameBox();
    ASSERT_TRUE(pkName);
    pkName->SetText("ab-cd");
    EXPECT_FALSE(m_pkFrame->SubmitCreate());
    EXPECT_EQ(m_pkFrame->GetLastBoxText(), CharCreate::kBadNameText);
    // The name of another account's character: the server refuses it (130), and the box's
    // button empties the name box for another try.
    pkName->SetText("Taken_Name");
    EXPECT_TRUE(m_pkFrame->SubmitCreate());
    EXPECT_EQ(m_kServer.WaitFor("recv 1 5 1 "), "recv 1 5 1 27 0154616b656e5f4e616d65"
                                                      "00000000000000000000"
                                                      "85000000");
    ASSERT_TRUE(Pump([this] { return m_pkFrame->GetLastBoxText() == 0xCEFE072F; }));
    m_pkFrame->HandleMessage(CharCreateFrameWork::MSG_REFOCUS_NAME, 0, 0);
    EXPECT_STREQ(pkName->GetText(), "");

    m_pkFrame->GetClassWin()->OnCommand(2, 0); // Cleric
    pkName->SetText("Abcdefghijklmnop");
    m_pkFrame->GetOkCancelWin()->OnCommand(0, 0);
    EXPECT_EQ(m_pkFrame->GetSlot(), 1);
    // Slot 1, the 16-byte name and four zeros, the looks of a male Cleric.
    std::string kLine;
    for (int i = 0; i < 50 && kLine.empty(); ++i) {
        Mgr().Update(m_fTime += 0.02f);
        kLine = m_kServer.WaitFor("recv 1 5 1 ", 100);
    }
    EXPECT_EQ(kLine, "recv 1 5 1 27 01416263646566676869"
                     "6a6b6c6d6e6f70"
                     "00000000"
                     "99000000");
    ASSERT_TRUE(Pump([] { return AccountCharData::Instance().GetCharSlotCount() == 2; }));
    const CharSlotInfo* pkNew = AccountCharData::Instance().FindCharSlot(1);
    ASSERT_TRUE(pkNew);
    EXPECT_EQ(pkNew->GetName(), "Abcdefghijklmnop");
    EXPECT_EQ(pkNew->GetShape()[0], 0x99);
    ASSERT_TRUE(Pump([] { return Mgr().IsRunning(&CharSelectFrameWork::ms_RTTI); }));
    EXPECT_FALSE(m_pkFrame->IsRunning());

    // The new character starts the game: the zone server knows it from the same store and
    // logs it in with the looks it was made with.
    auto* pkSelect =
        static_cast<CharSelectFrameWork*>(Mgr().GetFrameWork(&CharSelectFrameWork::ms_RTTI));
    pkSelect->SelectSlot(1);
    pkSelect->StartGame();
    ASSERT_TRUE(pkSelect->IsStartRequested());
    ASSERT_TRUE(Pump([] { return !Mgr().IsRunning(&CharSelectFrameWork::ms_RTTI); }))
        << "box '" << CharSelectFrameWork::GetLastBoxText() << "'";
    EXPECT_NE(m_kServer.WaitFor("zone ").find(" login Abcdefghijklmnop session "),
              std::string::npos);
    EXPECT_EQ(AccountCharData::Instance().GetCharName(), "Abcdefghijklmnop");
    EXPECT_EQ(AccountCharData::Instance().GetClass(), 6);
    EXPECT_FALSE(Mgr().IsRunning(&ZoneLoginNetFrameWork::ms_RTTI));
}

// A creation the world manager leaves unanswered ends in the lost-connection box; its
// button leads to the login screen.
TEST_F(CharCreateFrameWorkTest, ACreationLeftUnansweredEndsInABox) {
    ASSERT_TRUE(m_kServer.Command("fault create:silent"));
    m_pkFrame->GetClassWin()->GetNameBox()->SetText("Newcomer");
    ASSERT_TRUE(m_pkFrame->SubmitCreate());
    ASSERT_TRUE(Pump([this] { return !m_kServer.Take("fault 1 create silent").empty(); }));
    EXPECT_TRUE(m_pkFrame->GetWait().IsWaiting());
    Mgr().Update(m_fTime += 1.0f);
    EXPECT_EQ(m_pkFrame->GetLastBoxText(), 0u);
    Mgr().Update(m_fTime += LoginAnswerWait::kLimitSeconds);
    EXPECT_EQ(m_pkFrame->GetLastBoxText(), CharCreateFrameWork::kLostConnectionText);
    EXPECT_FALSE(m_pkFrame->GetWait().IsWaiting());
    EXPECT_FALSE(NetMgr::Instance().GetWorld()->IsConnected());
    m_pkFrame->HandleMessage(CharCreateFrameWork::MSG_TO_ACCOUNT, 0, 0);
    ASSERT_TRUE(Pump([this] { return !m_pkFrame->IsRunning(); }));
}

TEST_F(CharCreateFrameWorkTest, AnswersWithoutTheServer) {
    struct Case {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
        std::vector<std::uint8_t> m_kPayload;
        std::int32_t m_iHandled;
        std::uint32_t m_uiBox;
    };
    const Case cases[] = {
        {5, 4, {130, 0}, 2, 0xCEFE072F},
        {5, 4, {131, 0}, 2, 0xCBCCB516},
        {5, 4, {132, 0}, 2, 0xA9BFDEC5},
        {5, 4, {133, 0}, 2, 0x0C896A91},
        {5, 4, {0x81, 1}, 2, 0xC6C2C0D7},
        {5, 4, {200, 0}, 2, 0},
        {5, 4, {130}, 0, 0},
        {5, 6, std::vector<std::uint8_t>(130), 0, 0},
        {8, 17, {}, 0, 0},
        {5, 9, {1, 2}, 0, 0},
        {3, 23, {1, 2}, 2, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t uiBefore = m_pkFrame->GetLastBoxText();
        if (c.m_uiBox) {
            uiBefore = 0;
        }
        const std::int32_t iLength = static_cast<std::int32_t>(c.m_kPayload.size());
        EXPECT_EQ(
            m_pkFrame->OnPacket(c.m_uiDepartment, c.m_uiCommand, iLength, c.m_kPayload.data()),
            c.m_iHandled)
            << c.m_uiDepartment << "/" << c.m_uiCommand;
        if (c.m_uiBox) {
            EXPECT_EQ(m_pkFrame->GetLastBoxText(), c.m_uiBox);
        } else {
            EXPECT_EQ(m_pkFrame->GetLastBoxText(), uiBefore);
        }
    }
    // 3/23 with 1667 arms the session text for a lost connection.
    const std::uint8_t aucSession[2] = {0x83, 0x06};
    EXPECT_EQ(m_pkFrame->OnPacket(3, 23, 2, aucSession), 2);
    EXPECT_TRUE(LoginInfo::Instance().m_bSessionResult);
    m_kServer.Stop();
    ASSERT_TRUE(Pump([this] { return m_pkFrame->GetLastBoxText() == 0x16526A50; }));
    EXPECT_FALSE(LoginInfo::Instance().m_bSessionResult);
}

TEST(CharCreateFrameWorkCamera, WideAspectKindsTakeTheWideCamera) {
    for (std::int32_t iKind = 0; iKind <= 5; ++iKind) {
        const bool bWide = iKind == 1 || iKind == 3 || iKind == 4;
        EXPECT_STREQ(CharCreateFrameWork::GetCameraFile(iKind),
                     bWide ? "\\Charcreate\\CreatCam_16_9.nif" : "\\Charcreate\\CreatCam_4_3.nif")
            << iKind;
    }
}
