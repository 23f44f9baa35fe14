// The world role's answer to the creation request: the new character joins the store,
// so a later login lists it too.

#include "tools/devserver/DevWorldMgr.h"

#include <algorithm>

namespace devserver {

namespace {

// One slot byte, a 20-byte name and four shape bytes.
constexpr std::size_t kDevCreateSize = 25;
constexpr std::uint16_t kDevCreateShortCode = 133;
constexpr std::uint16_t kDevCreateNameTakenCode = 130;
constexpr std::uint16_t kDevCreateSlotTakenCode = 131;
constexpr const char* kDevCreateMap = "Rou";

// Codes go out low byte first: 133 becomes 0x85, 0x00.
std::vector<std::uint8_t> DevCreateCode(std::uint16_t code) {
    return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
}

} // namespace

// Checks the request in order (size and session, name, slot), and the first failure answers 5/4
// with its code. Nothing is stored until all have passed; success answers 5/6 with the new
// character's record.
std::vector<DevReply> DevWorldMgr::HandleCreate(const std::vector<std::uint8_t>& payload,
                                                std::string& note) {
    if (payload.size() < kDevCreateSize || m_account.empty() || !m_store) {
        note = "create refused";
        return {{5, 4, DevCreateCode(kDevCreateShortCode)}};
    }
    DevChar character;
    character.account = m_account;
    character.slot = payload[0];
    character.name = FieldText(payload, 1, 20);
    character.map = kDevCreateMap;
    std::copy_n(payload.begin() + 21, 4, character.shape.begin());
    const std::vector<DevChar>& chars = m_login.Chars();
    // Names are compared across the characters of all accounts, byte for byte, so a difference in
    // case makes another name.
    const bool nameTaken = std::any_of(chars.begin(), chars.end(), [&](const DevChar& other) {
        return other.name == character.name;
    });
    if (nameTaken) {
        note = "create " + Printable(character.name) + " name taken";
        return {{5, 4, DevCreateCode(kDevCreateNameTakenCode)}};
    }
    // Slots run from 0 to 5, and a higher number gets the same code as an occupied one. Only this
    // account's characters count, so two accounts can both use slot 0.
    const bool slotTaken =
        character.slot > 5 || std::any_of(chars.begin(), chars.end(), [&](const DevChar& other) {
            return other.account == m_account && other.slot == character.slot;
        });
    if (slotTaken) {
        note = "create " + Printable(character.name) + " slot taken";
        return {{5, 4, DevCreateCode(kDevCreateSlotTakenCode)}};
    }
    // Set before AddChar so that the stored character carries the flag as well as the one used for
    // the reply.
    character.firstStart = true;
    m_store->AddChar(character);
    note = "create " + Printable(character.name) + " slot " + std::to_string(character.slot);
    KeepStore(note);
    std::vector<std::uint8_t> body = {0};
    // The list's size is read after AddChar has run, not before.
    const std::vector<std::uint8_t> record =
        SlotRecord(character, static_cast<std::uint32_t>(m_login.Chars().size()));
    body.insert(body.end(), record.begin(), record.end());
    return {{5, 6, body}};
}

} // namespace devserver
