/*
 * Builds a sorted lookup array over the rows of a text table and answers text requests from it by
 * binary search. BuildIndex must have run before GetText can find anything. Fetching a text has
 * side effects: the voice and sound named by its row go to the hooks in DataServices, when these
 * are set.
 */
#include "data/TextData.h"

#include "data/DataServices.h"

#include <algorithm>

namespace {

constexpr std::string_view kNoSound = "None";

} // namespace

template <class Tab> bool TextDataTable<Tab>::BuildIndex() {
    ClearIndex();
    const std::uint32_t count = this->m_kReader.GetRowCount();
    m_kEntries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const TextDataType row = this->GetRow(i);
        const std::string_view text = row.GetText();
        const char* terminated = text.data();
        // The text ends at its NUL inside the row; without one, keep a terminated copy.
        if (!terminated || !row.Has(TextDataType::kTextOffset + text.size(), 1)) {
            // A deque does not move its elements when it grows at the end, so the c_str() pointers
            // already stored in entries stay valid.
            terminated = m_kOwnedTexts.emplace_back(text).c_str();
        }
        m_kEntries.push_back({row.GetTextId(), terminated, row.GetVoiceName(), row.GetSoundName()});
    }
    // The stable sort keeps file order among equal ids, so GetText returns the first of them.
    std::stable_sort(
        m_kEntries.begin(), m_kEntries.end(),
        [](const TextDataEntry& a, const TextDataEntry& b) { return a.m_uiTextId < b.m_uiTextId; });
    return true;
}

template <class Tab> const char* TextDataTable<Tab>::GetText(std::uint32_t textId) {
    const Tab* table = Tab::GetInstance();
    if (!table) {
        return "";
    }
    const std::vector<TextDataEntry>& entries = table->m_kEntries;
    const auto found = std::lower_bound(
        entries.begin(), entries.end(), textId,
        [](const TextDataEntry& e, std::uint32_t id) { return e.m_uiTextId < id; });
    // lower_bound stops at the first id not below textId: with ids 5 and 9, asking for 7 lands on
    // 9, which this test rejects.
    if (found == entries.end() || found->m_uiTextId != textId) {
        return "";
    }
    const DataServices& services = GetDataServices();
    if (found->m_kVoiceName != kNoSound && !found->m_kVoiceName.empty() &&
        services.m_kPlayGenderVoice) {
        services.m_kPlayGenderVoice(found->m_kVoiceName);
    }
    if (found->m_kSoundName != kNoSound && !found->m_kSoundName.empty() &&
        services.m_kPlayInterfaceSound) {
        services.m_kPlayInterfaceSound(found->m_kSoundName);
    }
    return found->m_pcText;
}

template class TextDataTable<TextData>;
template class TextDataTable<TextData2>;
template class TextDataTable<TextData3>;
