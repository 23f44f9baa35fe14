#include "actors/CharLink.h"

#include "actors/Char.h"

#include <vector>

namespace {

struct CharLinkSeat {
    Char* m_pkChar = nullptr;
    std::uint32_t m_uiGeneration = 0;
};

// Chars live on the main thread only.
struct CharLinkTable {
    std::vector<CharLinkSeat> m_kSeats;
    std::vector<std::uint32_t> m_kFree;
};

// Never destroyed: chars can still go at the process's exit (a screen the frame manager
// stops from its own static destructor removes its avatars), after a static table would
// have gone.
CharLinkTable& CharLinks() {
    static CharLinkTable& table = *new CharLinkTable;
    return table;
}

} // namespace

CharLink CharLink::To(const Char* target) {
    return target ? target->GetLink() : CharLink();
}

Char* CharLink::Get() const {
    const CharLinkTable& table = CharLinks();
    if (m_uiSeat >= table.m_kSeats.size()) {
        return nullptr;
    }
    const CharLinkSeat& seat = table.m_kSeats[m_uiSeat];
    return seat.m_uiGeneration == m_uiGeneration ? seat.m_pkChar : nullptr;
}

CharLink CharLink::Enter(Char* self) {
    CharLinkTable& table = CharLinks();
    CharLink link;
    if (!table.m_kFree.empty()) {
        link.m_uiSeat = table.m_kFree.back();
        table.m_kFree.pop_back();
    } else {
        link.m_uiSeat = static_cast<std::uint32_t>(table.m_kSeats.size());
        table.m_kSeats.emplace_back();
        // The free list can always take every seat back without growing.
        table.m_kFree.reserve(table.m_kSeats.capacity());
    }
    CharLinkSeat& seat = table.m_kSeats[link.m_uiSeat];
    seat.m_pkChar = self;
    link.m_uiGeneration = seat.m_uiGeneration;
    return link;
}

void CharLink::Leave(const CharLink& self) {
    CharLinkTable& table = CharLinks();
    if (self.m_uiSeat >= table.m_kSeats.size()) {
        return;
    }
    CharLinkSeat& seat = table.m_kSeats[self.m_uiSeat];
    if (seat.m_uiGeneration != self.m_uiGeneration) {
        return;
    }
    seat.m_pkChar = nullptr;
    ++seat.m_uiGeneration;
    table.m_kFree.push_back(self.m_uiSeat);
}
