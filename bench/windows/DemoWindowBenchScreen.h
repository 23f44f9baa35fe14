#pragma once
// What the window benchmarks share: the demo data copied into a folder of their own and
// used as the data root, the engine, fonts and image reader started, a window manager and
// the first two text tables; everything released again, logging silenced meanwhile. A
// benchmark's screen derives from it, loads its own tables and makes its windows.

#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestTempFolder.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <string>

struct DemoWindowBenchScreen {
    explicit DemoWindowBenchScreen(const char* pcFolder) : m_kFolder(pcFolder) {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        std::string error;
        WriteDemoDataCopy(m_kFolder.Path().string(), error);
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        NiMainInit();
        NiGeometryInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        m_kMgr.Init();
        TextData::Load("ResSystem\\TextData.zrn");
        TextData2::Load("ResSystem\\TextData2.zrn");
    }
    ~DemoWindowBenchScreen() {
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
    DemoWindowBenchScreen(const DemoWindowBenchScreen&) = delete;
    DemoWindowBenchScreen& operator=(const DemoWindowBenchScreen&) = delete;

    TestTempFolder m_kFolder;
    RkWinMgr m_kMgr;
};
