#include "app/MapLoadingPicture.h"

#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "data/WorldTables.h"
#include "engine/core/NiFile.h"

namespace {

constexpr std::size_t kLoadingMapNameOffset = 2;
constexpr std::size_t kLoadingMapNameSize = 12;

} // namespace

DataRow MapLoadingPicture::FindMapViewRow(std::string_view mapName) {
    const MapViewInfoTab* pkTab = MapViewInfoTab::GetInstance();
    if (!pkTab || mapName.empty()) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < pkTab->GetRowCount(); ++i) {
        const DataRow kRow = pkTab->GetRow(i);
        if (kRow.Has(kLoadingMapNameOffset, kLoadingMapNameSize) &&
            kRow.Text(kLoadingMapNameOffset, kLoadingMapNameSize) == mapName) {
            return kRow;
        }
    }
    return DataRow();
}

DataRow MapLoadingPicture::GetMapViewRowById(std::uint16_t usMap) {
    const MapViewInfoTab* pkTab = MapViewInfoTab::GetInstance();
    return pkTab ? pkTab->GetRowById(usMap) : DataRow();
}

std::string MapLoadingPicture::FindPicturePath(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return std::string();
    }
    const std::string kBase =
        std::string(GetMenuResourcePath()) + "Loading\\" + std::string(name);
    const std::string kPng = kBase + ".png";
    return NiFile::CanOpen(kPng.c_str(), NiFile::READ_ONLY) ? kPng : kBase + ".tga";
}
