// The character select screen on the demo data without a window framework: the room with
// the account's characters on the spots of their slot numbers, picking, selection and
// poses, the start and deletion states, and the answers of the world manager as the
// screen handles them (refusals, deletions, renames, the way back, the option blocks and
// the zone login's marks).

#include "login/CharSelectFrameWork.h"
#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/AppServices.h"
#include "app/KeyBinding.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/RkFrameMgr.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "login/AccountFrameWork.h"
#include "login/ChangeNameWin.h"
#include "login/CharOptionStore.h"
#include "login/CharSelectMessages.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "tests/login/CharSelectTestSupport.h"
#include "tests/login/LoginToonTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "ui/RkWin.h"
#include "windows/character/ShortCutMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <lua5.2/lua.hpp>
#include <memory>
#include <vector>

namespace {

// A 130-byte slot record: name, level, slot, map and the class and gender of its shape.
CharSlotInfo CharSelectRecord(std::uint8_t slot, const char* name, std::uint8_t jobClass,
                              bool male, const char* map = "Rou", std::uint8_t rename = 0) {
    // Tests write the record by raw offsets, so these must stay in step with the accessors of
    // CharSlotInfo. The slot is stored twice: plainly in byte 26 and as slot + 1 in byte 0, which
    // is therefore 1 and not 0 for slot 0.
    CharSlotInfo record;
    std::uint8_t* bytes = record.Bytes();
    bytes[0] = static_cast<std::uint8_t>(slot + 1);
    // The name field is bytes 4 to 23. The cap of 20 keeps a long name from running into the level
    // at byte 24, and a name of exactly 20 letters has no terminator.
    std::memcpy(bytes + 4, name, std::min<std::size_t>(std::strlen(name), 20));
    bytes[24] = 10;
    bytes[26] = slot;
    // Twelve bytes at most, 27 to 38, under the same rule as the name.
    std::memcpy(bytes + 27, map, std::min<std::size_t>(std::strlen(map), 12));
    // The class sits above the two lowest bits and the gender in the top bit. Class 21, male,
    // gives 21 * 4 = 0x54, and with 0x80 it is 0xD4. A class of 32 or more would spill into the
    // gender bit.
    bytes[44] = static_cast<std::uint8_t>(jobClass << 2 | (male ? 0x80 : 0));
    std::memset(bytes + 48, 0xFF, 40);
    // A 1 here is enough to make StartGame turn the character down until it has a new name.
    bytes[119] = rename;
    return record;
}

// Each test gets a fresh screen that is not yet started, so it can still change the account's
// records before it calls Start. The account, login information, marks and services are shared by
// the whole process, which is why both ends of the fixture put them back.
class CharSelectFrameWorkTest : public ::testing::Test {
protected:
    // If an ASSERT fails here the test body is skipped but TearDown still runs, so TearDown has to
    // cope with a half-built fixture.
    void SetUp() override {
        m_pkWorld = std::make_unique<CharSelectTestWorld>(m_kData);
        ASSERT_TRUE(m_pkWorld->Ready());
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        LoginInfo::Instance() = LoginInfo();
        AccountCharData& kAccount = AccountCharData::Instance();
        kAccount.SetCharSlots(nullptr, 0, 0);
        // Stored out of slot order: the slot number chooses the spot.
        for (const CharSlotInfo& kRecord :
             {CharSelectRecord(4, "Vok", 21, true), CharSelectRecord(0, "Demo", 1, true),
              CharSelectRecord(2, "Tarn-", 11, false), CharSelectRecord(5, "Nia", 28, false)}) {
            // The account holds four records after this loop: slots 0, 2, 4 and 5. Slots 1 and 3
            // stay free, and the tests use them as the empty spots.
            ASSERT_TRUE(kAccount.AddCharSlot(kRecord));
        }
        // The marks are static, and one left by an earlier test could make a later check of them
        // pass by itself.
        ZoneLoginNetFrameWork::ClearMarks();
        // The shortcut model is reached through the client's services.
        InstallLoginServiceHooks();
    }
    // The screen is stopped while the services, the network and the world still exist, because
    // m_kFrame itself is destroyed only after this method. Tests that check only static functions
    // never start it, hence the IsRunning test.
    void TearDown() override {
        if (m_kFrame.IsRunning()) {
            m_kFrame.Stop();
        }
        GetLoginServices() = LoginServices();
        NetMgr::Instance().Release();
        m_pkWorld.reset();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        AccountCharData::Instance().SetSelectedSlot(AccountCharData::kNoSlot);
        LoginInfo::Instance() = LoginInfo();
        // This flag belongs to the class and not to the screen object, so a new screen alone would
        // not clear it.
        CharSelectFrameWork::ms_bPosePending = false;
    }
    // Hands the screen one world-manager message.
    std::int32_t Packet(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                        const std::vector<std::uint8_t>& kPayload) {
        // A handled message answers with the length of its payload in the checks below, even when
        // its content is refused. A message that is not the screen's answers 0.
        return m_kFrame.OnPacket(uiDepartment, uiCommand, static_cast<std::int32_t>(kPayload.size()),
                                 kPayload.data());
    }

    // The world is built from this data root, so the root is declared first: members are destroyed
    // in reverse order, and it outlives both the world and the screen.
    TestDataRoot m_kData{"char_select"};
    std::unique_ptr<CharSelectTestWorld> m_pkWorld;
    CharSelectFrameWork m_kFrame;
};

TEST_F(CharSelectFrameWorkTest, CharactersStandOnTheSpotsOfTheirSlotNumbers) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    ASSERT_NE(m_kFrame.GetCamera(), nullptr);
    for (int i = 0; i < CharSelectFrameWork::kSlots; ++i) {
        // Names the slot in the message of a failed check, as the same lines run once for every
        // spot.
        SCOPED_TRACE(i);
        NiNode* pkSpot = m_kFrame.GetAvatarNode(i);
        ASSERT_NE(pkSpot, nullptr);
        EXPECT_EQ(pkSpot->GetParent(), m_kFrame.GetLitNode()) << "the spot left the background";
        Avatar* pkAvatar = m_kFrame.GetAvatar(i);
        // Slot 5 holds class 28, which has no model: the slot stays empty.
        const bool bStored = i == 0 || i == 2 || i == 4;
        ASSERT_EQ(pkAvatar != nullptr, bStored);
        if (pkAvatar) {
            // The actor hangs under its own spot, so it moves with the spot and a deletion can
            // take it off there.
            EXPECT_EQ(pkAvatar->GetRootNode()->GetParent(), pkSpot);
            EXPECT_FALSE(pkAvatar->GetRootNode()->GetAppCulled());
            // The demo animation sets hold every slot's poses: the idle one plays.
            EXPECT_EQ(pkAvatar->GetCurrentCode(),
                      CharSelectFrameWork::PoseCode(pkAvatar->GetClassId(),
                                                    pkAvatar->GetShape().GetGender() != 0, i,
                                                    CharSelectFrameWork::POSE_IDLE));
        }
    }
    // Starting the screen chooses no character. The player has to pick one before a start can be
    // requested.
    EXPECT_EQ(AccountCharData::Instance().GetSelectedSlot(), AccountCharData::kNoSlot);
}

// Entering the screen lets go of the map the game showed and names none, so the next
// entry loads its map anew even when it is the same one.
TEST_F(CharSelectFrameWorkTest, StartingLetsGoOfTheLastMap) {
    FieldScene& kField = FieldScene::Instance();
    kField.SetMapName("Rou");
    kField.ResetMinimapTexture();
    // Without this check the null test after Start would also pass if no minimap had ever been
    // loaded.
    ASSERT_NE(kField.GetMinimapTexture(), nullptr);
    // The smart pointer keeps the old palette alive across Start. Its address cannot be reused
    // meanwhile, so unequal pointers really mean two different palettes.
    NiPointer<NiTexturePalette> spPalette = kField.GetTexturePalette();
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    EXPECT_EQ(kField.GetMapName(), "-");
    EXPECT_EQ(kField.GetMinimapTexture(), nullptr);
    EXPECT_NE(kField.GetTexturePalette(), spPalette) << "the map's palette was kept";
    EXPECT_TRUE(kField.GetLightFogCtrl().GetControllers().empty());
}

// The room's outlines are measured from its camera and thinner than the game's; stopping
// gives the game's camera and width back.
TEST_F(CharSelectFrameWorkTest, TheRoomTakesTheOutlineOverUntilItStops) {
    LoginToonProbe kToon;
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    kToon.ExpectTaken(m_kFrame.GetCamera(), CharSelectFrameWork::kOutlineWidth);
    // The probe is handed the constant itself and would accept a changed value, so the number is
    // pinned here as well.
    EXPECT_FLOAT_EQ(CharSelectFrameWork::kOutlineWidth, 0.001f);
    m_kFrame.Stop();
    kToon.ExpectGivenBack();
}

TEST_F(CharSelectFrameWorkTest, ARayFromTheCameraPicksTheSpotItHits) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // All rays start at the room camera's world position, the same point from which the player
    // sees the spots.
    const NiPoint3 kEye = m_kFrame.GetCamera()->GetWorldTranslate();
    for (int i = 0; i < CharSelectFrameWork::kSlots; ++i) {
        SCOPED_TRACE(i);
        // Through the middle of a standing character, empty spots too.
        NiPoint3 kDirection = m_kFrame.GetAvatarNode(i)->GetWorldTranslate() +
                              NiPoint3(0.0f, 0.0f, 40.0f) - kEye;
        // PickSlot is given unit directions throughout this test. The one over the heads is of
        // length 1 too: 0.6 squared plus 0.8 squared is 0.36 + 0.64.
        kDirection.Unitize();
        EXPECT_EQ(m_kFrame.PickSlot(kEye, kDirection), i);
    }
    // Over the heads: the back wall has no spot above it.
    EXPECT_EQ(m_kFrame.PickSlot(kEye, NiPoint3(0.0f, 0.6f, 0.8f)), AccountCharData::kNoSlot);
}

TEST_F(CharSelectFrameWorkTest, PoseCodesFollowLineGenderSlotAndPhase) {
    // The gender is true for male, as in the records, and the phase is one of the POSE_ constants.
    struct Case {
        std::uint8_t m_ucClass;
        bool m_bGender;
        int m_iSlot;
        std::int32_t m_iPhase;
        std::int32_t m_iCode;
    };
    const Case akCases[] = {
        {1, true, 0, CharSelectFrameWork::POSE_IDLE, 10100010},
        {26, false, 5, CharSelectFrameWork::POSE_SELECTED, 30205020},
        {26, true, 2, CharSelectFrameWork::POSE_IDLE, 30102010},
        {26, true, 2, CharSelectFrameWork::POSE_SELECTED, 30102020},
        {26, true, 2, CharSelectFrameWork::POSE_SELECTED_IDLE, 30102030},
        {5, false, 1, CharSelectFrameWork::POSE_IDLE, 10201010},
        {6, true, 3, CharSelectFrameWork::POSE_IDLE, 20103010},
        {25, true, 4, CharSelectFrameWork::POSE_IDLE, 50104010},
        {27, true, 0, CharSelectFrameWork::POSE_IDLE, 30100010},
        {28, true, 0, CharSelectFrameWork::POSE_IDLE, -1},
        {0, true, 0, CharSelectFrameWork::POSE_IDLE, -1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucClass));
        EXPECT_EQ(CharSelectFrameWork::PoseCode(kCase.m_ucClass, kCase.m_bGender, kCase.m_iSlot,
                                                kCase.m_iPhase),
                  kCase.m_iCode);
    }
    // Kinds 1, 3 and 4 take the wide camera.
    EXPECT_STREQ(CharSelectFrameWork::CameraFileFor(1), "\\CharSelect\\SelectCam_16_9.nif");
    for (std::int32_t iKind : {3, 4}) {
        EXPECT_STREQ(CharSelectFrameWork::CameraFileFor(iKind), "\\CharSelect\\SelectCam_16_9.nif");
    }
    // The narrow camera is the fallback, so kinds outside the known range, such as 5 and -1, still
    // get a file and not a null name.
    for (std::int32_t iKind : {0, 2, 5, -1}) {
        EXPECT_STREQ(CharSelectFrameWork::CameraFileFor(iKind), "\\CharSelect\\SelectCam_4_3.nif");
    }
}

TEST_F(CharSelectFrameWorkTest, SelectionPosesAndTheStartRequestState) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // Selecting does three things at once: it stores the slot in the account, notes the selected
    // pose as pending and starts that pose on the actor.
    m_kFrame.SelectSlot(0);
    EXPECT_EQ(AccountCharData::Instance().GetSelectedSlot(), 0);
    EXPECT_TRUE(CharSelectFrameWork::ms_bPosePending);
    EXPECT_EQ(CharSelectFrameWork::ms_iPendingPoseAction, 10100020) << "class 1, male, slot 0";
    EXPECT_EQ(m_kFrame.GetAvatar(0)->GetCurrentCode(), 10100020);
    m_kFrame.SelectSlot(4);
    EXPECT_EQ(CharSelectFrameWork::ms_iPendingPoseAction, 50104020);
    // An empty slot is selected but plays nothing.
    m_kFrame.SelectSlot(3);
    EXPECT_EQ(AccountCharData::Instance().GetSelectedSlot(), 3);
    // StartGame looks for the record of the selected slot and raises no request when there is
    // none.
    m_kFrame.StartGame();
    EXPECT_FALSE(m_kFrame.IsStartRequested()) << "no record in slot 3";

    // With a record in the slot the same call does raise the request.
    m_kFrame.SelectSlot(0);
    m_kFrame.StartGame();
    EXPECT_TRUE(m_kFrame.IsStartRequested());
    // A second start, or a click, while the request is pending changes nothing.
    m_kFrame.SelectSlot(2);
    EXPECT_EQ(AccountCharData::Instance().GetSelectedSlot(), 0);
    // This message ends the request and with it the lock on the selection.
    m_kFrame.HandleMessage(CharSelectFrameWork::MSG_START_ENDED, 0, 0);
    EXPECT_FALSE(m_kFrame.IsStartRequested());
    // Selecting and starting leave the deletion state alone: -1 means that no slot is marked for
    // deletion.
    EXPECT_EQ(m_kFrame.GetDeleteSlot(), -1);
}

TEST_F(CharSelectFrameWorkTest, ACharacterThatMustTakeANewNameDoesNotStart) {
    // The last argument sets the record's rename byte. Slot 1 is free in the fixture, so this adds
    // a fifth character and replaces none.
    ASSERT_TRUE(AccountCharData::Instance().AddCharSlot(CharSelectRecord(1, "Odd", 6, true, "Rou", 1)));
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    m_kFrame.SelectSlot(1);
    // The last box text is static and outlives a screen. Cleared first, the text found below can
    // only come from this start.
    CharSelectFrameWork::ClearLastBoxText();
    m_kFrame.StartGame();
    EXPECT_FALSE(m_kFrame.IsStartRequested());
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(),
              TextData2::GetText(CharSelectFrameWork::kMustRenameText2));
}

TEST_F(CharSelectFrameWorkTest, StartRefusalsShowTheirTextsAndEndTheRequest) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // One refusal code of the world manager and the text the box must show for it.
    struct Case {
        std::uint16_t m_usCode;
        const char* m_pcText; // null: the table has no text, nothing happens
    };
    // The texts come from two tables: the one for code 328 is in TextData2, the others are in
    // TextData.
    const Case akCases[] = {
        {321, TextData::GetText(0x0E452836)},
        {322, TextData::GetText(0x325B828F)},
        {325, TextData::GetText(0x807B787E)},
        {328, TextData2::GetText(0x719584DD)},
        {1410, TextData::GetText(0xE08E774B)},
        {1429, TextData::GetText(0xB24FEB22)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usCode);
        if (kCase.m_pcText) {
            // An empty text would equal the cleared box text, and the check further down would
            // pass with no box shown.
            ASSERT_STRNE(kCase.m_pcText, "") << "the demo data has the text";
        }
        // Each round raises its own request, because the previous refusal has ended the one
        // before.
        m_kFrame.SelectSlot(0);
        m_kFrame.StartGame();
        ASSERT_TRUE(m_kFrame.IsStartRequested());
        CharSelectFrameWork::ClearLastBoxText();
        // The code is sent low byte first: 321 is 0x0141 and goes out as 0x41, 0x01.
        EXPECT_EQ(Packet(4, 2, {static_cast<std::uint8_t>(kCase.m_usCode & 0xFF),
                                static_cast<std::uint8_t>(kCase.m_usCode >> 8)}),
                  2);
        // What the refusal leaves in the message queue has to be handed out before the state is
        // checked, because the end of the request is not expected before then.
        m_kFrame.DispatchQueuedMessages();
        if (kCase.m_pcText) {
            EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), kCase.m_pcText);
            EXPECT_FALSE(m_kFrame.IsStartRequested()) << "the box's button ended it";
        } else {
            EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), "");
            EXPECT_TRUE(m_kFrame.IsStartRequested()) << "the wait goes on";
            // Ended by hand here, since a request still pending would make the next round's
            // SelectSlot and StartGame do nothing.
            m_kFrame.HandleMessage(CharSelectFrameWork::MSG_START_ENDED, 0, 0);
        }
    }
    // A refusal too short for its code is a refusal all the same: any other code's text.
    CharSelectFrameWork::ClearLastBoxText();
    // The single byte is not taken as code 1. It still counts as handled, so the answer is 1.
    EXPECT_EQ(Packet(4, 2, {1}), 1);
    m_kFrame.DispatchQueuedMessages();
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(),
              TextData::GetText(CharSelectFrameWork::kZoneFailedText));

    // Without a text for the code's id nothing is shown, and the wait goes on.
    TextData::ReleaseInstance();
    // The table was released just above, so this start is refused with no text to look up.
    m_kFrame.SelectSlot(0);
    m_kFrame.StartGame();
    ASSERT_TRUE(m_kFrame.IsStartRequested());
    CharSelectFrameWork::ClearLastBoxText();
    // The bytes are code 321 again, which did show a box in the first round above. Only the
    // missing table makes the difference.
    EXPECT_EQ(Packet(4, 2, {0x41, 0x01}), 2);
    m_kFrame.DispatchQueuedMessages();
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), "");
    EXPECT_TRUE(m_kFrame.IsStartRequested()) << "the wait goes on";
    // The screen's wait must hold as well as the flag, because the two could otherwise drift
    // apart.
    EXPECT_TRUE(m_kFrame.GetWait().IsWaitingFor(CharSelectFrameWork::WAIT_START));
    // The table is shared, so it is loaded again for whatever runs after this point.
    ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
}

TEST_F(CharSelectFrameWorkTest, TheZoneAddressGoesToTheLoginInformation) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // The body is 18 bytes: 16 for the address and 2 for the port.
    std::vector<std::uint8_t> kBody(18, 0);
    std::memcpy(kBody.data(), "127.0.0.1234567X", 16); // 16 characters, no terminator
    // The port is sent low byte first, so 0x34, 0x12 reads as 0x1234.
    kBody[16] = 0x34;
    kBody[17] = 0x12;
    EXPECT_EQ(Packet(4, 3, kBody), 18);
    // The length is given because the field is full and has no terminator to stop at.
    EXPECT_EQ(std::string(LoginInfo::Instance().m_acZoneAddress, 16), "127.0.0.1234567X");
    EXPECT_EQ(LoginInfo::Instance().m_uiZonePort, 0x1234u);
    // Set to 0 so that a short message which was wrongly taken would show: it would bring the old
    // port back.
    LoginInfo::Instance().m_uiZonePort = 0;
    kBody.pop_back();
    Packet(4, 3, kBody);
    EXPECT_EQ(LoginInfo::Instance().m_uiZonePort, 0u) << "a short address is ignored";
}

TEST_F(CharSelectFrameWorkTest, TheNewCharacterGuideLoadsAndEnablesTheTutorial) {
    // The script only sets a global, which lets the test see that the file was run and not merely
    // opened.
    m_kData.WriteText("LuaScript/Tutorial/Tutorial.script", "loaded = 'yes'");
    LuaScriptMgr* pkManager = GetLuaScriptMgr();
    // Scripts and the tutorial state are shared, so both are emptied first. Otherwise a tutorial
    // enabled earlier would satisfy the check.
    pkManager->RemoveAll();
    Tutorial::GetInstance()->Reset();
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // The message has no payload, and the data pointer of an empty vector may be null. It is the
    // command alone that counts.
    Packet(4, 285, {});
    EXPECT_TRUE(Tutorial::GetInstance()->m_bEnabled);
    LuaScript* pkScript = pkManager->GetScript(LuaScriptMgr::TUTORIAL);
    ASSERT_NE(pkScript, nullptr);
    // Pushes the global on the script's stack. If the chunk had not run it would be nil,
    // lua_tostring would give null, and the comparison would fail without a crash.
    lua_getglobal(pkScript->GetState(), "loaded");
    EXPECT_STREQ(lua_tostring(pkScript->GetState(), -1), "yes") << "the script's chunk ran";
    // Empties the stack again, so the value read above does not stay in the script's state.
    lua_settop(pkScript->GetState(), 0);
    EXPECT_EQ(pkManager->GetScript(LuaScriptMgr::NEWBIE), nullptr) << "only the tutorial";
    // The script and the enabled tutorial are taken away again, since the fixture's TearDown does
    // not touch them.
    pkManager->RemoveAll();
    Tutorial::GetInstance()->Reset();
}

TEST_F(CharSelectFrameWorkTest, DeletionsRemoveTheRecordAndTheActor) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    AccountCharData& kAccount = AccountCharData::Instance();
    Avatar* pkVok = m_kFrame.GetAvatar(4);
    ASSERT_NE(pkVok, nullptr);
    // Marks slot 4 as the one being deleted, the state a confirmed request would leave behind. The
    // answer has to clear it.
    m_kFrame.SetDeleteSlot(4);
    // The payload is just the slot number. One message removes the record, the actor and the
    // pending mark together, which the next checks take one by one.
    EXPECT_EQ(Packet(5, 12, {4}), 1);
    EXPECT_EQ(kAccount.FindCharSlot(4), nullptr);
    EXPECT_EQ(m_kFrame.GetAvatar(4), nullptr);
    EXPECT_EQ(m_kFrame.GetAvatarNode(4)->GetChildCount(), 1u) << "only the spot's mark is left";
    EXPECT_EQ(m_kFrame.GetDeleteSlot(), -1);
    // Slot 3 is empty, so an unchanged count shows that no other record was removed in its place.
    const int iCount = kAccount.GetCharSlotCount();
    Packet(5, 12, {3});
    EXPECT_EQ(kAccount.GetCharSlotCount(), iCount) << "a slot the account does not hold";

    struct Case {
        std::uint16_t m_usCode;
        std::uint32_t m_uiText;
    };
    // Code 199 has its own text. Code 7 stands for the codes without one, which share a general
    // text.
    for (const Case& kCase : {Case{199, 0x867B86D0}, Case{7, 0x402F9560}}) {
        m_kFrame.SetDeleteSlot(0);
        // Both codes are below 256, so the high byte can be a fixed 0.
        EXPECT_EQ(Packet(5, 10, {static_cast<std::uint8_t>(kCase.m_usCode), 0}), 2);
        EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), TextData::GetText(kCase.m_uiText));
        // A refused deletion ends the pending state too, so another one can be asked for.
        EXPECT_EQ(m_kFrame.GetDeleteSlot(), -1);
    }
}

TEST_F(CharSelectFrameWorkTest, RenameAnswersUpdateTheRecordOrShowWhyNot) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    AccountCharData& kAccount = AccountCharData::Instance();
    // Builds the body of 5/16: the slot in byte 0, the name in bytes 1 to 20 and the result in
    // bytes 21 and 22, low byte first. The zero fill ends names shorter than the field.
    auto kRenamed = [](std::uint8_t ucSlot, const char* pcName, std::uint16_t usResult) {
        std::vector<std::uint8_t> kBody(23, 0);
        kBody[0] = ucSlot;
        std::memcpy(kBody.data() + 1, pcName, std::strlen(pcName));
        kBody[21] = static_cast<std::uint8_t>(usResult);
        kBody[22] = static_cast<std::uint8_t>(usResult >> 8);
        return kBody;
    };
    // Result 208 is the success: the record takes the name from the answer.
    EXPECT_EQ(Packet(5, 16, kRenamed(2, "Tarnish", 208)), 23);
    EXPECT_EQ(kAccount.FindCharSlot(2)->GetName(), "Tarnish");
    CharSelectFrameWork::ClearLastBoxText();
    Packet(5, 16, kRenamed(2, "Other", 210));
    EXPECT_EQ(kAccount.FindCharSlot(2)->GetName().substr(0, 7), "Tarnish") << "210 does nothing";
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), "");
    // Result 209 shows its text and leaves the stored name as it was.
    Packet(5, 16, kRenamed(2, "Taken", 209));
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), TextData::GetText(0x3095528A));
    EXPECT_EQ(kAccount.FindCharSlot(2)->GetName().substr(0, 7), "Tarnish");

    // 45/12: result, slot, name. 8384 also clears both rename flags.
    ASSERT_TRUE(kAccount.AddCharSlot(CharSelectRecord(1, "Odd", 6, true, "Rou", 1)));
    // Sets the second rename flag, next to byte 119, so that the clearing of both can be seen
    // below.
    kAccount.FindCharSlot(1)->Bytes()[120] = 1;
    // The fields stand in another order than in 5/16: the result comes first, then the slot and
    // the name from byte 3. Result 8384 is 0x20C0 and is sent as 0xC0, 0x20.
    auto kForced = [](std::uint16_t usResult, std::uint8_t ucSlot, const char* pcName) {
        std::vector<std::uint8_t> kBody(23, 0);
        kBody[0] = static_cast<std::uint8_t>(usResult);
        kBody[1] = static_cast<std::uint8_t>(usResult >> 8);
        kBody[2] = ucSlot;
        std::memcpy(kBody.data() + 3, pcName, std::strlen(pcName));
        return kBody;
    };
    EXPECT_EQ(Packet(45, 12, kForced(8391, 1, "Even")), 23);
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), TextData2::GetText(0x0A25201D));
    // A refusal must leave the flag set, or the character could start under its old name.
    EXPECT_TRUE(kAccount.FindCharSlot(1)->IsRenameRequired());
    Packet(45, 12, kForced(4242, 1, "Even"));
    // A result without its own text is shown with its number in brackets, so only that part is
    // looked for.
    EXPECT_NE(CharSelectFrameWork::GetLastBoxText().find("(4242)"), std::string::npos)
        << CharSelectFrameWork::GetLastBoxText();
    Packet(45, 12, kForced(8384, 1, "Even"));
    EXPECT_EQ(kAccount.FindCharSlot(1)->GetName(), "Even");
    // Both flags are checked, because a success that cleared just one would leave the record half
    // changed.
    EXPECT_FALSE(kAccount.FindCharSlot(1)->IsRenameRequired());
    EXPECT_EQ(kAccount.FindCharSlot(1)->U8(120), 0);
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), TextData2::GetText(0xD6E60B0F));
    CharSelectFrameWork::ClearLastBoxText();
    Packet(45, 12, kForced(8384, 3, "Ghost"));
    EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), "") << "no record: nothing at all";
}

TEST_F(CharSelectFrameWorkTest, StoredOptionsSetTheZoneLoginMarksInAnyOrder) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // Builds a stored option message: a leading 1 for "data follows", then the whole block with
    // its header. Everything not set here is zero.
    auto kBlock = [](CharSelectMsg::OptionBlock eBlock, bool bGoodHeader) {
        std::vector<std::uint8_t> kBody = {1};
        std::vector<std::uint8_t> kBytes(CharSelectMsg::BlockSize(eBlock), 0);
        // The rows are picked by the number of the enum value, so their order has to follow
        // OptionBlock.
        static const std::uint8_t aaHeaders[4][5] = {{0x05, 0x00, 0x03, 0x18, 0x00},
                                                     {0xD7, 0x07, 0x01, 0x18, 0x00},
                                                     {0xD6, 0x07, 0x0B, 0x18, 0x00},
                                                     {0xDD, 0x07, 0x07, 0x14, 0x00}};
        std::memcpy(kBytes.data(), aaHeaders[static_cast<int>(eBlock)], 5);
        if (!bGoodHeader) {
            kBytes[0] ^= 1; // an older format
        }
        // In the bar layout this is the number of extra bars, read back below through
        // GetExtraBarCount.
        kBytes[7] = 2;
        kBody.insert(kBody.end(), kBytes.begin(), kBytes.end());
        return kBody;
    };
    using Block = CharSelectMsg::OptionBlock;
    // The two records are global. Their tags are set here so that the test does not depend on what
    // an earlier one left in them.
    GetGameOptions().m_kHeader.SetTag(GameOptionRecord::kTag);
    GetKeyMappingRecord().m_kHeader.SetTag(KeyMappingRecord::kTag);
    // A taken key map and taken option values are reported back to the world manager.
    int iKeyMapReports = 0;
    int iOptionReports = 0;
    // The hooks capture local counters by reference, so they must be taken out again before this
    // test returns.
    GetAppServices().m_kReportKeyMap = [&] { ++iKeyMapReports; };
    GetAppServices().m_kReportGameOptions = [&] { ++iOptionReports; };
    // Each good header is taken; each changed one is refused with the mark still set.
    for (bool bGood : {false, true}) {
        SCOPED_TRACE(bGood);
        // Counters and marks start from zero in each round, so every round is judged on its own
        // messages.
        iKeyMapReports = iOptionReports = 0;
        ZoneLoginNetFrameWork::ClearMarks();
        Packet(31, 7, {0, 0});
        Packet(28, 13, kBlock(Block::WindowLayout, bGood));
        Packet(28, 11, kBlock(Block::GameOptions, bGood));
        Packet(28, 5, kBlock(Block::BarLayout, bGood));
        // Five of the messages are not enough while the key map and the shortcut list are still to
        // come. The zone login may go on only when every mark is set.
        EXPECT_FALSE(ZoneLoginNetFrameWork::AllMarksSet());
        Packet(28, 15, kBlock(Block::KeyMap, bGood));
        Packet(28, 50, {0, 0});
        // A refused block still sets its mark. If it did not, a player with options in an older
        // format would wait for the zone login without end.
        EXPECT_TRUE(ZoneLoginNetFrameWork::AllMarksSet());
        EXPECT_EQ(g_bBarLayoutAccepted, bGood);
        EXPECT_EQ(g_bWindowLayoutAccepted, bGood);
        EXPECT_EQ(g_bKeyMapAccepted, bGood);
        EXPECT_EQ(CharOptionStore::Instance().GetExtraBarCount(), bGood ? 2 : 0);
        // A refused block is not reported, as nothing was taken from it.
        EXPECT_EQ(iKeyMapReports, bGood ? 1 : 0);
        EXPECT_EQ(iOptionReports, bGood ? 1 : 0);
    }
    // After the server's key list (28/51) the key map block is not taken, nor reported.
    Packet(28, 51, {0, 0});
    // An empty key list is enough to shut the block out, even one with a good header. The count
    // stays at the 1 of the accepted round.
    Packet(28, 15, kBlock(Block::KeyMap, true));
    EXPECT_EQ(iKeyMapReports, 1);
    // Drops the hooks while the counters they refer to still exist.
    GetAppServices() = AppServices();
    // A block the payload does not hold whole counts as absent.
    std::vector<std::uint8_t> kShort = kBlock(Block::BarLayout, true);
    // Header and leading byte are still right, so only the missing last byte can make the block
    // count as absent.
    kShort.pop_back();
    Packet(28, 5, kShort);
    EXPECT_FALSE(g_bBarLayoutAccepted);
    // The store is shared and the fixture does not reset it, so the bars taken above are dropped
    // here.
    CharOptionStore::Instance().Reset();
}

TEST_F(CharSelectFrameWorkTest, KeyAndOptionListsAndTheirEdges) {
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    // Starts from the default bindings, since the comparison at the end of this part is against
    // them.
    ResetKeyBindings();
    // 28/51 sets binding 3; a later 28/15 only resets the bindings and keeps mark 4 by 28/51.
    Packet(28, 51, {1, 0, 3, 0, 0x11, 0x42});
    ASSERT_NE(FindKeyBinding(3), nullptr);
    // A copy and not the pointer, because the next two steps reset the bindings in place.
    const KeyBinding kSet = *FindKeyBinding(3);
    // The leading 0 says that no data follows, whatever the length.
    Packet(28, 15, std::vector<std::uint8_t>(245, 0));
    // Once the key list has come, the later block must neither take its mark away nor set the one
    // for the key map.
    EXPECT_TRUE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_KEY_LIST));
    EXPECT_FALSE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_KEY_MAP));
    ResetKeyBindings();
    // Read after a fresh reset, so this is the default that 28/51 must have replaced.
    const KeyBinding kDefault = *FindKeyBinding(3);
    EXPECT_EQ(std::memcmp(&kSet, &kDefault, sizeof(kSet)) != 0, true) << "28/51 had changed it";

    // 28/52 with a count of 0 or 29 changes no option but sets mark 5.
    for (std::uint8_t ucCount : {0, 29}) {
        ZoneLoginNetFrameWork::ClearMarks();
        // The count takes two bytes, low byte first.
        std::vector<std::uint8_t> kList = {ucCount, 0};
        for (int i = 0; i < ucCount; ++i) {
            // Three bytes per entry: the option number, low byte first, and the value 1. For 29
            // entries the list is complete with 2 + 29 * 3 = 89 bytes, so the count is what gets
            // it refused and not a short payload.
            kList.insert(kList.end(), {static_cast<std::uint8_t>(i), 0, 1});
        }
        // A copy taken before the message, as the record itself is what the message might change.
        GameOptionRecord kBefore = GetGameOptions();
        Packet(28, 52, kList);
        // The mark is set even though nothing is taken, because the zone login waits for the
        // answer and not for its content.
        EXPECT_TRUE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_GAME_OPTIONS));
        EXPECT_EQ(std::memcmp(kBefore.m_aucFlags, GetGameOptions().m_aucFlags,
                              sizeof(kBefore.m_aucFlags)),
                  0);
    }

    // 28/3 without data asks for default shortcuts up to level 5.
    for (std::uint8_t ucLevel : {5, 6}) {
        // Levels 5 and 6 stand on both sides of the limit, and 5 itself still gets the defaults.
        AccountCharData::Instance().SetLevel(ucLevel);
        Packet(28, 3, {0});
        EXPECT_EQ(g_bWantDefaultShortCuts, ucLevel <= 5);
    }
    // 31/7: code 3504 imprisons for the value.
    Packet(31, 7, {0xB0, 0x0D, 30, 0});
    EXPECT_TRUE(g_bImprisoned);
    EXPECT_EQ(g_iPrisonTime, 30);
    // Any later answer with another code has to lift the state again. Here it is code 1, with no
    // value behind it.
    Packet(31, 7, {1, 0});
    EXPECT_FALSE(g_bImprisoned);
    // 36/16: at most 20 private-store slots.
    Packet(36, 16, {20});
    EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), 20);
    // The 7 in between tells "ignored" from "cut to the limit": had 21 been cut to 20, the last
    // check would see 20 and not 7.
    Packet(36, 16, {7});
    Packet(36, 16, {21});
    EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), 7);
    EXPECT_EQ(Packet(9, 9, {1}), 0) << "not the screen's message";
}

TEST_F(CharSelectFrameWorkTest, StoredShortcutsReplaceTheShortcutModel) {
    // Making the object also makes it the instance that the message handlers reach, as the next
    // line checks. It has to live until the last Packet call.
    ShortCutMgr kShortCuts;
    ASSERT_EQ(ShortCutMgr::GetInstance(), &kShortCuts);
    // Slot, kind and value. The skill is the low 16 bits of the value, so 0x10457 must come out as
    // skill 0x0457.
    const std::vector<ShortCutRecord> kRecords = {{12, ShortCutRecord::kCodeSkill, 0x10457},
                                                  {40, ShortCutRecord::kCodeInvPos, 7}};
    std::vector<std::uint8_t> kList = ShortCutWire::WriteListBody(kRecords);
    Packet(28, 50, kList);
    EXPECT_TRUE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_SHORTCUTS));
    ASSERT_NE(kShortCuts.GetShortCut(12), nullptr);
    // The cast holds because slot 12 was stored with the skill kind. A slot of another kind must
    // not be read this way.
    EXPECT_EQ(static_cast<ShortCutSkill*>(kShortCuts.GetShortCut(12))->GetSkillId(), 0x0457);
    ASSERT_NE(kShortCuts.GetShortCut(40), nullptr);

    // A count past the records: the mark is set, the model stays as it was.
    ZoneLoginNetFrameWork::ClearMarks();
    // Raises the count to 3 while the body still holds two records, so the list ends too early.
    kList[0] = 3;
    Packet(28, 50, kList);
    EXPECT_TRUE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_SHORTCUTS));
    // The shortcuts of the good list must survive, which means the list is checked before the
    // model is emptied.
    EXPECT_NE(kShortCuts.GetShortCut(12), nullptr);

    // The option block carries no slots: with or without data it leaves the model empty.
    for (const std::vector<std::uint8_t>& kBlock :
         {std::vector<std::uint8_t>{1, 1, 2, 3, 4}, std::vector<std::uint8_t>{0}}) {
        // Filled again for each block, so the empty slots below are the work of 28/3 and not of
        // the round before.
        Packet(28, 50, ShortCutWire::WriteListBody(kRecords));
        Packet(28, 3, kBlock);
        EXPECT_EQ(kShortCuts.GetShortCut(12), nullptr);
        EXPECT_EQ(kShortCuts.GetShortCut(40), nullptr);
    }
    // Slots set or emptied by the world manager must not count as changes made by the player.
    EXPECT_TRUE(kShortCuts.GetChangedSlots().empty());
}

TEST_F(CharSelectFrameWorkTest, TheDeleteNameMatchesLettersInAnyCase) {
    // A name typed by the player and the slot it must find, where 255 means none.
    struct Case {
        const char* m_pcText;
        std::uint8_t m_ucSlot;
    };
    // The match covers the whole name: "Vo" does not find "Vok". Empty and null texts find
    // nothing, and the null one must not be read.
    const Case akCases[] = {{"VOK", 4}, {"vok", 4}, {"Demo", 0}, {"tarn-", 2},
                            {"Vo", 255}, {"", 255}, {nullptr, 255}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText ? kCase.m_pcText : "null");
        EXPECT_EQ(ChangeNameWin::FindSlotByName(kCase.m_pcText), kCase.m_ucSlot);
    }
    // A record with an empty name ends the search.
    AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
    // The nameless record comes first both in slot and in stored order, so the search meets it
    // before "Late".
    ASSERT_TRUE(AccountCharData::Instance().AddCharSlot(CharSelectRecord(1, "", 1, true)));
    ASSERT_TRUE(AccountCharData::Instance().AddCharSlot(CharSelectRecord(3, "Late", 1, true)));
    EXPECT_EQ(ChangeNameWin::FindSlotByName("Late"), 255);
}

} // namespace

// The start-up (and every return from the game) loads the class lines' game models into
// the model cache; the screen's previews still come from its own animation sets, whose
// poses the chosen character plays: the selected pose, then the selected-idle one.
TEST_F(CharSelectFrameWorkTest, TheChosenCharacterPlaysItsPosesAfterTheGameModelsWereLoaded) {
    // Loaded before the screen starts, as in the client. If Start then took an actor from this
    // cache, it would lack the screen's poses.
    ASSERT_TRUE(ActorModelCache::GetInstance()->PreloadClassModels());
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    Avatar* pkAvatar = m_kFrame.GetAvatar(0);
    ASSERT_NE(pkAvatar, nullptr);
    NiActorManager* pkManager = pkAvatar->GetActorManager();
    ASSERT_NE(pkManager, nullptr);
    // Lets the idle pose begin before the selection, so that the change from it can be seen.
    m_kFrame.Update(0.1f);
    m_kFrame.SelectSlot(0);
    std::vector<std::uint32_t> kPlayed;
    for (int i = 2; i <= 30; ++i) {
        // Update takes the running time and not a step: the loop goes from 0.2 to 3.0 seconds,
        // long enough for the selected pose to end.
        m_kFrame.Update(0.1f * static_cast<float>(i));
        const std::uint32_t uiCurrent = pkManager->GetCurrentSequenceID();
        // Only changes are kept, so the list shows the order of the poses however many updates
        // each one lasts.
        if (kPlayed.empty() || kPlayed.back() != uiCurrent) {
            kPlayed.push_back(uiCurrent);
        }
    }
    // Class 1, male, slot 0 in the phases 10, 20 and 30. The idle pose comes first because it is
    // still the current one at the first update after the selection.
    EXPECT_EQ(kPlayed, (std::vector<std::uint32_t>{10100010, 10100020, 10100030}));
}
