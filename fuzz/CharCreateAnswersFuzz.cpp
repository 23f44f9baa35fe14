// The world manager's answers to the creation screen: whatever the payload of 5/6, 5/4,
// 3/23 or 8/17 holds, the screen either takes it (answering its length) or declines it
// (0); a created character is taken only from a payload that holds its whole slot record,
// and the account never holds more than six characters.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/CharCreateFrameWork.h"

#include <cstdint>

namespace char_create_answers_target {

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

// The first byte picks the message, the rest is its payload.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::uint32_t kMessages[5][2] = {{5, 6}, {5, 4}, {3, 23}, {8, 17}, {5, 1}};
    const std::uint32_t* message = kMessages[data[0] % 5];
    AccountCharData& account = AccountCharData::Instance();
    account.SetCharSlots(nullptr, 0, 0);
    static CharCreateFrameWork screen;
    const auto length = static_cast<std::int32_t>(size - 1);
    const int before = account.GetCharSlotCount();
    const std::int32_t handled = screen.OnPacket(message[0], message[1], length, data + 1);
    fuzzing::Check(handled == 0 || handled == length);
    if (message[0] == 5 && message[1] == 6) {
        fuzzing::Check((handled != 0) == (size - 1 >= CharCreate::kCreatedSize));
        fuzzing::Check(account.GetCharSlotCount() == before + (handled != 0 ? 1 : 0));
    }
    if (message[0] == 5 && message[1] == 4) {
        fuzzing::Check((handled != 0) == (size - 1 >= 2));
    }
    if (message[0] == 5 && message[1] == 1) {
        fuzzing::Check(handled == 0);
    }
    fuzzing::Check(account.GetCharSlotCount() <= AccountCharData::kMaxCharSlots);
    screen.DispatchQueuedMessages();
    return 0;
}

} // namespace char_create_answers_target
