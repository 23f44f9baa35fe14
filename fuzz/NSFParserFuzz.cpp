// Text shaders parsed from arbitrary bytes: no crash, no unbounded work, and every shader
// of a file that parses writes a binary file that reads back and writes the same bytes.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiTPointerList.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NSFParser.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nsf_parser_target {

namespace {

void DiscardNSFFuzzOutput(const char*, std::size_t) {}

void CheckNSFFuzzRoundTrip(NSBShader& shader) {
    NiMemStream first;
    fuzzing::Check(shader.SaveBinary(first));
    NiMemStream reread(first.GetBuffer(), first.GetDataSize());
    NSBShaderPtr again = new NSBShader;
    fuzzing::Check(again->LoadBinary(reread));
    NiMemStream second;
    fuzzing::Check(again->SaveBinary(second));
    fuzzing::Check(first.GetDataSize() == second.GetDataSize() &&
                   std::memcmp(first.GetBuffer(), second.GetBuffer(), first.GetDataSize()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetNSFOutputFunction(&DiscardNSFFuzzOutput);
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NiTPointerList<NSFParsedShader*> parsed;
    const int errors = NSFParseText("fuzz.nsf", reinterpret_cast<const char*>(data), size, parsed);
    fuzzing::Check(errors >= 0);
    for (auto position = parsed.GetHeadPos(); position;) {
        NSFParsedShader* holder = parsed.GetNext(position);
        if (errors == 0) {
            CheckNSFFuzzRoundTrip(*holder->GetShader());
        }
        delete holder;
    }
    parsed.RemoveAll();
    return 0;
}

} // namespace nsf_parser_target
