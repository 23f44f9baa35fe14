// ScriptMsg rows come from the data: any row size, any display kind, time and text (with or
// without its terminator), a caller's text or none, any handle. The plan reads nothing
// outside the row, keeps the text within its 512-byte field, names a display place 0 to 5
// only, never plans a balloon without a character, and keeps the time within what 32
// bits of milliseconds give (or the million seconds of a time of 0).
//
// Input: byte 0 bit 0 whether a caller's text is given, byte 1-2 the handle
// (little-endian), then the caller's text up to a zero byte (when given), then the row.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game/ScriptMessageDisplay.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool bText = (data[0] & 1) != 0;
    const auto usHandle = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    std::size_t at = 3;
    std::string kText;
    if (bText) {
        while (at < size && data[at] != 0) {
            kText.push_back(static_cast<char>(data[at++]));
        }
        at = at < size ? at + 1 : at;
    }
    // The row in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> row(data + at, data + size);
    const ScriptMsg kRow(row.empty() ? nullptr : row.data(), static_cast<std::uint32_t>(row.size()));
    const auto kPlan = PlanScriptMessage(kRow, bText ? kText.c_str() : nullptr, usHandle);
    if (!kPlan) {
        return 0;
    }
    fuzzing::Check(kPlan->m_uiKind <= ScriptMessagePlan::KIND_BOX_ANNOUNCE);
    fuzzing::Check(kPlan->m_uiKind != ScriptMessagePlan::KIND_BALLOON || usHandle != ScriptMessagePlan::kNoHandle);
    fuzzing::Check(!kText.empty() || kPlan->m_kText.size() <= 512);
    fuzzing::Check(kPlan->m_fSeconds >= 0.0f && kPlan->m_fSeconds <= 4294968.0f);
    return 0;
}
