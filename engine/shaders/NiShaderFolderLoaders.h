#pragma once
// The shader factory's callbacks for a folder of shader files: the binary shader library
// loader (".nsb" files), the effect-file library loader (".fx" files) and the text-shader
// parser (".nsf" files, compiled to ".nsb"). The readers of these formats are not in the
// engine yet: each callback walks the folders it is given, logs every file of its kind
// it cannot load, and reports that no library was made. The signatures are the factory's,
// so the real loaders replace these without touching their callers.

#include "engine/core/NiShaderFactory.h"

#include <string>
#include <vector>

// The files of one extension (".nsb", letter case ignored) below the data folders, in
// path order; folders that do not exist are skipped. At most `limit` files.
std::vector<std::string> FindShaderFiles(int directoryCount, const char* const* directories,
                                         bool recurse, const char* extension,
                                         std::size_t limit = 4096);

bool LoadNSBShaderLibrary(const char* library, NiRenderer* renderer, int directoryCount,
                          const char* const* directories, bool recurse,
                          NiShaderLibrary** outLibrary);
bool LoadFXShaderLibrary(const char* library, NiRenderer* renderer, int directoryCount,
                         const char* const* directories, bool recurse,
                         NiShaderLibrary** outLibrary);
// The number of text shaders compiled (0: none can be yet).
std::uint32_t RunNSFShaderParser(const char* library, NiRenderer* renderer, const char* directory,
                                 bool recurse);
