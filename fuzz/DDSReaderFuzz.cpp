// DDS files from outside: refused, or read into pixel data that is whole and converts.

#include "engine/devices/NiDDSReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiDDSReader reader;
    imagefuzz::Exercise(reader, data, size);
    return 0;
}
