/*
 * Gathers doors with their closed and open masks and writes them as a table of fixed-size records
 * followed by all the masks. Both passes over the doors must keep the same order, since the
 * offsets in the first describe where the second puts the masks.
 */
#include "tools/mapfiles/DoorBlockWriter.h"

#include "tools/mapfiles/MapFileBytes.h"

DoorBlockWriter::Door DoorBlockWriter::SolidDoor(std::string name, std::int32_t x0, std::int32_t y0,
                                                 std::int32_t x1, std::int32_t y1) {
    Door door;
    door.m_kName = std::move(name);
    door.m_iX0 = x0;
    door.m_iY0 = y0;
    door.m_iX1 = x1;
    door.m_iY1 = y1;
    // One bit per cell: 16 columns by 24 rows make 2 * 24 = 48 bytes. An empty or reversed
    // rectangle can give no mask bytes.
    const std::int32_t maskBytes = (x1 - x0 + 1) / 8 * (y1 - y0 + 1);
    door.m_kClosedMask.assign(static_cast<std::size_t>(maskBytes > 0 ? maskBytes : 0), 0xFF);
    door.m_kOpenMask.assign(door.m_kClosedMask.size(), 0x00);
    return door;
}

void DoorBlockWriter::Add(Door door) {
    m_kDoors.push_back(std::move(door));
}

std::vector<std::uint8_t> DoorBlockWriter::Build() const {
    std::vector<std::uint8_t> bytes;
    map_file_bytes::PutI32(bytes, static_cast<std::int32_t>(m_kDoors.size()));
    // Counted from the start of the masks, not of the file: after a door with 48-byte masks the
    // next offset is 96.
    std::int32_t offset = 0;
    for (const Door& door : m_kDoors) {
        map_file_bytes::PutName(bytes, door.m_kName, 32);
        const auto maskBytes = static_cast<std::int32_t>(door.m_kClosedMask.size());
        for (const std::int32_t value :
             {door.m_iX0, door.m_iY0, door.m_iX1, door.m_iY1, maskBytes, offset}) {
            map_file_bytes::PutI32(bytes, value);
        }
        offset += 2 * maskBytes;
    }
    for (const Door& door : m_kDoors) {
        bytes.insert(bytes.end(), door.m_kClosedMask.begin(), door.m_kClosedMask.end());
        std::vector<std::uint8_t> open = door.m_kOpenMask;
        // The record holds one length for both masks, so the open one is cut or filled with zeros
        // to match.
        open.resize(door.m_kClosedMask.size(), 0);
        bytes.insert(bytes.end(), open.begin(), open.end());
    }
    return bytes;
}
