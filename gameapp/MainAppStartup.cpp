// The game application's start-up: every manager of the game brought up in its fixed
// order while the loading picture shows its progress bar.

#include "gameapp/MainApp.h"

#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "app/LoadingScreenElement.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "app/RkSocket.h"
#include "app/ShaderFolder.h"
#include "data/CDataReader.h"
#include "data/DataTableCatalogue.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiSystem.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "gameapp/CreateFrameWorks.h"
#include "gameapp/StartupWork.h"
#include "platform/AppWindow.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "script/LuaScriptMgr.h"
#include "ui/CursorMgr.h"
#include "ui/FontFiles.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskShader.h"
#include "ui/RkCursor.h"
#include "ui/RkWinMgr.h"
#include "ui/SpScreenGeometryClip.h"
#include "ui/WebCtrlWindow.h"
#include "ui/WindowFramework.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"
#include "world/WorldConfigList.h"

#include <cstdlib>
#include <ctime>

namespace {

// Where the bar lies on the loading picture (normalised screen coordinates).
constexpr float kBarLeft = 0.2773475f;
// The values are fractions of the screen: a full bar runs from about 0.277 to 0.777 across,
// whatever the resolution.
constexpr float kBarTop = 0.7552f;
constexpr float kBarFullWidth = 0.5f;
constexpr float kBarHeight = 0.015f;

// While it lives, the boxes shown under the start-up's failure caption also appear in the
// window (MainApp::ShowStartupErrorBox); other boxes stay in the log. The presenter that
// was installed before hears of every box too, and comes back afterwards.
class StartupErrorBoxes {
public:
    // Installing a presenter hands back the one before it, so an empty one is set first just to
    // fetch the previous. The lambda then carries its own copy of that, independent of the member
    // the destructor moves from. The application is held by reference and must outlive this
    // object.
    explicit StartupErrorBoxes(MainApp& app)
        : m_kPrevious(platform::SetMessageBoxPresenter(platform::MessageBoxPresenter())) {
        platform::SetMessageBoxPresenter(
            [&app, previous = m_kPrevious](std::string_view text, std::string_view caption) {
                // There may have been no presenter before, and calling an empty one would throw.
                if (previous) {
                    previous(text, caption);
                }
                if (caption == MainApp::kInitErrorCaption) {
                    app.ShowStartupErrorBox(text);
                }
            });
    }
    // Being a destructor, this restores the presenter on each way out of Initialize, failures
    // included.
    ~StartupErrorBoxes() { platform::SetMessageBoxPresenter(std::move(m_kPrevious)); }
    // A copy would put the previous presenter back a second time, so copying is ruled out.
    StartupErrorBoxes(const StartupErrorBoxes&) = delete;
    StartupErrorBoxes& operator=(const StartupErrorBoxes&) = delete;

private:
    platform::MessageBoxPresenter m_kPrevious;
};

} // namespace

float MainApp::SavedVolumeToLevel(std::uint32_t saved) {
    const float level = static_cast<float>(saved) / 50.0f;
    return level > 1.0f ? 1.0f : level;
}

void MainApp::ShowInitError(const char* text) {
    // A null text becomes an empty one. The caption matters: StartupErrorBoxes compares it to
    // decide whether the box also appears in the window.
    platform::ShowMessageBox(text ? text : "", kInitErrorCaption);
}

// Looks the path up among the textures loaded so far and reads the file on a miss, so redrawing
// the bar doesn't read the pictures again.
NiTexture* MainApp::LoadingTexture(const std::string& picture) {
    for (const auto& [path, texture] : m_kLoadingTextures) {
        if (path == picture) {
            return texture;
        }
    }
    NiPointer<NiTexture> texture = NiSourceTexture::CreateFromFile(
        picture.c_str(), NiTexture::GetDefaultFormatPrefs(), false);
    // A failed load isn't remembered and is tried again at the next draw. The stored entry also
    // keeps the texture alive once the local pointer is gone, since the caller gets a plain
    // pointer.
    if (texture) {
        m_kLoadingTextures.emplace_back(picture, texture);
    }
    return texture;
}

void MainApp::DrawLoadingScreen(const std::string& picture, const std::string& bar, int percent) {
    Report("loading", percent);
    // The bar's width grows with the fraction: 20 percent gives 0.2, and so 0.2 * 0.5 = 0.1 of the
    // screen's width.
    const float fraction = static_cast<float>(percent) / 100.0f;
    NiPointer<NiScreenElements> background =
        MakeLoadingScreenElement(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, LoadingTexture(picture));
    NiPointer<NiScreenElements> progress =
        MakeLoadingScreenElement(kBarLeft, kBarTop, fraction * kBarFullWidth, kBarHeight,
                                 fraction, LoadingTexture(bar));

    PresentLoadingScreen(m_spRenderer, background, progress);
}

// Brings the managers up in order of need and returns false at the first required one that fails,
// without undoing the earlier steps here. Most failures go through fail, which shows a box; a
// taken instance lock and a failed engine start return without one from this method. The Report
// numbers mark the step reached.
bool MainApp::Initialize() {
    auto fail = [](const char* text) {
        ShowInitError(text);
        return false;
    };

    Report("init", 1);
    // The paths must be set up before GetSystemResourcePath is asked for the folder of the text
    // tables.
    InitResourcePaths();
    const std::string system(GetSystemResourcePath());
    if (!TextData::Load(system + "TextData.zrn")) {
        return fail("Text Data Initialize Fail!");
    }
    if (!TextData2::Load(system + "TextData2.zrn")) {
        return fail("Text Data2 Initialize Fail!");
    }
    if (!TextData3::Load(system + "TextData3.zrn")) {
        return fail("Text Data3 Initialize Fail!");
    }

    // One copy of the program at a time; a second one stops here without a message box
    // (the log says why, for whoever started it from a terminal).
    Report("init", 2);
    // The lock is held for the whole run and given back as the last act of Terminate.
    if (!m_kInstanceLock.Acquire(kAppName, m_kLockFolder)) {
        platform::Log(platform::LogLevel::Warning,
                      "another copy of the client is running: this one stops");
        return false;
    }

    // The window's icon is the one the window was made with (no separate class icon).
    Report("init", 3);

    Report("init", 4);
    // Nothing can be drawn before this: the loading picture, the cursor and the later steps use
    // the renderer the engine sets up here.
    if (!NiApplication::Initialize()) {
        return false;
    }

    Report("init", 5);
    // Both paths must be stored before the first DrawLoadingScreen call that passes a percentage
    // alone.
    m_kLoadingPicture = std::string(GetMenuResourcePath()) + "loading\\NowLoading.TGA";
    m_kLoadingBar = std::string(GetMenuResourcePath()) + "loading\\ProgressBar.tga";
    DrawLoadingScreen(10);

    Report("init", 6);
    Char::SetDefaultSpeeds(60.0f, 115.0f);

    Report("init", 7);
    // The steps below ask RkWinMgr for its instance to give it devices, cursor and camera, so the
    // window framework has to be up first.
    if (!StartupWindowFramework()) {
        return fail("RkInstance Initialize Fail!");
    }
    // The web-page windows of the login notice and the help window.
    RegisterWebCtrlClass();

    Report("init", 8);
    // Input belongs to the main window in full screen and to the render window otherwise.
    m_hInputWindow =
        GetSystemOptions().m_ucFullScreen ? GetWindowReference() : GetRenderWindowReference();

    Report("init", 9);
    // The input method serves the edit controls only (each edit box's controller switches
    // it for its control); the main window takes no text, so none is bound to it.
    if (RkWinMgr* windows = RkWinMgr::GetInstance(); windows && m_spInputSystem) {
        windows->SetInputDevices(m_spInputSystem->GetKeyboard(), m_spInputSystem->GetMouse());
    }
    // The system's pointer is hidden because DrawCursor draws the game's own.
    platform::ShowSystemCursor(false);
    if (!InitCursor(m_spRenderer)) {
        platform::Log(platform::LogLevel::Error, "cursor: %s", CursorMgr::ms_kError.c_str());
        return fail("Input Initialize Fail!");
    }
    // The window manager takes the pointer position from the game cursor.
    if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
        windows->SetCursor(GetCursorObject());
    }

    Report("init", 10);
    // ShowStartupErrorBox gives up when font 0 is missing, so the in-window boxes are installed
    // after this; earlier failures reach just the presenter that was there before.
    if (!InitFonts()) {
        return fail("Font Initialize Fail!");
    }
    // From here on the window can show the start-up's failures itself.
    const StartupErrorBoxes errorBoxes(*this);
    // Clipped texts narrow the UI camera to their columns.
    if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
        // Terminate sets this pointer back to null before the window framework goes down.
        SpScreenGeometryClip::SetClipCamera(windows->GetCamera());
    }

    Report("init", 11);
    NetMgr::Instance().Initialize();

    Report("init", 12);
    DrawLoadingScreen(20);

    Report("init", 13);
    {
        // The files the worker read ahead serve the loads; each other file is read here.
        const std::unique_ptr<PreparedTableFiles> prepared =
            m_pkStartupWork ? m_pkStartupWork->TakeTableFiles() : nullptr;
        // The reader is lent a plain pointer to files that this block owns. The previous pointer
        // is put back straight after loading, ahead of the failure test, so on either path the
        // reader isn't left pointing at freed files. Without start-up work the pointer is null.
        PreparedTableFiles* const previous = CDataReader::SetPreparedFiles(prepared.get());
        const bool loaded = LoadDataTables([this](int percent) { DrawLoadingScreen(percent); });
        CDataReader::SetPreparedFiles(previous);
        if (!loaded) {
            return fail("Game Data Initialize Fail!");
        }
    }

    Report("init", 14);
    DrawLoadingScreen(70);

    Report("init", 15);
    // A missing character manager is passed over, whereas a missing model cache just below ends
    // the start-up.
    if (CharacterManager* characters = CharacterManager::GetInstance()) {
        characters->CreateMainChar();
    }
    ActorModelCache* models = ActorModelCache::GetInstance();
    if (!models || !models->PreloadClassModels()) {
        return fail("Character Resource Manager Initialize Fail!");
    }

    Report("init", 16);
    DrawLoadingScreen(90);

    Report("init", 17);
    DropItemManager* drops = DropItemManager::GetInstance();
    if (!drops || !drops->Init()) {
        return fail("DropItem Manager Initialize Fail!");
    }
    if (!InitInterfaceTextures()) {
        return fail("Menu Texture Manager Initialize Fail!");
    }

    Report("init", 18);
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The scene takes the render window's client size, without borders; both values start at 0 in
    // case the call doesn't fill them.
    platform::GetClientSize(GetRenderWindowReference(), width, height);
    if (!FieldScene::Instance().Init(static_cast<float>(width), static_cast<float>(height))) {
        return fail("World Initialize Fail!");
    }

    Report("init", 19);
    LoadShaderFolder(m_spCamera);

    Report("init", 20);
    DrawLoadingScreen(100);
    // The loading pictures are no longer needed after the last draw; a later draw would read them
    // from file again.
    m_kLoadingTextures.clear();

    Report("init", 21);
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->Init();
        // Without an audio system the saved volumes aren't applied, and the start-up goes on.
        if (sound->HasAudioSystem()) {
            const SoundOptionRecord& volumes = GetSoundOptions();
            sound->SetMasterVolume(SavedVolumeToLevel(volumes.m_uiMasterVolume));
            sound->SetBgmVolume(SavedVolumeToLevel(volumes.m_uiMusicVolume));
            sound->SetEffectVolume(SavedVolumeToLevel(volumes.m_uiEffectVolume));
            sound->SetAmbientVolume(SavedVolumeToLevel(volumes.m_uiAmbientVolume));
        }
    }

    Report("init", 22);
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        effects->Initialize();
    }
    ScreenBoardManager* boards = ScreenBoardManager::GetInstance();
    if (!boards || !boards->Init()) {
        return fail("Speech Initialize Fail!");
    }
    TextEffMgr* texts = TextEffMgr::GetInstance();
    if (!texts || !texts->Init()) {
        return fail("Text Effect Initialize Fail!");
    }

    Report("init", 23);
    platform::GetClientSize(GetRenderWindowReference(), width, height);
    // The style is stored as 0 when there is no window object to ask.
    m_uiWindowStyle = m_pkAppWindow ? m_pkAppWindow->GetWindowStyle() : 0;
    m_iRenderWindowHeight = height;

    Report("init", 24);
    if (GetSystemOptions().m_ucFullScreen) {
        ApplyDisplayMode();
    }

    Report("init", 25);
    // The seed is the elapsed time in milliseconds, so 2.5 seconds gives 2500 and runs differ by
    // how long they took to get here.
    std::srand(static_cast<unsigned int>(NiGetElapsedSeconds() * 1000.0f));

    Report("init", 26);
    if (m_spRenderer) {
        m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 1.0f));
        // This accumulator holds transparent objects back and draws them sorted by depth after the
        // opaque ones, which blending needs.
        m_spRenderer->SetAccumulator(new NiAlphaAccumulator());
    }

    Report("init", 27);
    // Must come before RkFrameMgr is started below, which takes the account framework's id from
    // GetFrameWorkIds.
    CreateFrameWorks();

    Report("init", 28);
    ReadAppMode();

    Report("init", 29);
    ParseCommandLine2();

    Report("init", 30);
    // With another kind of converter the cast gives null and no PNG reader is added, which isn't
    // treated as a failure.
    if (auto* converter =
            dynamic_cast<NiDevImageConverter*>(NiImageConverter::GetImageConverter())) {
        converter->AddReader(new NiPNGReader());
    }

    Report("init", 31);
    FieldScene& field = FieldScene::Instance();
    field.SetCameraZoomStep(0.001f);
    // The distance limits are set before the current distance, and the starting 280 lies within
    // their range of 40 to 360.
    field.SetCameraMinDistance(40.0f);
    field.SetCameraMaxDistance(360.0f);
    field.SetCameraDistanceNow(280.0f);

    Report("init", 32);
    // Called for its effect: it makes the instance that the callback below looks up with Peek. The
    // callback tests for null because Terminate destroys that instance.
    ScreenEffectMgr::GetInstance();
    // The lambda captures nothing and fetches its objects when it runs, so it stays valid after
    // Initialize returns.
    AddDisplayAppliedCallback([](std::int32_t w, std::int32_t h) {
        FieldScene::Instance().Resize(static_cast<float>(w), static_cast<float>(h));
        // The renderer was made anew: so are the effects' targets, at the new size.
        if (ScreenEffectMgr* screen = ScreenEffectMgr::Peek()) {
            screen->Rebuild();
        }
    });

    Report("init", 33);
    // A missing configuration is logged and the start-up carries on.
    if (!GetWorldConfigList()->Load(GetProgramFolder() + "Default.conf")) {
        platform::Log(platform::LogLevel::Warning, "Default.conf not loaded");
    }

    Report("init", 34);
    // The first framework starts this late because the managers, data tables and fonts set up
    // above should be ready before a screen runs.
    RkFrameMgr::Instance().Start(GetFrameWorkIds().pkAccount, nullptr);

    Report("init", 35);
    // Both shaders are created ahead of the first game frame; Terminate releases them before the
    // engine.
    MaskShader::GetInstance();
    MaskShader_NoAlphaBlend::GetInstance();
    GetLuaScriptMgr()->SetupLuaPath();

    Report("init", 36);
    return true;
}
