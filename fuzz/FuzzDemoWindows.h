// A window manager over the demo data for the fuzz targets that keep windows open: the
// engine's libraries, the demo tree as the data folder, the text tables and the game font.

#pragma once

#include "app/ResourcePaths.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzDemoData.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"

namespace fuzzing {

// A new, initialised window manager (the caller keeps it for the process).
inline RkWinMgr* MakeDemoWindowManager() {
    NiRegisterMainLibrary();
    NiMainInit();
    NiGeometryInit();
    PrivateDataRoot();
    bool loaded = false;
    UseDemoData(false, loaded);
    InitResourcePaths();
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    SetGameFace("verdana");
    TextData::Load("ResSystem\\TextData.zrn");
    TextData2::Load("ResSystem\\TextData2.zrn");
    TextData3::Load("ResSystem\\TextData3.zrn");
    auto* made = new RkWinMgr;
    made->Init();
    return made;
}

} // namespace fuzzing
