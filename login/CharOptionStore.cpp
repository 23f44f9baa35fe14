/*
 * Keeps the client's bar and window layouts as raw bytes and lets a received block overwrite them
 * or one of the two live option records. TakeBlock picks the destination by kind, and both helpers
 * check size and format header before they write, so a refused block changes nothing. The flags at
 * the top are plain globals beside the store, and Reset leaves them alone.
 */
#include "login/CharOptionStore.h"

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"

#include <algorithm>

bool g_bBarLayoutAccepted = false;
bool g_bWindowLayoutAccepted = false;
bool g_bKeyMapAccepted = false;
bool g_bWantDefaultShortCuts = false;
bool g_bImprisoned = false;
std::int32_t g_iPrisonTime = 0;

CharOptionStore& CharOptionStore::Instance() {
    static CharOptionStore s_kCharOptionStore;
    return s_kCharOptionStore;
}

CharOptionStore::CharOptionStore() {
    Reset();
}

void CharOptionStore::Reset() {
    m_aucBarLayout.fill(0);
    m_aucWindowLayout.fill(0);
    // The headers go in after the zero fill. TakeBlock compares each layout block with them, so a
    // zeroed header would turn away blocks of the client's own format.
    std::copy(kBarLayoutHeader.begin(), kBarLayoutHeader.end(), m_aucBarLayout.begin());
    std::copy(kWindowLayoutHeader.begin(), kWindowLayoutHeader.end(), m_aucWindowLayout.begin());
}

namespace {

template <std::size_t N>
bool CharOptionTake(std::array<std::uint8_t, N>& client, std::span<const std::uint8_t> block) {
    // The size test has to come first: the header comparison reads the block's first bytes with no
    // bound of its own.
    if (block.size() != N ||
        !std::equal(client.begin(), client.begin() + CharSelectMsg::kBlockHeaderSize,
                    block.begin())) {
        return false;
    }
    std::copy(block.begin(), block.end(), client.begin());
    return true;
}

template <class Record>
bool CharOptionTakeRecord(Record& record, std::span<const std::uint8_t> block) {
    if (block.size() != Record::kSize || !record.m_kHeader.Matches(block.data())) {
        return false;
    }
    std::uint8_t bytes[Record::kSize];
    std::copy(block.begin(), block.end(), bytes);
    record.FromBytes(bytes);
    return true;
}

} // namespace

bool CharOptionStore::TakeBlock(CharSelectMsg::OptionBlock kind,
                                std::span<const std::uint8_t> block) {
    switch (kind) {
    case CharSelectMsg::OptionBlock::BarLayout:
        return CharOptionTake(m_aucBarLayout, block);
    case CharSelectMsg::OptionBlock::WindowLayout:
        return CharOptionTake(m_aucWindowLayout, block);
    case CharSelectMsg::OptionBlock::GameOptions:
        return CharOptionTakeRecord(GetGameOptions(), block);
    case CharSelectMsg::OptionBlock::KeyMap:
        return CharOptionTakeRecord(GetKeyMappingRecord(), block);
    }
    return false;
}
