#pragma once
// Files of this system by descriptor: the calls that the engine's buffered file and the
// program's whole-file helpers are built on. Paths are this system's paths (already
// resolved); a failed call leaves errno telling why.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

enum class SystemFileMode {
    Read,     // an existing file, for reading
    Truncate, // an existing file, emptied, for writing in place
    Append,   // created when missing, every write at its end
};

// The descriptor of the opened file (closed on exec), or -1.
int OpenSystemFile(const std::string& path, SystemFileMode mode);

// A new, empty file beside `path` for writing (its name is stored in `temporary`), with
// the permissions of the file at `path` when there is one; -1 when none can be made.
// Renamed over `path` once complete, it replaces the old file as a whole.
int CreateFileBeside(const std::string& path, std::string& temporary);

// The descriptor of the program's standard input.
inline constexpr int kStandardInput = 0;

// Reads until `size` bytes arrived, the end of the file or an error; the bytes read.
std::size_t ReadSystemFile(int descriptor, void* destination, std::size_t size);
// One read of what the descriptor holds now (a pipe may hold less than asked): the bytes
// read, 0 at the end of the input, -1 on an error.
std::ptrdiff_t ReadSomeSystemFile(int descriptor, void* destination, std::size_t size);
// Writes until every byte went out or the system refuses; the bytes written.
std::size_t WriteSystemFile(int descriptor, const void* source, std::size_t size);
// Moves the file position (origin SEEK_SET, SEEK_CUR or SEEK_END); false on failure.
bool SeekSystemFile(int descriptor, std::int64_t offset, int origin);
// The size of the open file; 0 when it cannot be told.
std::uint64_t SystemFileSize(int descriptor);
// Whether the descriptor is a folder's (a folder opens for reading, but holds no data).
bool IsFolderFile(int descriptor);
// Closes the descriptor; false when the system reports an error (written data may be lost).
bool CloseSystemFile(int descriptor);

// The size of an open stream's file when it is a plain file (not a folder, pipe or device).
std::optional<std::uint64_t> PlainFileSize(std::FILE* file);
// Makes the folder (its parent must exist) readable only by this user, or keeps the one
// there; false when no folder can be there.
bool MakePrivateFolder(const std::string& path);

// Whether an entry exists at `path` that is not a plain file (a device, a pipe, a folder).
bool IsSpecialFile(const std::string& path);
// Whether the file could be opened for writing, told without creating or changing it: an
// existing file must be writable (and not a folder), a missing one's folder writable.
bool MayWriteFile(const std::string& path);

// Flushes the stream and makes the system put its data on the disk; false on failure.
bool SyncToDisk(std::FILE* file);

} // namespace platform
