// Bytes from files and messages go through memory streams: whatever they hold, reads
// stay inside the data, strings and lines are bounded, and the stream stays consistent.
// Input: one control byte (bit 0: swap bytes), up to 15 script bytes choosing the reads,
// then the data.

#include "engine/core/NiMemStream.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mem_stream_target {

namespace {

using fuzzing::Check;

void RunScript(NiMemStream& stream, const std::uint8_t* script, size_t scriptSize) {
    const unsigned int size = stream.GetDataSize();
    const size_t steps = 4 * static_cast<size_t>(size) + 16;
    for (size_t step = 0; step < steps && stream.GetReadPosition() < size; ++step) {
        const std::uint8_t op = scriptSize ? script[step % scriptSize] : 0;
        const unsigned int before = stream.GetReadPosition();
        switch (op % 7) {
        case 0: {
            std::string text;
            const bool ok = stream.ReadString(text);
            Check(text.size() <= size - before);
            Check(!ok || stream.GetReadPosition() == before + 4 + text.size());
            break;
        }
        case 1: {
            char line[64];
            const unsigned int lineSize = 1 + op / 7 % 64;
            const unsigned int consumed = stream.ReadLine(line, lineSize);
            Check(std::strlen(line) < lineSize || lineSize == 0);
            Check(consumed == stream.GetReadPosition() - before);
            break;
        }
        case 2: {
            std::uint16_t value = 0;
            Check(stream.ReadUInt16(value) == (size - before >= 2));
            break;
        }
        case 3: {
            std::uint32_t value = 0;
            Check(stream.ReadUInt32(value) == (size - before >= 4));
            break;
        }
        case 4: {
            std::uint64_t values[3] = {};
            Check(stream.ReadValues(values, 3) == (size - before >= 24));
            break;
        }
        case 5: {
            unsigned char bytes[37];
            const unsigned int sizes[] = {2, 1, 1, 8, 3};
            const unsigned int want = op / 7 % 38;
            const unsigned int got = stream.Read(bytes, want, sizes, 5);
            Check(got == (want < size - before ? want : size - before));
            break;
        }
        default: {
            float value = 0;
            stream.ReadFloat(value);
            break;
        }
        }
        Check(stream.GetReadPosition() <= size);
    }
}

} // namespace

// Longest input: the reads of a script over a small block.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool swap = data[0] & 1;
    const size_t scriptSize = std::min<size_t>(size - 1, 15);
    const std::uint8_t* script = data + 1;
    const std::uint8_t* payload = data + 1 + scriptSize;
    const auto payloadSize = static_cast<unsigned int>(size - 1 - scriptSize);

    // Over the caller's block, read-only.
    NiMemStream reader(payload, payloadSize);
    reader.SetEndianSwap(swap);
    RunScript(reader, script, scriptSize);
    Check(reader.Write(payload, payloadSize) == 0);

    // The same bytes written into a growing stream read back the same way.
    NiMemStream writer;
    writer.SetEndianSwap(swap);
    for (unsigned int offset = 0; offset < payloadSize; offset += 97) {
        const unsigned int n = std::min(97u, payloadSize - offset);
        Check(writer.Write(payload + offset, n) == n);
    }
    Check(writer.GetDataSize() == payloadSize);
    Check(payloadSize == 0 || std::memcmp(writer.GetBuffer(), payload, payloadSize) == 0);
    RunScript(writer, script, scriptSize);
    return 0;
}

} // namespace mem_stream_target
