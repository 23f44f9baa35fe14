#pragma once
// The effect-file library loader (".fx" files) for the shader factory. The effect reader
// is not in the engine yet (the effect library, NiD3DXEffectShaderLibrary, will answer
// it): the callback walks the folders it is given, logs every file of its kind it cannot
// load, and reports that no library was made. The signature is the factory's, so the
// real loader replaces it without touching its callers. (The binary shader library and
// the text-shader run are in NSBShaderLibrary.h and NSFFileLoader.h.)

#include "engine/core/NiShaderFactory.h"

#include <string>
#include <vector>

// The files of one extension (".nsb", letter case ignored) below the data folders, in
// path order; folders that do not exist are skipped. At most `limit` files.
std::vector<std::string> FindShaderFiles(int directoryCount, const char* const* directories,
                                         bool recurse, const char* extension,
                                         std::size_t limit = 4096);

bool LoadFXShaderLibrary(const char* library, NiRenderer* renderer, int directoryCount,
                         const char* const* directories, bool recurse,
                         NiShaderLibrary** outLibrary);
