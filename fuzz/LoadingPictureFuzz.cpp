// The loading screen shows the map's picture from the data folder: whatever the picture
// file holds, the screen either reads it or falls back to the first map's picture (and then
// to an interface texture), builds its picture and bar windows over what it got, and
// releases them again.
//
// Input: one byte (bit 0: the picture is a PNG file, else a TGA file), then the picture.
// The map view table names the input as one map's picture and a good TGA picture as its
// first row's.

#include "app/MapLoadingPicture.h"
#include "app/ResourcePaths.h"
#include "data/CDataReader.h"
#include "data/DataFileCheckList.h"
#include "data/WorldTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "gameapp/LoadingScreen.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <cstdint>
#include <vector>

namespace loading_picture_target {

namespace {

using fuzzing::Check;

constexpr std::uint16_t kFirstMap = 5;
constexpr std::uint16_t kPngMap = 6;
constexpr std::uint16_t kTgaMap = 7;

// A map view row: the map's number, name and picture name.
ZrnRowBuilder LoadingRow(std::uint16_t map, const char* name, const char* picture) {
    ZrnRowBuilder row(220);
    row.U16(0, map).Text(2, 12, name).Text(MapLoadingPicture::kPictureNameOffset, 32, picture);
    return row;
}

RkWinMgr& Windows() {
    static RkWinMgr* windows = [] {
        fuzzing::PrivateDataRoot();
        InitResourcePaths();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        auto* made = new RkWinMgr; // lives for the process, as the client's does
        made->Init();
        RkWin::ms_uiScreenWidth = 1280;
        RkWin::ms_uiScreenHeight = 720;
        const std::vector<std::uint8_t> first =
            WriteTga32(4, 4, std::vector<std::uint8_t>(64, 0x80));
        fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "ResMenu/Loading/FirstPic.tga",
                           first.data(), first.size());
        ZrnWriter views(MapViewInfoTab::kTableId);
        views.AddRow(LoadingRow(kFirstMap, "Rou", "FirstPic"));
        views.AddRow(LoadingRow(kPngMap, "PngMap", "FuzzPng"));
        views.AddRow(LoadingRow(kTgaMap, "TgaMap", "FuzzTga"));
        const std::vector<std::uint8_t> table = views.Build();
        fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "ResSystem/MapViewInfo.zrn", table.data(),
                           table.size());
        DataFileCheckList::Instance().Reset();
        Check(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
        return made;
    }();
    return *windows;
}

} // namespace

// Longest input: a small picture.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RkWinMgr& windows = Windows();
    if (size == 0) {
        return 0;
    }
    const bool png = (data[0] & 1) != 0;
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() /
                           (png ? "ResMenu/Loading/FuzzPng.png" : "ResMenu/Loading/FuzzTga.tga"),
                       data + 1, size - 1);
    const DataRow row = MapLoadingPicture::GetMapViewRowById(png ? kPngMap : kTgaMap);
    Check(static_cast<bool>(row));
    // Either the input's picture or the first map's: both can be read.
    Check(LoadingScreen::LoadPicture(row) != nullptr);
    LoadingScreen screen;
    Check(screen.Build(row));
    Check(screen.GetPicture() != nullptr && windows.IsOpen(screen.GetPicture()));
    screen.Release();
    return 0;
}

} // namespace loading_picture_target
