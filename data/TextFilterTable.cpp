/*
 * Turns three word tables into chat filters and a name check, each built at first use and kept in
 * one shared state object. The chat lists go through ApplyTextFilters, where a match either
 * rewrites the buffered text or sends an emote; names are compared directly with the upper-cased
 * words. ResetTextFilters drops what was built, so the next use loads the tables again.
 */
#include "data/TextFilterTable.h"

#include "data/ActionViewTable.h"
#include "data/DataServices.h"
#include "data/TextFilter.h"
#include "platform/Cp949.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The emote message on the zone connection: department 8, command 32, the action id.
constexpr std::uint8_t kEmoteDepartment = 8;
constexpr std::uint8_t kEmoteCommand = 32;

class TextFilterEmotion : public TextFilter {
public:
    TextFilterEmotion(std::string_view word, std::string_view action)
        : TextFilter(word), m_kAction(action) {}

    // Leaves the buffer alone, so the text stays as typed. A word found twice sends the emote
    // twice, as Apply calls this for each occurrence.
    void OnMatch(TextFilterBuffer&, std::size_t, const std::string&) override {
        const DataServices& services = GetDataServices();
        // Without a state callback the emote is not held back; with one, states 4 and 5 drop it.
        if (services.m_kMainCharacterState) {
            const int state = services.m_kMainCharacterState();
            if (state == 4 || state == 5) {
                return;
            }
        }
        const ActionViewInfo row = FindActionViewByName(m_kAction);
        if (!row || !services.m_kSendToZone) {
            return;
        }
        const std::uint8_t body[1] = {row.GetId()};
        services.m_kSendToZone(kEmoteDepartment, kEmoteCommand, body, sizeof(body));
    }

private:
    std::string m_kAction;
};

struct FilterState {
    // Null means not built yet. A list whose table failed to load is non-null and empty, so the
    // load is not tried again before a reset.
    std::unique_ptr<TextFilterList> m_pkSlander;
    std::unique_ptr<TextFilterList> m_pkEmotion;
    bool m_bBadNamesLoaded = false;
    bool m_bBadNamesFailed = false;
    std::vector<std::pair<std::string, std::uint32_t>> m_kBadNames; // upper-cased words
};

FilterState& TheFilterState() {
    static FilterState state;
    return state;
}

TextFilterList& SlanderList() {
    FilterState& state = TheFilterState();
    if (!state.m_pkSlander) {
        state.m_pkSlander = std::make_unique<TextFilterList>();
        if (SlanderFilterTable::Load(SlanderFilterTable::kPath)) {
            const SlanderFilterTable* table = SlanderFilterTable::GetInstance();
            // Added first, so it runs before the table's words. '%' is not filter punctuation, so
            // it is still there in the match text.
            state.m_pkSlander->Add(new TextFilterReplace("%s", "s"));
            for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
                const SlanderFilter row = table->GetRow(i);
                state.m_pkSlander->Add(new TextFilterReplace(row.GetWord(), row.GetReplacement()));
            }
        }
        // The filters hold their own copies of the strings, so the table's data can go. This also
        // runs after a failed load that left an instance.
        if (SlanderFilterTable::GetInstance()) {
            SlanderFilterTable::GetInstance()->GetReader().FreeData();
        }
    }
    return *state.m_pkSlander;
}

TextFilterList& EmotionList() {
    FilterState& state = TheFilterState();
    if (!state.m_pkEmotion) {
        state.m_pkEmotion = std::make_unique<TextFilterList>();
        if (EmotionFilterTable::Load(EmotionFilterTable::kPath)) {
            const EmotionFilterTable* table = EmotionFilterTable::GetInstance();
            for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
                const EmotionFilter row = table->GetRow(i);
                state.m_pkEmotion->Add(new TextFilterEmotion(row.GetWord(), row.GetActionName()));
            }
        }
        if (EmotionFilterTable::GetInstance()) {
            EmotionFilterTable::GetInstance()->GetReader().FreeData();
        }
    }
    return *state.m_pkEmotion;
}

} // namespace

void TextFilterTable::FilterEmotion(const char* text) {
    ApplyTextFilters(EmotionList(), text, false);
}

const char* FilterSlanderText(const char* text) {
    return ApplyTextFilters(SlanderList(), text, true);
}

bool IsBadName(const char* name) {
    FilterState& state = TheFilterState();
    // One attempt is made: a failure is remembered and refuses each name until ResetTextFilters
    // clears the flag.
    if (!state.m_bBadNamesLoaded && !state.m_bBadNamesFailed) {
        if (!BadNameFilterTable::Load(BadNameFilterTable::kPath)) {
            state.m_bBadNamesFailed = true;
        } else {
            state.m_bBadNamesLoaded = true;
            const BadNameFilterTable* table = BadNameFilterTable::GetInstance();
            for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
                const BadNameFilter row = table->GetRow(i);
                state.m_kBadNames.emplace_back(platform::Cp949ToUpper(row.GetWord()),
                                               row.GetKind());
            }
        }
    }
    if (state.m_bBadNamesFailed || !name) {
        return true;
    }
    constexpr std::size_t kNameLimit = 128;
    // Reads at most 128 bytes, however long the name is; 127 bytes is the longest name compared
    // with the words.
    const std::size_t length = strnlen(name, kNameLimit);
    if (length >= kNameLimit) {
        return true;
    }
    const std::string upper = platform::Cp949ToUpper(std::string_view(name, length));
    for (const auto& [word, kind] : state.m_kBadNames) {
        // A whole-name word ADMIN refuses "admin" but not "admin1"; as an anywhere word it refuses
        // both.
        if (kind == BadNameFilter::kWholeName && upper == word) {
            return true;
        }
        if (kind == BadNameFilter::kAnywhere &&
            platform::Cp949Find(upper, word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool IsEmptyOrBlankEdged(const char* text) {
    if (!text || text[0] == '\0') {
        return true;
    }
    // The empty text has returned above; for it the length minus 1 would wrap round.
    return text[0] == ' ' || text[std::strlen(text) - 1] == ' ';
}

bool CheckSlanderFilterFile() {
    const bool loaded = SlanderFilterTable::Load(SlanderFilterTable::kPath);
    if (SlanderFilterTable::GetInstance()) {
        SlanderFilterTable::GetInstance()->GetReader().FreeData();
    }
    return loaded;
}

void ResetTextFilters() {
    FilterState& state = TheFilterState();
    // A pointer into the list's buffer, as returned by FilterSlanderText, dies with the list here.
    state.m_pkSlander.reset();
    state.m_pkEmotion.reset();
    state.m_bBadNamesLoaded = false;
    state.m_bBadNamesFailed = false;
    // Loading appends, so without this the words would be stored twice.
    state.m_kBadNames.clear();
}
