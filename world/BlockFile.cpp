/*
 * Reads block map files and checks their layout before handing out a view of the rows. ReadFile
 * brings in the bytes and limits only their number; Parse does the checks on the header and
 * length. The view points into the caller's bytes, which must outlive it and stay unmoved.
 */
#include "world/BlockFile.h"

#include "world/WdMakeBlockInfo_Byte.h"

#include "app/LittleEndian.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"

#include <string>

namespace block_file {

namespace {

// One byte of a row stands for eight cells.
constexpr std::int32_t kMaxBytesPerRow = IMakeBlockInfo::kMaxCellsPerSide / 8;

bool Refuse(std::string_view source, const char* fault) {
    platform::Log(platform::LogLevel::Warning, "block file %.*s refused: %s",
                  static_cast<int>(source.size()), source.data(), fault);
    return false;
}

} // namespace

bool Parse(const std::uint8_t* data, std::size_t size, View& view, std::string_view source) {
    // This check also keeps the subtractions of kHeaderSize below from wrapping around.
    if (!data || size < kHeaderSize) {
        return Refuse(source, "shorter than its header");
    }
    const std::int32_t bytesPerRow = LittleEndian::ReadI32(data);
    const std::int32_t cellsPerSide = LittleEndian::ReadI32(data + 4);
    if (bytesPerRow < 1 || bytesPerRow > kMaxBytesPerRow) {
        return Refuse(source, "bytes per row out of range");
    }
    if (static_cast<std::int64_t>(cellsPerSide) != 8 * static_cast<std::int64_t>(bytesPerRow)) {
        return Refuse(source, "cells per side is not 8 times the bytes per row");
    }
    // Both factors are known to be positive and bounded here. For 4 bytes per row there are 32
    // cells per side, so exactly 128 bytes must follow the header.
    const std::size_t rows =
        static_cast<std::size_t>(cellsPerSide) * static_cast<std::size_t>(bytesPerRow);
    if (size - kHeaderSize < rows) {
        return Refuse(source, "shorter than its rows");
    }
    if (size - kHeaderSize > rows) {
        return Refuse(source, "longer than its rows");
    }
    // The view is written only after every check has passed, so a refused file leaves it as it
    // was.
    view.m_iBytesPerRow = bytesPerRow;
    view.m_iCellsPerSide = cellsPerSide;
    view.m_pucRows = data + kHeaderSize;
    return true;
}

bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return Refuse(path, "not found");
    }
    // The largest size Parse can accept: the header plus the rows of a map with the greatest side.
    constexpr std::size_t kMaxFileSize =
        kHeaderSize + static_cast<std::size_t>(kMaxBytesPerRow) * 8 * kMaxBytesPerRow;
    switch (platform::ReadWholeFile(resolved.path, bytes, kMaxFileSize)) {
    case platform::FileReadResult::Read:
        return true;
    case platform::FileReadResult::TooLarge:
        return Refuse(path, "larger than any block map");
    default:
        return Refuse(path, "cannot be read");
    }
}

} // namespace block_file
