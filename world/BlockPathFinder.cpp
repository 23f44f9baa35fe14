/*
 * Loads a map's walkability bitmap and tells whether a point has a walkable cell around it. Both
 * loaders end in LoadBytes, which drops the old map, has the bytes checked and copies the rows. A
 * load that fails at either step leaves an empty grid, where everything is blocked.
 */
#include "world/BlockPathFinder.h"

#include "world/BlockFile.h"

#include <cmath>

BlockPathFinder::BlockPathFinder() {
    Reset();
}

bool BlockPathFinder::LoadBlockFile(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!block_file::ReadFile(path, bytes)) {
        // LoadBytes is not reached on this path, so the old map is dropped here.
        ReleaseBitmap();
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool BlockPathFinder::LoadBlockBytes(const std::uint8_t* data, std::size_t size) {
    return LoadBytes(data, size, "in memory");
}

bool BlockPathFinder::LoadBytes(const std::uint8_t* data, std::size_t size,
                                std::string_view source) {
    ReleaseBitmap();
    block_file::View view;
    if (!block_file::Parse(data, size, view, source)) {
        return false;
    }
    m_uiRows = static_cast<std::uint32_t>(view.m_iCellsPerSide);
    m_fRows = static_cast<float>(m_uiRows);
    m_uiBytesPerRow = static_cast<std::uint32_t>(view.m_iBytesPerRow);
    // The view only points at the rows, and LoadBlockFile's buffer ends with the call, so the
    // finder keeps a copy.
    m_kBitmap.assign(view.m_pucRows,
                     view.m_pucRows + static_cast<std::size_t>(m_uiRows) * m_uiBytesPerRow);
    m_bOwnsData = true;
    return true;
}

void BlockPathFinder::Release() {
    ReleaseBitmap();
    m_kDistance.clear();
    m_kDistance.shrink_to_fit();
    m_kBucketSlots.clear();
    m_kBucketSlots.shrink_to_fit();
    m_kBucketWords.clear();
    m_kBucketWords.shrink_to_fit();
    // At size zero WindowIndex gives -1 for every cell, so GetDistance never indexes the freed
    // window.
    m_iWindowWidth = 0;
    m_iWindowHeight = 0;
}

// A map load replaces only the bitmap: the search's window stays allocated.
void BlockPathFinder::ReleaseBitmap() {
    m_kBitmap.clear();
    m_kBitmap.shrink_to_fit();
    // With no rows IsCellBlocked returns before indexing the emptied bitmap.
    m_uiRows = 0;
    m_fRows = 0.0f;
    m_uiBytesPerRow = 0;
    m_bOwnsData = false;
}

bool BlockPathFinder::IsAreaBlocked(float x, float y) const {
    const float fx = std::trunc(x / kCellSize);
    const float fy = std::trunc(y / kCellSize);
    // Beyond one cell around the grid every one of the nine cells lies outside.
    if (!(fx >= -1.0f && fy >= -1.0f && fx <= m_fRows && fy <= m_fRows)) {
        return true;
    }
    // Signed, since x = -7 gives -1.12 and so cell -1, whose neighbour column 0 may still be
    // walkable.
    const std::int64_t cx = static_cast<std::int64_t>(fx);
    const std::int64_t cy = static_cast<std::int64_t>(fy);
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            const std::int64_t nx = cx + dx;
            const std::int64_t ny = cy + dy;
            if (nx >= 0 && ny >= 0 &&
                !IsCellBlocked(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny))) {
                return false;
            }
        }
    }
    return true;
}
