// The start-up sequence, the frame and the shut-down of the whole program on the demo
// data (recording null device): the 36 start-up steps in order with the loading screen at
// its eight points, the state they leave, the failure of each start-up input in turn, the
// same start and failures with the work begun ahead on the worker (as the program runs),
// the second copy, the 13 frame steps and the shut-down order.

#include "StartupTestSupport.h"

#include "actors/Char.h"
#include "app/DisplayState.h"
#include "app/RkFrameMgr.h"
#include "app/ShaderFolder.h"
#include "data/CDataReader.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "gameapp/CreateFrameWorks.h"
#include "login/AccountFrameWork.h"
#include "platform/SingleInstance.h"
#include "script/LuaScriptMgr.h"
#include "world/CWorldConfig.h"
#include "world/FieldScene.h"
#include "world/WorldConfigList.h"

#include <numeric>

namespace {

std::vector<int> Range(int first, int last) {
    std::vector<int> steps(static_cast<std::size_t>(last - first + 1));
    std::iota(steps.begin(), steps.end(), first);
    return steps;
}

// The data folder is named relative to the working folder, as `make run` names it (the
// shader folder's listing is opened from there): a clean start logs no error.
TEST_F(StartupTest, RunsTheThirtySixStepsInOrderAndDrawsTheEightLoadingPoints) {
    const std::filesystem::path relative =
        std::filesystem::relative(m_kData.Root(), std::filesystem::current_path());
    ASSERT_TRUE(relative.is_relative()) << relative;
    platform::PathResolver::Instance().SetDataRoot(relative.string());
    const ProcessEntryResult result = Run(2);
    EXPECT_EQ(m_kRecord.m_kErrors, std::vector<std::string>());
    EXPECT_EQ(result.m_iExitCode, 0);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(m_kRecord.Steps("init"), Range(1, 36));
    EXPECT_EQ(m_kRecord.Steps("loading"), (std::vector<int>{10, 20, 40, 50, 60, 70, 90, 100}));
    // The loading points fall between the steps the way the sequence places them.
    std::vector<std::string> order;
    for (const auto& [phase, step] : m_kRecord.m_kSteps) {
        if (phase == "loading" || (phase == "init" && (step == 5 || step == 12 || step == 13 ||
                                                       step == 14 || step == 20))) {
            order.push_back(phase + std::to_string(step));
        }
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"init5", "loading10", "init12", "loading20", "init13",
                                        "loading40", "loading50", "loading60", "init14",
                                        "loading70", "loading90", "init20", "loading100"}));
    EXPECT_FALSE(m_kRecord.Logged("Application Initialize Error!"));
    EXPECT_EQ(result.m_uiFrames, 2u);
    // Each loading point and each frame is one complete frame on the device.
    EXPECT_EQ(m_spDeviceLog->Matching("BeginScene()").size(), 8u + 2u);
    EXPECT_EQ(m_spDeviceLog->Matching("Present()").size(), 8u + 2u);
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
}

// What the start-up leaves behind, read at the first step of the first frame.
TEST_F(StartupTest, LeavesTheManagersSetUp) {
    bool checked = false;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        if (phase != "frame" || step != 1 || checked) {
            return;
        }
        checked = true;
        EXPECT_TRUE(RkFrameMgr::Instance().IsRunning(&AccountFrameWork::ms_RTTI));
        const FrameWorkIds& ids = GetFrameWorkIds();
        for (RkFrameWorkId id :
             {ids.pkAccount, ids.pkLoginWorldNet, ids.pkZoneLoginNet, ids.pkCharSelect,
              ids.pkCharCreate, ids.pkLoading, ids.pkGame, ids.pkLink, ids.pkHairShop}) {
            ASSERT_NE(id, nullptr);
            EXPECT_NE(RkFrameMgr::Instance().GetFrameWork(id), nullptr) << id->GetName();
        }
        const FieldScene& field = FieldScene::Instance();
        EXPECT_TRUE(field.IsInitialized());
        EXPECT_FLOAT_EQ(field.GetCameraZoomStep(), 0.001f);
        EXPECT_FLOAT_EQ(field.GetCameraMinDistance(), 40.0f);
        EXPECT_FLOAT_EQ(field.GetCameraMaxDistance(), 360.0f);
        EXPECT_FLOAT_EQ(field.GetCameraDistance(), 280.0f);
        EXPECT_FLOAT_EQ(Char::GetDefaultWalkSpeed(), 60.0f);
        EXPECT_FLOAT_EQ(Char::GetDefaultRunSpeed(), 115.0f);
        EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectory(), "shader\\");
        ASSERT_NE(GetToonRegister(), nullptr);
        EXPECT_EQ(GetToonRegister()->GetShaderFolder(), "shader\\");
        ASSERT_EQ(GetToonRegister()->GetSettings(), GetToonData());
        EXPECT_TRUE(GetToonData()->m_bOn);
        EXPECT_FLOAT_EQ(GetToonData()->m_fLineSize, 0.00175f);
        EXPECT_FLOAT_EQ(GetToonData()->m_kLineColor.a, 0.8f);
        EXPECT_TRUE(GetToonData()->m_bLineSizeRevision);
        EXPECT_EQ(GetToonData()->m_pCamera, m_kRecord.m_pkApp->GetCamera());
        // The world settings are registered by the field scene and "Default.conf" was
        // read into them (its ground light stays off).
        CWorldConfig* world = field.GetWorldConfig();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(GetWorldConfigList()->Find("WorldSetting"), world);
        EXPECT_FALSE(world->GetGroundLightEnabled());
        EXPECT_EQ(GetLuaScriptMgr()->GetSearchPaths().size(), 6u);
        EXPECT_EQ(m_kRecord.m_pkApp->GetLoadingPicturePath(), "ResMenu\\loading\\NowLoading.TGA");
        EXPECT_EQ(m_kRecord.m_pkApp->GetLoadingBarPath(), "ResMenu\\loading\\ProgressBar.tga");
    };
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized) << ::testing::PrintToString(m_kRecord.m_kSteps)
                                       << ::testing::PrintToString(m_kRecord.m_kLog);
    EXPECT_TRUE(checked);
    // The demo shader folder holds a binary shader and an effect file: both libraries
    // load, and no shader loading error is told.
    EXPECT_FALSE(m_kRecord.Logged("Shader Loading Error"));
    // Shut down: the toon objects are released.
    EXPECT_EQ(GetToonRegister(), nullptr);
    EXPECT_FALSE(FieldScene::Instance().IsInitialized());
    EXPECT_EQ(GetWorldConfigList()->Find("WorldSetting"), nullptr) << "unregistered";
}

struct BrokenInput {
    const char* m_pcName;
    const char* m_pcFile; // removed, or cut to three bytes when m_bDamage
    bool m_bDamage;
    const char* m_pcText; // the failure text under the caption
    int m_iLastStep;      // the last start-up step that began
};

// What every failed start shows: not initialised, its text under the caption, its last
// step, Terminate run in full, and no object left behind.
void ExpectFailedAsTold(const BrokenInput& input, const ProcessEntryResult& result,
                        const LifeRecord& record) {
    EXPECT_FALSE(result.m_bInitialized);
    EXPECT_TRUE(record.Logged(std::string("Application Initialize Error!: ") + input.m_pcText))
        << input.m_pcText << ::testing::PrintToString(record.m_kLog);
    const std::vector<int> steps = record.Steps("init");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), input.m_iLastStep);
    EXPECT_EQ(record.Steps("terminate"), Range(1, 17));
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
}

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<BrokenInput> {};

TEST_P(StartupFailureTest, ShowsItsTextUnderTheCaptionAndExitsWithZero) {
    const BrokenInput& input = GetParam();
    Break(input.m_pcFile, input.m_bDamage);
    const ProcessEntryResult result = Run(1);
    EXPECT_EQ(result.m_iExitCode, 0);
    EXPECT_EQ(result.m_uiFrames, 0u);
    ExpectFailedAsTold(input, result, m_kRecord);
}

const BrokenInput kBrokenInputs[] = {
    BrokenInput{"TextDataMissing", "ResSystem/TextData.zrn", false, "Text Data Initialize Fail!",
                1},
    BrokenInput{"TextData2Missing", "ResSystem/TextData2.zrn", false, "Text Data2 Initialize Fail!",
                1},
    BrokenInput{"TextData3Damaged", "ResSystem/TextData3.zrn", true, "Text Data3 Initialize Fail!",
                1},
    BrokenInput{"CursorMissing", "ResMenu/cursor/Enchant.cur", false, "Input Initialize Fail!", 9},
    BrokenInput{"CursorDamaged", "ResMenu/cursor/NorCursor.cur", true, "Input Initialize Fail!", 9},
    BrokenInput{"FontIniMissing", "ResSystem/font.ini", false, "Font Initialize Fail!", 10},
    BrokenInput{"ItemInfoMissing", "ResSystem/ItemInfo.zrn", false, "Game Data Initialize Fail!",
                13},
    BrokenInput{"ItemInfoDamaged", "ResSystem/ItemInfo.zrn", true, "ItemInfo.zrn InitError!!", 13},
    BrokenInput{"MarkerMissing", "ResSystem/Misc/CharSelectMark.nif", false, "World Initialize Fail!",
                18}};

INSTANTIATE_TEST_SUITE_P(EachInput, StartupFailureTest, ::testing::ValuesIn(kBrokenInputs),
                         [](const ::testing::TestParamInfo<BrokenInput>& info) {
                             return info.param.m_pcName;
                         });

// The start-up with its work begun ahead on the worker (the table files read) as the
// program runs it: the same steps, the same tables and check list, the same failures at
// the same steps. The work begins as the program begins it, before the run, but after the
// test has broken its input: a worker already reading could see the file whole.
class StartupWorkAheadTest : public StartupTest {
protected:
    void BeginWorkAhead() {
        m_kWork.Begin();
        m_pkStartupWork = &m_kWork;
    }
    void TearDown() override {
        m_kWork.End();
        StartupTest::TearDown();
    }

    StartupWork m_kWork;
};

TEST_F(StartupWorkAheadTest, GivesTheSameStart) {
    std::vector<std::pair<std::string, std::string>> listed; // check-list name, digest
    bool checked = false;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        if (phase != "frame" || step != 1 || checked) {
            return;
        }
        checked = true;
        const DataFileCheckList& list = DataFileCheckList::Instance();
        for (std::uint32_t n = 0; n < DataFileCheckList::kEntryCount; ++n) {
            if (list.IsRegistered(n)) {
                listed.emplace_back(list.GetName(n), std::string(list.GetDigest(n), 32));
            }
        }
    };
    BeginWorkAhead();
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized) << ::testing::PrintToString(m_kRecord.m_kLog);
    EXPECT_TRUE(checked);
    EXPECT_EQ(m_kRecord.Steps("init"), Range(1, 36));
    EXPECT_EQ(m_kRecord.Steps("loading"), (std::vector<int>{10, 20, 40, 50, 60, 70, 90, 100}));
    // Every listed table came through the prepared bytes with the digest a load of its
    // file by itself gives.
    EXPECT_GT(listed.size(), 10u);
    DataFileCheckList::Instance().Reset(); // the loads below register again
    for (const auto& [name, digest] : listed) {
        CDataReader reader;
        ASSERT_TRUE(reader.Load(std::string("ResSystem\\") + name)) << name;
        EXPECT_EQ(reader.GetDigest(), digest) << name;
    }
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
}

class StartupWorkAheadFailureTest : public StartupWorkAheadTest,
                                    public ::testing::WithParamInterface<BrokenInput> {};

TEST_P(StartupWorkAheadFailureTest, FailsAtTheSameStepWithTheSameText) {
    const BrokenInput& input = GetParam();
    Break(input.m_pcFile, input.m_bDamage);
    BeginWorkAhead();
    ExpectFailedAsTold(input, Run(1), m_kRecord);
}

INSTANTIATE_TEST_SUITE_P(EachInput, StartupWorkAheadFailureTest, ::testing::ValuesIn(kBrokenInputs),
                         [](const ::testing::TestParamInfo<BrokenInput>& info) {
                             return info.param.m_pcName;
                         });

TEST_F(StartupTest, SecondCopyStopsSilentlyAtTheInstanceLock) {
    platform::SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire(MainApp::kAppName, m_kLockFolder));
    const ProcessEntryResult result = Run(1);
    EXPECT_EQ(result.m_iExitCode, 0);
    EXPECT_FALSE(result.m_bInitialized);
    EXPECT_EQ(m_kRecord.Steps("init"), (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_kRecord.Steps("loading").empty());
    EXPECT_FALSE(m_kRecord.Logged("Application Initialize Error!"));
    EXPECT_TRUE(m_kRecord.Logged("another copy of the client is running"))
        << "silent on screen, not in the log";
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
}

TEST_F(StartupTest, EachFrameRunsItsThirteenStepsAndTheShutDownItsOrder) {
    const ProcessEntryResult result = Run(3);
    ASSERT_TRUE(result.m_bInitialized);
    std::vector<int> expected;
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<int> one = Range(1, 13);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    // Frames whose time step says "not yet" end after step 4; only whole frames count.
    std::vector<int> whole;
    const std::vector<int> frames = m_kRecord.Steps("frame");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == 4 && (i + 1 == frames.size() || frames[i + 1] == 1)) {
            while (!whole.empty() && whole.back() != 13) {
                whole.pop_back();
            }
            continue;
        }
        whole.push_back(frames[i]);
    }
    EXPECT_EQ(whole, expected);
    EXPECT_EQ(m_kRecord.Steps("terminate"), Range(1, 17));
    // The shut-down follows the last frame.
    EXPECT_EQ(m_kRecord.m_kSteps.back(), (std::pair<std::string, int>{"terminate", 17}));
}

TEST_F(StartupTest, AccountFrameWorkDrawsEveryFrame) {
    std::uint32_t renders = 0;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        if (phase == "frame" && step == 13) {
            auto* account = static_cast<AccountFrameWork*>(
                RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
            ASSERT_NE(account, nullptr);
            renders = account->GetRenderCount();
        }
    };
    const ProcessEntryResult result = Run(2);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(renders, 2u);
}

// An option page's display-mode request is served by the next frame, which lays the
// account screen out again for the applied size.
TEST_F(StartupTest, AnOptionDisplayModeRequestRelaysTheAccountScreen) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool requested = false;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        auto* account = static_cast<AccountFrameWork*>(
            RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
        if (phase == "frame" && step == 1 && !requested) {
            requested = true;
            GetDisplayState().m_bOptionDisplayModeRequest = true;
        } else if (phase == "frame" && step == 4 && account && width == 0) {
            width = account->GetLayoutWidth();
            height = account->GetLayoutHeight();
        }
    };
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_FALSE(GetDisplayState().m_bOptionDisplayModeRequest);
    EXPECT_EQ(width, GetDisplayState().m_iScreenWidth);
    EXPECT_EQ(height, GetDisplayState().m_iScreenHeight);
    EXPECT_GT(width, 0);
}

} // namespace
