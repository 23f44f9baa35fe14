// The input-method bus's signal payloads, as a peer on the bus could send them: each of
// the signals the program takes, with bytes of any form. A payload is taken or refused;
// a taken candidate list never claims a page past its count, and the messages it made
// reach an IME control without harm.
// Input: one byte (the signal), then the payload.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"
#include "ui/RkImeCtrl.h"

#include <cstring>

namespace ime_bus_payload_target {

// Longest input: a lookup table of a few dozen candidates.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const char* const kSignals[] = {"CommitText",      "UpdatePreeditText",
                                           "HidePreeditText", "UpdateLookupTable",
                                           "ShowLookupTable", "HideLookupTable",
                                           "ForwardKeyEvent"};
    if (size < 1) {
        return 0;
    }
    const char* signal = kSignals[data[0] % std::size(kSignals)];
    platform::TakeImeBusSignal(signal, data + 1, size - 1);
    if (const platform::ImeCandidateList* list = platform::GetImeCandidateList()) {
        fuzzing::Check(list->m_kPage.size() <= list->m_uiCount);
        fuzzing::Check(list->m_uiPageSize == 0 || list->m_uiPageStart % list->m_uiPageSize == 0);
        RkImeCtrl ime;
        ime.ReadCandidates(list, platform::kKoreanKeyboardLayout);
        for (const auto& text : ime.GetCandidates().m_aacText) {
            fuzzing::Check(::strnlen(text, RkImeCandidates::kTextSize) < RkImeCandidates::kTextSize);
        }
    }
    platform::WindowMessage message;
    while (platform::PeekWindowMessage(message)) {
        fuzzing::Check(message.m_acImeText[platform::kImeTextSize - 1] == '\0');
    }
    return 0;
}

} // namespace ime_bus_payload_target
