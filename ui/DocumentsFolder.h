#pragma once
// The user's documents folder, where screenshots are saved, written into a caller's
// buffer of the size file paths are given.

#include <cstddef>

// The size of the path buffers the callers keep.
inline constexpr std::size_t kDocumentsPathSize = 260;

// Writes the documents folder (ending with '/') and its terminating zero into `pcPath`.
// False, with `pcPath` set to an empty text when it has room for one, for a null buffer
// or one too small for the whole path: a cut path would name another folder.
bool GetDocumentsFolder(char* pcPath, std::size_t uiSize = kDocumentsPathSize);
