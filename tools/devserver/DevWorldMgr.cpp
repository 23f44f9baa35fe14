#include "tools/devserver/DevWorldMgr.h"

#include <algorithm>

namespace devserver {

std::vector<std::uint8_t> DevWorldMgr::SlotRecord(const DevChar& character,
                                                  std::uint32_t number) {
    std::vector<std::uint8_t> record(130, 0);
    for (int i = 0; i < 4; ++i) {
        record[i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
    std::copy_n(character.name.begin(), std::min<std::size_t>(character.name.size(), 20),
                record.begin() + 4);
    record[24] = static_cast<std::uint8_t>(character.level & 0xFF);
    record[25] = static_cast<std::uint8_t>(character.level >> 8);
    record[26] = character.slot;
    std::copy_n(character.map.begin(), std::min<std::size_t>(character.map.size(), 12),
                record.begin() + 27);
    // No equipment shown: every appearance slot holds the empty id.
    std::fill(record.begin() + 48, record.begin() + 88, 0xFF);
    std::copy(character.shape.begin(), character.shape.end(), record.begin() + 44);
    return record;
}

std::vector<std::uint8_t> DevWorldMgr::CharList(const std::string& account,
                                                std::uint16_t session) const {
    std::vector<const DevChar*> chars;
    std::uint32_t number = 0;
    std::vector<std::uint32_t> numbers;
    for (const DevChar& character : m_login.Chars()) {
        ++number;
        if (character.account == account && chars.size() < 255) {
            chars.push_back(&character);
            numbers.push_back(number);
        }
    }
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(session & 0xFF),
                                      static_cast<std::uint8_t>(session >> 8),
                                      static_cast<std::uint8_t>(chars.size())};
    std::vector<std::size_t> order(chars.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chars[a]->slot < chars[b]->slot; });
    for (std::size_t i : order) {
        const std::vector<std::uint8_t> record = SlotRecord(*chars[i], numbers[i]);
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

std::vector<DevReply> DevWorldMgr::Handle(unsigned department, unsigned command,
                                          const std::vector<std::uint8_t>& payload,
                                          std::string& note) {
    std::vector<DevReply> replies;
    note.clear();
    if (department == 2 && command == 13) {
        note = "session start";
        return replies;
    }
    if (department == 5 && command == 1) {
        return HandleCreate(payload, note);
    }
    if (DevHairShop::IsShopMessage(department, command)) {
        return m_hairShop.Handle(department, command, payload, note);
    }
    if (department == 3 && command == 31) {
        const std::uint16_t session = m_nextSession++;
        note = "hair shop left session " + std::to_string(session);
        replies.push_back({3, 20, CharList(m_account, session)});
        return replies;
    }
    if (department != 3 || command != 15) {
        return replies;
    }
    const std::uint16_t code = m_login.RefusalCode();
    const std::vector<std::uint8_t> refusal = {static_cast<std::uint8_t>(code & 0xFF),
                                               static_cast<std::uint8_t>(code >> 8)};
    if (payload.size() < 320) {
        note = "login short";
        replies.push_back({3, 21, refusal});
        return replies;
    }
    const std::string name = FieldText(payload, 0, 256);
    const std::vector<std::uint8_t> key(payload.begin() + 256, payload.begin() + 320);
    const std::vector<DevWorld>& worlds = m_login.Worlds();
    const auto world = std::find_if(worlds.begin(), worlds.end(), [&](const DevWorld& w) {
        return DevLogin::WorldKey(w.number) == key;
    });
    if (!m_login.HasAccount(name) || world == worlds.end()) {
        note = "login " + Printable(name) + " refused";
        replies.push_back({3, 21, refusal});
        return replies;
    }
    m_account = name;
    const std::uint16_t session = m_nextSession++;
    const std::vector<std::uint8_t> list = CharList(name, session);
    note = "login " + Printable(name) + " world " + std::to_string(world->number) + " session " +
           std::to_string(session) + " chars " + std::to_string(list[2]);
    replies.push_back({8, 17, {}});
    replies.push_back({3, 20, list});
    return replies;
}

} // namespace devserver
