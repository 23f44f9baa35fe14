#pragma once
// Whole-file reads and writes for the small files the program keeps for the player
// (options, per-character records). A write goes to a temporary file in the same folder,
// is flushed to the disk and then renamed over the old file, so a crash leaves either the
// old file or the new one, never half of one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class FileReadResult { Read, Missing, TooLarge, Failed };

// Reads the whole file when it holds at most `maxSize` bytes. Never throws: a folder, a
// device or a file the system cannot read is Failed (`bytes` untouched), a missing one
// Missing.
FileReadResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                             std::size_t maxSize);

// Replaces the file's contents; false (the old file untouched) on any error.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace platform
