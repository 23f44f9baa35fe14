/*
 * Looks up a map's view row by name or by index and turns a picture name into a file path.
 */
#include "app/MapLoadingPicture.h"

#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "data/WorldTables.h"
#include "engine/core/NiFile.h"

DataRow MapLoadingPicture::FindMapViewRow(std::string_view mapName) {
    return FindMapViewInfoRow(mapName);
}

DataRow MapLoadingPicture::GetMapViewRowById(std::uint16_t usMap) {
    const MapViewInfoTab* pkTab = MapViewInfoTab::GetInstance();
    return pkTab ? pkTab->GetRowById(usMap) : DataRow();
}

std::string MapLoadingPicture::FindPicturePath(std::string_view name) {
    // Two dots in a row are refused anywhere in the name, so "a..b" gives an empty path too.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return std::string();
    }
    const std::string kBase =
        std::string(GetMenuResourcePath()) + "Loading\\" + std::string(name);
    const std::string kPng = kBase + ".png";
    // Nothing tests the .tga path, so a non-empty result does not prove that a picture exists.
    return NiFile::CanOpen(kPng.c_str(), NiFile::READ_ONLY) ? kPng : kBase + ".tga";
}
