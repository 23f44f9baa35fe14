// The character select screen's frame (update and draw) with six skinned, outlined
// characters of the six class lines on the demo data: on the recording null device (the
// engine's cost alone) and on the OpenGL device over llvmpipe (what a machine without a
// graphics card pays). The counter "actors" says how many previews stood in the room.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiSystem.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "login/CharSelectFrameWork.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9NullDevice.h"
#include "platform/PathResolver.h"
#include "tests/support/DemoDataCopy.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Stands up enough of the client to run the character select screen and times its frames. A room
// object does the whole set-up in its constructor and undoes it in its destructor, while one
// shared function drives the frames for both devices. Much of the set-up lives in process-wide
// instances (data root, tables, account, back end), so a room must be torn down before the next
// one is built. A set-up that fails part way leaves the room not ready, and the benchmark is then
// skipped with an error.
constexpr std::uint32_t kCharSelectBenchWidth = 1024;
constexpr std::uint32_t kCharSelectBenchHeight = 768;

// The demo data in a folder of its own, the engine, the renderer on the chosen device, the
// tables, the model cache and the character manager, and the screen with six characters.
class CharSelectBenchRoom {
public:
    // Libraries come first, then the device and renderer, then the data, and last the account's
    // slots and the screen that shows them. A failure while loading data returns early with
    // m_bReady still false, and the destructor then cleans up what exists.
    explicit CharSelectBenchRoom(bool bGl) {
        // The object's address in the folder name keeps rooms that are alive at the same time
        // apart.
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("char_select_bench_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_kRoot);
        NiSystemInit();
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        // A made-up, non-null handle: the null device has no window, but the renderer is only
        // created when the handle is not null. The GL branch replaces it with a real window, or
        // with null if none could be made.
        HWND hWindow = reinterpret_cast<HWND>(0x5000);
        if (bGl) {
            // The last argument 0 keeps a video driver that the environment already names.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            m_hWindow = platform::CreateRenderWindow("bench", kCharSelectBenchWidth,
                                                     kCharSelectBenchHeight);
            hWindow = m_hWindow;
            platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        } else {
            // The null device is given one adapter with a single mode, the size of the benchmark's
            // screen.
            auto modes = std::make_shared<platform::FakeDisplayModeSource>();
            const D3DDISPLAYMODE mode{kCharSelectBenchWidth, kCharSelectBenchHeight, 60,
                                      D3DFMT_X8R8G8B8};
            modes->AddAdapter(mode, {mode});
            platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(platform::D3D9NullSetup{
                *platform::FindD3D9NullProfile("modern"), modes, nullptr}));
        }
        if (hWindow) {
            m_spRenderer = NiDX9Renderer::Create(0, 0, 0, hWindow, hWindow);
        }
        std::string kError;
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        // The order matters: the copy must be on disk before the tables are read from it, and the
        // first step that fails stops the rest.
        if (!WriteDemoDataCopy(m_kRoot.string(), kError) || !LoadDataTables([](int) {}) ||
            !TextData::Load("ResSystem\\TextData.zrn")) {
            return;
        }
        NetMgr::Instance().Initialize();
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        AccountCharData& kAccount = AccountCharData::Instance();
        // Empties the process-wide slot list first, so slots from an earlier room cannot add to
        // these six.
        kAccount.SetCharSlots(nullptr, 0, 0);
        const std::uint8_t aucClasses[6] = {1, 6, 11, 16, 21, 26};
        for (std::uint8_t i = 0; i < 6; ++i) {
            CharSlotInfo kRecord;
            std::uint8_t* bytes = kRecord.Bytes();
            bytes[4] = static_cast<std::uint8_t>('A' + i);
            bytes[24] = 10;
            bytes[26] = i;
            bytes[27] = 'R';
            bytes[28] = 'o';
            bytes[29] = 'u';
            // The class sits above the two lowest bits, and even slots also get the top bit. Slot
            // 0 with class 1 gives 0x84, slot 5 with class 26 gives 0x68. A class must stay below
            // 32 or it would run into the top bit.
            bytes[44] = static_cast<std::uint8_t>(aucClasses[i] << 2 | (i % 2 ? 0 : 0x80));
            for (int b = 48; b < 88; ++b) {
                bytes[b] = 0xFF;
            }
            kAccount.AddCharSlot(kRecord);
        }
        // Without a renderer the screen is never started. Missing previews do not make the room
        // unready; they only show in the actor count.
        m_bReady = m_spRenderer && m_kScreen.Start(nullptr);
        for (int i = 0; i < CharSelectFrameWork::kSlots; ++i) {
            m_iActors += m_kScreen.GetAvatar(i) != nullptr;
        }
    }
    // This body runs before the members' own destructors, so the order is spelled out here: the
    // screen stops while the characters, model cache and tables it was started with still exist.
    ~CharSelectBenchRoom() {
        if (m_kScreen.IsRunning()) {
            m_kScreen.Stop();
        }
        m_pkChars.reset();
        m_pkCache.reset();
        NetMgr::Instance().Release();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ReleaseDataTables();
        TextData::ReleaseInstance();
        ActionInfoSets::ReleaseAll();
        DataFileCheckList::Instance().Reset();
        // Drops the room's reference while the renderer library is still up and the window still
        // exists.
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        if (m_hWindow) {
            platform::DestroyRenderWindow(m_hWindow);
        }
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiMainShutdown();
        NiSystemShutdown();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }

    bool Ready() const { return m_bReady; }
    int Actors() const { return m_iActors; }
    // Call this only when Ready() is true, since the renderer is used without a null check. The
    // screen is drawn only if both the frame and its render target could be begun.
    void Frame(float fTime) {
        m_kScreen.Update(fTime);
        if (m_spRenderer->BeginFrame() &&
            m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                      NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER | NiRenderer::CLEAR_STENCIL)) {
            m_kScreen.Render();
            m_spRenderer->EndUsingRenderTargetGroup();
        }
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }

private:
    std::filesystem::path m_kRoot;
    // Stays null on the null device, so the destructor has no window to destroy.
    HWND m_hWindow = nullptr;
    NiPointer<NiDX9Renderer> m_spRenderer;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    CharSelectFrameWork m_kScreen;
    bool m_bReady = false;
    int m_iActors = 0;
};

// The library may call this several times while it settles the number of iterations. Each call
// builds and removes a whole room, outside the timed loop.
void CharSelectFrames(benchmark::State& state, bool bGl) {
    CharSelectBenchRoom kRoom(bGl);
    if (!kRoom.Ready()) {
        state.SkipWithError("the select screen did not start");
        return;
    }
    float fTime = 0.0f;
    for (auto _ : state) {
        // The screen gets a running time rather than a step: 1/60, 2/60 and so on. The animation
        // therefore advances as at 60 frames a second, however long a frame really takes.
        kRoom.Frame(fTime += 1.0f / 60.0f);
    }
    state.counters["actors"] = kRoom.Actors();
}

void BM_CharSelectFrameNullDevice(benchmark::State& state) {
    CharSelectFrames(state, false);
}
BENCHMARK(BM_CharSelectFrameNullDevice)->Unit(benchmark::kMillisecond);

void BM_CharSelectFrameLlvmpipe(benchmark::State& state) {
    CharSelectFrames(state, true);
}
BENCHMARK(BM_CharSelectFrameLlvmpipe)->Unit(benchmark::kMillisecond);

} // namespace
