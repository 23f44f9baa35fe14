// SGI files from outside: refused, or read into pixel data that is whole and converts.

#include "engine/devices/NiSGIReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiSGIReader reader;
    imagefuzz::Exercise(reader, data, size);
    return 0;
}
