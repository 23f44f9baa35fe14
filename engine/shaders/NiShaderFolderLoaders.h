#pragma once
// Finding the shader files of one kind below the shader folders. (The library loaders
// are in NSBShaderLibrary.h, NiD3DXEffectShaderLibrary.h and NSFFileLoader.h.)

#include <cstddef>
#include <string>
#include <vector>

// The files of one extension (".nsb", letter case ignored) below the data folders, in
// path order; folders that do not exist are skipped. At most `limit` files.
std::vector<std::string> FindShaderFiles(int directoryCount, const char* const* directories,
                                         bool recurse, const char* extension,
                                         std::size_t limit = 4096);
