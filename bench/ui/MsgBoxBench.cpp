// A message box opened and answered in every frame (a stream of trade requests, a
// repeated warning): the box is made from its layout with its six lines and buttons, its
// text formatted and spread, one input and update step of the window manager runs, and
// the answer destroys the box again. The layout file's bytes are kept after the first
// box (argument 1), or dropped every frame so that each box reads the file (argument 0).

#include "effects/SoundMgr.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/layout/LayoutWriter.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMsgBoxBenchLayout = R"(root MessageWin
texture iface file "MainInterface.tga" size 64 64
texture btn color 90 90 110 255 size 48 8
texture theme color 100 120 200 40 size 8 8
quad Panel01 0 0 320 150 texture iface uv 0 0 32 32
quad Theme 2 2 316 146 texture theme alpha
quad BtnNor02 70 116 80 24 texture btn uv 0 0 16 8
quad BtnClick02 70 116 80 24 texture btn uv 16 0 16 8
quad BtnOver02 70 116 80 24 texture btn uv 32 0 16 8
quad BtnNor03 170 116 80 24 texture btn uv 0 0 16 8
quad BtnClick03 170 116 80 24 texture btn uv 16 0 16 8
quad BtnOver03 170 116 80 24 texture btn uv 32 0 16 8
)";

struct MsgBoxBenchScreen {
    MsgBoxBenchScreen() {
        NiMainInit();
        NiGeometryInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        const std::filesystem::path kRoot = kFolder.Path();
        std::filesystem::create_directories(kRoot / "ResMenu/Game");
        std::string kError;
        WriteLayoutFile(kMsgBoxBenchLayout, (kRoot / "ResMenu/Game/MessageWin.nif").string(),
                        kError);
        const std::vector<std::uint8_t> kTga =
            WriteTga32(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0xC0));
        std::ofstream(kRoot / "ResMenu/Game/MainInterface.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(kTga.data()),
                   static_cast<std::streamsize>(kTga.size()));
        platform::PathResolver::Instance().SetDataRoot(kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
        SetGameFace("verdana");
        kMgr.Init();
        RkWin::ms_iMouseX = RkWin::ms_iMouseY = -100;
    }
    ~MsgBoxBenchScreen() {
        kMgr.Shutdown();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        ResetFontSlots();
        platform::PathResolver::Instance().ForgetListings();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        NiGeometryShutdown();
        NiMainShutdown();
    }

    TestTempFolder kFolder{"msgbox_bench"};
    SoundMgr kSound;
    RkWinMgr kMgr;
};

void BM_MsgBoxOpenAndAnswerPerFrame(benchmark::State& state) {
    MsgBoxBenchScreen kScreen;
    // The font and the frame texture are made once, by the first box.
    if (MsgBox* pkFirst = ShowMsgBox(1, "Ready")) {
        kScreen.kMgr.Destroy(pkFirst);
    }
    const bool bKeepLayout = state.range(0) != 0;
    float fTime = 0.0f;
    for (auto _ : state) {
        if (!bKeepLayout) {
            RkWinFrame::ReleaseLayoutCache();
        }
        MsgBox* pkBox = ShowMsgBox(2, "%s offers %d items for %s. Do you accept the trade?",
                                   {"Kim", 12, "300 gold"});
        if (!pkBox) {
            state.SkipWithError("no message box");
            break;
        }
        kScreen.kMgr.ProcessInput(false);
        kScreen.kMgr.ProcessRequests();
        kScreen.kMgr.Update(fTime += 0.016f);
        pkBox->PressButton2();
        kScreen.kMgr.ProcessRequests();
    }
}
BENCHMARK(BM_MsgBoxOpenAndAnswerPerFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
