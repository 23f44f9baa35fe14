#pragma once
// The text of the item tooltip: a column of 80 coloured lines with a running line counter,
// and the writers of its sections (name, requirements and stats; weapon titles; body;
// item action effects; sets; sockets; the option-change limit; the mix-material mark).
// The item information window copies the column into its text windows; keeping the text
// apart lets every section be checked without drawing anything.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Item;
class ItemInfo;
class ItemViewInfo;

namespace platform {
class FontDC;
}

struct ItemInfoColour {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const ItemInfoColour&) const = default;
};

namespace ItemInfoColours {
inline constexpr ItemInfoColour kWhite{255, 255, 255, 255};
inline constexpr ItemInfoColour kRed{255, 0, 0, 255};
inline constexpr ItemInfoColour kYellow{255, 255, 0, 255};
inline constexpr ItemInfoColour kOrange{220, 100, 20, 255};
inline constexpr ItemInfoColour kGreen{102, 255, 51, 255};
inline constexpr ItemInfoColour kEffect{0, 200, 20, 255};
inline constexpr ItemInfoColour kSetName{120, 120, 255, 255};
inline constexpr ItemInfoColour kSetHeader{144, 200, 255, 255};
// The name's colour by the row's grade; white for a grade without one.
ItemInfoColour OfGrade(std::uint32_t uiGrade);
} // namespace ItemInfoColours

// The 80 lines and the counter n of the next line to write.
class ItemInfoPage {
public:
    static constexpr int kLineCount = 80;
    static constexpr std::int32_t kMinWrapWidth = 200;
    // The text of a blank line.
    static constexpr const char* kBlank = " ";

    struct Line {
        std::string m_kText;
        ItemInfoColour m_kColour;
    };

    // Every line empty and white, the counter at 0.
    void Clear();
    int GetCount() const { return m_iCount; }
    const Line& GetLine(int i) const { return m_akLines[static_cast<std::size_t>(Clamp(i))]; }
    Line& EditLine(int i) { return m_akLines[static_cast<std::size_t>(Clamp(i))]; }
    bool IsFull() const { return m_iCount >= kLineCount; }

    // Writes line n and advances; false (nothing written) once the column is full.
    bool Add(std::string_view kText, ItemInfoColour kColour = ItemInfoColours::kWhite);
    void AddBlank() { Add(kBlank); }
    // A blank line unless line n - 1 is blank; at the top nothing.
    void BlankUnlessBlank();
    // The same, and also at the top of the column.
    void BlankUnlessBlankOrTop();
    bool IsBlank(int i) const;
    // Writes the text over as many lines as the wrap width needs (whole double-byte
    // characters only, leading spaces of each piece skipped), stopping at line 80.
    void AddWrapped(std::string_view kText, ItemInfoColour kColour = ItemInfoColours::kWhite);
    // A last blank line is emptied again and the counter goes back by one.
    void DropTrailingBlank();
    // Line i (below 80) with a text and colour, without moving the counter.
    void Put(int i, std::string_view kText, ItemInfoColour kColour = ItemInfoColours::kWhite);
    void SetCount(int n) { m_iCount = n < 0 ? 0 : n > kLineCount ? kLineCount : n; }

    // The font that measures wrapped texts and names; without one a text never wraps and
    // measures 0.
    void SetFont(const platform::FontDC* pkDC) { m_pkDC = pkDC; }
    std::int32_t Measure(std::string_view kText) const;
    std::int32_t GetWrapWidth() const { return m_iWrapWidth; }
    void SetWrapWidth(std::int32_t iWidth) { m_iWrapWidth = iWidth; }

private:
    static int Clamp(int i) { return i < 0 ? 0 : i >= kLineCount ? kLineCount - 1 : i; }

    std::array<Line, kLineCount> m_akLines{};
    int m_iCount = 0;
    std::int32_t m_iWrapWidth = kMinWrapWidth;
    const platform::FontDC* m_pkDC = nullptr;
};

// What the sections are written for: the item's two rows, its upgrade level, the item
// object (null for shop entries) and whether it is an NPC shop entry.
struct ItemInfoInput {
    const ItemInfo* m_pkInfo = nullptr;
    const ItemViewInfo* m_pkView = nullptr;
    std::int32_t m_iUpgradeLevel = 0;
    const Item* m_pkItem = nullptr;
    bool m_bShopMode = false;
};

// The section writers; each writes from the page's counter on and advances it.
class ItemInfoText {
public:
    explicit ItemInfoText(ItemInfoPage& kPage) : m_kPage(kPage) {}

    // Every section in order (the socket count lines only when asked), then the last
    // blank line dropped.
    void AddAll(const ItemInfoInput& kIn, bool bSockets);

    void AddHeadAndStatLines(const ItemInfoInput& kIn);
    void AddCostumeWeaponLine(const ItemInfoInput& kIn);
    void AddCostumeShieldLine(const ItemInfoInput& kIn);
    void AddWeaponTitleLines(const ItemInfoInput& kIn);
    void AddBodyLines(const ItemInfoInput& kIn);
    void AddRecipeLines(const ItemInfoInput& kIn);
    void AddProductionSkillLines(const ItemInfoInput& kIn);
    // A riding item's upgrade effects: its level's MoverUpgradeEffect.zrn row (values in
    // tenths, shown whole; a zero writes nothing), its effect text and its state.
    void AddMountUpgradeLines(const DataRow& kRow);
    void AddActionEffectLines(const ItemInfoInput& kIn);
    void AddSetItemLines(const ItemInfoInput& kIn);
    void AddSocketCountLines(const ItemInfoInput& kIn);
    void AddOptionChangeLimitLine(const ItemInfoInput& kIn);
    void AddMixMaterialLine(const ItemInfoInput& kIn);

    // The option-change limit the limit line counts from ("LimitRandomOption").
    void SetOptionChangeLimit(std::uint16_t usLimit) { m_usOptionChangeLimit = usLimit; }

    // The weapon-title line of one licence (monster id, kill count, weapon item id);
    // empty for a monster without a name or titles.
    static std::string FormatWeaponTitleLine(std::uint16_t usMobId, std::uint32_t uiCount,
                                             std::uint16_t usWeaponId);
    // A remaining time in milliseconds as its largest unit.
    static std::string FormatDurationMs(std::uint32_t uiMs);

private:
    // The expiry lines of a packed date: the remaining time (red and with the expired
    // text for capsules) and the date itself.
    void AddRemainingTimeLine(std::uint32_t uiDate, bool bCapsule);
    void AddDurationLine(std::uint32_t uiHours);

    ItemInfoPage& m_kPage;
    std::uint16_t m_usOptionChangeLimit = 0;
};

// Seconds from the server's last calendar time to the packed date (both read as calendar
// times, the date with seconds 0); no value while no server time has arrived or for a
// date without a year.
bool ItemInfoSecondsUntil(std::uint32_t uiDate, std::int64_t& llSeconds);
