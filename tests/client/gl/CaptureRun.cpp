#include "tests/client/gl/CaptureRun.h"

#include "actors/ActionInfoSet.h"
#include "app/RkFrameMgr.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/NiPNGWriter.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/JpegWriter.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/WindowFocus.h"
#include "tools/demodata/DemoData.h"
#include "tools/devserver/DevScenario.h"
#include "tests/support/DemoDataCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The observers of the run in progress (the program takes a plain function).
struct CaptureRunObservers {
    CaptureRun::FrameStep m_kOnFrame;
    CaptureRun::LifeStep m_kOnLife;
    unsigned m_uiFrames = 0;
    bool m_bFocusGiven = false;
};
CaptureRunObservers* g_pkCaptureRunObservers = nullptr;

void CaptureRunObserve(MainApp& app) {
    app.SetLifeObserver([&app](const char* phase, int step) {
        CaptureRunObservers* observers = g_pkCaptureRunObservers;
        if (!observers) {
            return;
        }
        GiveWindowFocusOnce(app.GetWindowReference(), observers->m_bFocusGiven);
        if (observers->m_kOnLife) {
            observers->m_kOnLife(app, phase, step);
        }
        if (observers->m_kOnFrame && std::string(phase) == "frame" && step == 13) {
            observers->m_kOnFrame(app, ++observers->m_uiFrames);
        }
    });
}

void CaptureRunReleaseTables() {
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
}

} // namespace

CaptureShot ReadBackWindow(MainApp& app) {
    CaptureShot shot;
    if (NiRenderer* renderer = app.GetRenderer()) {
        // Only the bytes leave: the engine's objects must be gone when the program ends.
        if (NiPixelDataPtr pixels = renderer->TakeScreenShot(nullptr)) {
            shot.m_uiWidth = pixels->GetWidth();
            shot.m_uiHeight = pixels->GetHeight();
            shot.m_kRgb = ScreenShotRgb(*pixels);
        }
    }
    return shot;
}

CaptureShot CaptureShotOf(const std::vector<std::uint32_t>& pixels, std::uint32_t size) {
    CaptureShot shot;
    shot.m_uiWidth = size;
    shot.m_uiHeight = size;
    shot.m_kRgb.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    return shot;
}

CaptureRun::CaptureRun(const std::string& name) : m_kData(name) {
    CaptureRunReleaseTables();
    DataFileCheckList::Instance().Reset();
    if (!WriteDemoDataCopy(m_kData.Root().string(), m_kError) && m_kError.empty()) {
        m_kError = "the demo data was not written";
    }
    platform::PathResolver::Instance().ForgetListings();
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
}

CaptureRun::~CaptureRun() {
    platform::SetDirect3DBackEnd({});
    CaptureRunReleaseTables();
}

ProcessEntryResult CaptureRun::Run(const std::vector<std::string>& arguments,
                                   unsigned frameLimit, FrameStep onFrame, LifeStep onLife) {
    const std::string lock = (m_kData.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = frameLimit;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = CaptureRunObserve;
    CaptureRunObservers observers{std::move(onFrame), std::move(onLife), 0};
    g_pkCaptureRunObservers = &observers;
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    const ProcessEntryResult result =
        RunProcessEntry(static_cast<int>(argv.size()), argv.data(), options);
    g_pkCaptureRunObservers = nullptr;
    CaptureRunReleaseTables();
    // Every run ends with the engine's objects it made gone (the tests keep only bytes).
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
    return result;
}

std::vector<std::filesystem::path> ScreenshotFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".jpg") {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::vector<std::filesystem::path> NewScreenshotFiles(const std::vector<std::filesystem::path>& before,
                                                      const std::vector<std::filesystem::path>& now) {
    std::vector<std::filesystem::path> made;
    for (const auto& file : now) {
        if (std::find(before.begin(), before.end(), file) == before.end()) {
            made.push_back(file);
        }
    }
    return made;
}

CaptureShot ReadScreenshotFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    platform::JpegPixels pixels;
    CaptureShot shot;
    if (platform::DecodeJpeg(bytes.data(), bytes.size(), pixels)) {
        shot.m_uiWidth = pixels.m_uiWidth;
        shot.m_uiHeight = pixels.m_uiHeight;
        shot.m_kRgb = std::move(pixels.m_kRgb);
    }
    return shot;
}

bool CaptureWriteAsked(const char* switchName) {
    const char* value = std::getenv(switchName);
    return value && std::string(value) == "1";
}

bool WriteCaptureReference(const std::string& path, const CaptureShot& shot) {
    const bool written = !shot.m_kRgb.empty() &&
                         NiWritePNGFile(path.c_str(), shot.m_uiWidth, shot.m_uiHeight, shot.m_kRgb);
    EXPECT_TRUE(written) << path;
    return written;
}

void ExpectNearReference(const std::string& path, const CaptureShot& shot, int tolerance,
                         double outlierShare) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(ReadReferencePicture(path, w, h, want)) << path;
    ASSERT_EQ(w, shot.m_uiWidth) << path;
    ASSERT_EQ(h, shot.m_uiHeight) << path;
    const std::size_t outliers = CountPixelsOffReference(want, shot.m_kRgb, tolerance);
    EXPECT_LE(static_cast<double>(outliers) / (double(w) * h), outlierShare)
        << outliers << " pixels differ from " << path;
}

GameFrameWork* CaptureGameScreen(unsigned frame) {
    constexpr unsigned kSwitchFrame = 2;
    RkFrameMgr& manager = RkFrameMgr::Instance();
    if (frame == kSwitchFrame && !manager.GetRunningList().IsEmpty()) {
        RkFrameCommand command;
        command.iCommand = RKFC_REPLACE;
        command.kRecord.pkId = manager.GetRunningList().GetHead();
        command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
        manager.PostCommand(command);
    }
    auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
    return game && game->IsRunning() ? game : nullptr;
}

void CaptureHandScenario(GameFrameWork& game, devserver::DevScenario& script, long long ms,
                         const CaptureBodyAdjust& adjust) {
    for (auto& [connection, fired] : script.Tick(ms)) {
        (void)connection;
        std::vector<std::uint8_t>& body = fired.reply.payload;
        if (adjust) {
            adjust(fired.reply.department, fired.reply.command, body);
        }
        game.OnPacket(fired.reply.department, fired.reply.command, static_cast<std::int32_t>(body.size()),
                      body.data());
    }
}
