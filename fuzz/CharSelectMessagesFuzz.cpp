// The world manager's answers to the character select screen: whatever the bytes, each
// reader either refuses a payload shorter than its fields or reads within it, and the
// screen's handlers (a screen that is not shown: no room, no windows) take every answer
// without reading past its payload, keep the account's at most six records, and store a
// private-store count only up to 20. The shortcut list (28/50) replaces the shortcut
// model only when its count fits the payload, and leaves it untouched otherwise; the
// shortcut record bodies read back what they write.
//
// Input: byte 0 chooses the message (its value modulo the table's size), the rest is the
// payload.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMessages.h"
#include "login/LoginServices.h"
#include "login/ZoneCharMessages.h"
#include "windows/character/ShortCutMgr.h"

#include <array>
#include <cstdint>
#include <span>

namespace char_select_messages_target {

namespace {

struct CharSelectFuzzMessage {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
};

// The screen's messages; the zone address (4/3) and the way back (3/52) start or switch
// frameworks and are only read here.
constexpr CharSelectFuzzMessage kCharSelectFuzzMessages[] = {
    {3, 23}, {4, 2}, {4, 272}, {4, 285}, {5, 10}, {5, 12}, {5, 16}, {45, 12}, {8, 17},
    {28, 3}, {28, 50}, {28, 5}, {28, 13}, {28, 15}, {28, 51}, {28, 11}, {22, 11}, {28, 52},
    {28, 7}, {28, 9}, {31, 7}, {36, 16}, {4, 3}, {3, 52},
};
constexpr std::size_t kCharSelectFuzzHandled = 22;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

namespace {

std::array<const ShortCut*, ShortCutMgr::kSlotCount> CharSelectFuzzSlots(const ShortCutMgr& model) {
    std::array<const ShortCut*, ShortCutMgr::kSlotCount> slots{};
    for (std::uint32_t i = 0; i < ShortCutMgr::kSlotCount; ++i) {
        slots[i] = model.GetShortCut(i);
    }
    return slots;
}

// The shortcut bodies: a body that reads writes back its own bytes.
void CharSelectFuzzShortCutBodies(std::span<const std::uint8_t> payload) {
    if (const auto records = ShortCutWire::ReadListBody(payload)) {
        const std::vector<std::uint8_t> written = ShortCutWire::WriteListBody(*records);
        fuzzing::Check(written.size() <= payload.size() &&
                       std::equal(written.begin(), written.end(), payload.begin()));
    }
    if (const auto records = ShortCutWire::ReadChangeBody(payload)) {
        fuzzing::Check(records->size() == payload[0]);
        if (records->size() <= ShortCutWire::kMaxChangeRecords) {
            const std::vector<std::uint8_t> written = ShortCutWire::WriteChangeBody(*records);
            fuzzing::Check(written.size() <= payload.size() &&
                           std::equal(written.begin(), written.end() - 3, payload.begin()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static ShortCutMgr s_kShortCuts;
    static CharSelectFrameWork s_kScreen;
    // The screen reaches the shortcut model through the login services, as the client
    // installs them.
    static const bool s_bServices = [] {
        LoginServices& services = GetLoginServices();
        services.m_kClearShortCuts = [] { s_kShortCuts.ClearAll(); };
        services.m_kLoadShortCutList = [](std::span<const std::uint8_t> body) {
            (void)s_kShortCuts.LoadList(body);
        };
        return true;
    }();
    (void)s_bServices;
    if (size == 0) {
        return 0;
    }
    const std::size_t index = data[0] % std::size(kCharSelectFuzzMessages);
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    const CharSelectFuzzMessage& message = kCharSelectFuzzMessages[index];

    // The readers.
    const auto zone = CharSelectMsg::ReadZoneAddress(payload);
    fuzzing::Check(zone.has_value() == (payload.size() >= CharSelectMsg::kZoneAddressSize));
    if (zone) {
        fuzzing::Check(zone->m_acAddress[CharSelectMsg::kAddressSize] == '\0');
    }
    const auto back = CharSelectMsg::ReadBackAnswer(payload);
    if (back && back->m_bHasKey) {
        fuzzing::Check(payload.size() >= 2 + CharSelectMsg::kReloginKeySize);
    }
    const auto renamed = CharSelectMsg::ReadRenamed(payload);
    fuzzing::Check(renamed.has_value() == (payload.size() >= CharSelectMsg::kRenameAnswerSize));
    for (CharSelectMsg::OptionBlock block :
         {CharSelectMsg::OptionBlock::BarLayout, CharSelectMsg::OptionBlock::WindowLayout,
          CharSelectMsg::OptionBlock::GameOptions, CharSelectMsg::OptionBlock::KeyMap}) {
        const auto body = CharSelectMsg::ReadOptionBlock(payload, block);
        fuzzing::Check(body.has_value() == !payload.empty());
        if (body && body->m_bPresent) {
            fuzzing::Check(body->m_kBlock.size() == CharSelectMsg::BlockSize(block));
        }
    }
    std::uint16_t count = 0;
    if (const auto list = CharSelectMsg::ReadShortCutList(payload, count)) {
        fuzzing::Check(list->size() == std::size_t{count} * CharSelectMsg::kShortCutEntrySize);
    }
    const auto shortcuts = CharSelectMsg::ReadShortCuts(payload);
    if (shortcuts) {
        fuzzing::Check(shortcuts->m_kBlock.size() <= CharSelectMsg::kShortCutDataLimit);
    }

    CharSelectFuzzShortCutBodies(payload);

    // The handlers.
    const auto slotsBefore = CharSelectFuzzSlots(s_kShortCuts);
    if (index < kCharSelectFuzzHandled) {
        const std::int32_t handled =
            s_kScreen.OnPacket(message.m_uiDepartment, message.m_uiCommand,
                               static_cast<std::int32_t>(payload.size()), payload.data());
        fuzzing::Check(handled == static_cast<std::int32_t>(payload.size()));
        fuzzing::Check(AccountCharData::Instance().GetCharSlotCount() <= 6);
        fuzzing::Check(ZoneCharMessages::GetPrivateStoreSlotCount() <= 20);
    }
    if (message.m_uiDepartment == 28 && message.m_uiCommand == 50) {
        const auto records = ShortCutWire::ReadListBody(payload);
        if (!records) {
            fuzzing::Check(CharSelectFuzzSlots(s_kShortCuts) == slotsBefore);
        } else {
            std::size_t filled = 0;
            for (const ShortCut* slot : CharSelectFuzzSlots(s_kShortCuts)) {
                filled += slot != nullptr;
            }
            fuzzing::Check(filled <= records->size());
        }
        fuzzing::Check(s_kShortCuts.GetChangedSlots().empty());
    }
    return 0;
}

} // namespace char_select_messages_target
