#pragma once
// The screen of a window benchmark: the demo data written to a folder of its own and made
// the data root, the engine's libraries, the program's image converter, the game face, a
// window manager and the three text tables; undone in reverse at the end. A benchmark
// derives its screen from it and opens its windows on it.

#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/DemoData.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <string>

class BenchDemoScreen {
public:
    explicit BenchDemoScreen(const char* pcFolder) : m_kFolder(pcFolder) {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        std::string error;
        WriteDemoData(m_kFolder.Path().string(), {}, error);
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        NiMainInit();
        NiGeometryInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        m_kMgr.Init();
        TextData::Load("ResSystem\\TextData.zrn");
        TextData2::Load("ResSystem\\TextData2.zrn");
        TextData3::Load("ResSystem\\TextData3.zrn");
    }
    ~BenchDemoScreen() {
        m_kMgr.Shutdown();
        RkWinFrame::ReleaseLayoutCache();
        ReleaseInterfaceTextures();
        ResetFontSlots();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ReleaseDataTables();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        NiGeometryShutdown();
        NiMainShutdown();
        platform::PathResolver::Instance().ForgetListings();
        platform::SetLogSink(nullptr);
    }
    BenchDemoScreen(const BenchDemoScreen&) = delete;
    BenchDemoScreen& operator=(const BenchDemoScreen&) = delete;

    TestTempFolder m_kFolder;
    RkWinMgr m_kMgr;
};
