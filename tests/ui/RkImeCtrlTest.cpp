// The candidate record of the IME controller read from the input method's candidate list:
// the page size capped at nine, the page start and the selection within the page under
// each keyboard layout, the texts cut to their slots, the list closed and the focus lost.

#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"
#include "ui/RkImeCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kJapaneseLayout = 0x04110411;
constexpr std::uint32_t kSimplifiedChineseLayout = 0x08040804;

// A list of `count` candidates "c<i>", the page from `start` filled.
platform::ImeCandidateList List(std::uint32_t count, std::uint32_t pageSize, std::uint32_t start,
                                std::uint32_t selection) {
    platform::ImeCandidateList list;
    list.m_uiCount = count;
    list.m_uiPageSize = pageSize;
    list.m_uiPageStart = start;
    list.m_uiSelection = selection;
    for (std::uint32_t i = start; i < count && i < start + pageSize; ++i) {
        list.m_kPage.push_back("c" + std::to_string(i));
    }
    return list;
}

TEST(RkImeCtrlTest, TheRecordReadsOnePageOfTheList) {
    struct Case {
        const char* m_pcWhat;
        platform::ImeCandidateList m_kList;
        std::uint32_t m_uiLayout;
        std::uint32_t m_uiPageSize;
        std::uint32_t m_uiPageStart;
        std::int32_t m_iSelection;
        std::string m_kFirst;
        std::string m_kLast; // the last text the page fills
    };
    const Case kCases[] = {
        {"pages of twelve show nine", List(30, 12, 12, 13), platform::kKoreanKeyboardLayout, 9, 12,
         1, "c12 ", "c20 "},
        {"the list's own page start", List(20, 9, 9, 13), platform::kKoreanKeyboardLayout, 9, 9, 4,
         "c9 ", "c17 "},
        {"Japanese: the page from the selection", List(20, 9, 0, 13), kJapaneseLayout, 9, 9, 4, "",
         ""},
        {"Japanese with no page size", List(20, 0, 0, 13), kJapaneseLayout, 0, 0, 13, "", ""},
        {"simplified Chinese: no selection", List(20, 9, 9, 13), kSimplifiedChineseLayout, 9, 9, -1,
         "c9 ", "c17 "},
        {"the last page stops at the count", List(11, 9, 9, 10), platform::kKoreanKeyboardLayout, 9,
         9, 1, "c9 ", "c10 "},
    };
    for (const Case& c : kCases) {
        RkImeCtrl kIme;
        kIme.ReadCandidates(&c.m_kList, c.m_uiLayout);
        const RkImeCandidates& kRecord = kIme.GetCandidates();
        EXPECT_EQ(kRecord.m_uiCount, c.m_kList.m_uiCount) << c.m_pcWhat;
        EXPECT_EQ(kRecord.m_uiPageSize, c.m_uiPageSize) << c.m_pcWhat;
        EXPECT_EQ(kRecord.m_uiPageStart, c.m_uiPageStart) << c.m_pcWhat;
        EXPECT_EQ(kRecord.m_iSelection, c.m_iSelection) << c.m_pcWhat;
        EXPECT_EQ(kRecord.m_ucOpen, 1) << c.m_pcWhat;
        EXPECT_EQ(kRecord.m_ucOnePerLine, 1) << c.m_pcWhat;
        if (!c.m_kFirst.empty()) {
            EXPECT_EQ(std::string(kRecord.m_aacText[0]), c.m_kFirst) << c.m_pcWhat;
            const std::uint32_t uiFilled =
                std::min(c.m_uiPageSize, c.m_kList.m_uiCount - c.m_uiPageStart);
            EXPECT_EQ(std::string(kRecord.m_aacText[uiFilled - 1]), c.m_kLast) << c.m_pcWhat;
            if (uiFilled < RkImeCandidates::kPageRoom) {
                EXPECT_EQ(kRecord.m_aacText[uiFilled][0], '\0') << c.m_pcWhat;
            }
        }
    }
}

TEST(RkImeCtrlTest, LongCandidatesAreCutInTheirSlotsWithoutSplittingACharacter) {
    const std::string kHangul = "\xC7\xD1"; // "한"
    std::string kEven;
    for (int i = 0; i < 150; ++i) {
        kEven += kHangul;
    }
    platform::ImeCandidateList kList = List(3, 3, 0, 0);
    kList.m_kPage = {kEven, "a" + kEven, std::string(300, 'x')};
    RkImeCtrl kIme;
    kIme.ReadCandidates(&kList, platform::kKoreanKeyboardLayout);
    const RkImeCandidates& kRecord = kIme.GetCandidates();
    struct Expect {
        std::size_t m_uiLength; // bytes of text before the " "
    };
    // 127 characters fill 254 bytes; after "a" only 126 fit (253 bytes); single bytes 254.
    const Expect kExpected[] = {{254}, {253}, {254}};
    for (int i = 0; i < 3; ++i) {
        const char* pcSlot = kRecord.m_aacText[i];
        const std::size_t uiLength = strnlen(pcSlot, RkImeCandidates::kTextSize);
        ASSERT_LT(uiLength, static_cast<std::size_t>(RkImeCandidates::kTextSize)) << i;
        EXPECT_EQ(uiLength, kExpected[i].m_uiLength + 1) << i;
        EXPECT_EQ(pcSlot[uiLength - 1], ' ') << i;
    }
    EXPECT_EQ(std::string(kRecord.m_aacText[1], 3), "a" + kHangul);
}

TEST(RkImeCtrlTest, AClosedListAndALostFocusEmptyTheRecord) {
    platform::ResetKeyboardFocusState();
    RkImeCtrl kIme;
    const platform::ImeCandidateList kList = List(20, 9, 9, 13);
    // An empty or missing list leaves the record as it was.
    kIme.ReadCandidates(nullptr, platform::kKoreanKeyboardLayout);
    const platform::ImeCandidateList kEmpty;
    kIme.ReadCandidates(&kEmpty, platform::kKoreanKeyboardLayout);
    EXPECT_EQ(kIme.GetCandidates().m_ucOpen, 0);
    kIme.ReadCandidates(&kList, platform::kKoreanKeyboardLayout);
    EXPECT_EQ(kIme.GetCandidates().m_ucOpen, 1);
    // The input method closes the list: selection 10, not open.
    EXPECT_TRUE(kIme.OnImeMessage(platform::WM_IME_NOTIFY, platform::IMN_CLOSECANDIDATE, 0));
    EXPECT_EQ(kIme.GetCandidates().m_iSelection, 10);
    EXPECT_EQ(kIme.GetCandidates().m_ucOpen, 0);
    EXPECT_EQ(kIme.GetCandidates().m_uiCount, 0u);
    // Opened or changed with no list shown by the input method: nothing to read.
    EXPECT_TRUE(kIme.OnImeMessage(platform::WM_IME_NOTIFY, platform::IMN_OPENCANDIDATE, 0));
    EXPECT_EQ(kIme.GetCandidates().m_ucOpen, 0);
    // Losing the focus cancels: the record is emptied too.
    kIme.ReadCandidates(&kList, platform::kKoreanKeyboardLayout);
    kIme.Cancel();
    EXPECT_EQ(kIme.GetCandidates().m_iSelection, 10);
    EXPECT_EQ(kIme.GetCandidates().m_ucOpen, 0);
    EXPECT_EQ(kIme.GetCandidates().m_aacText[0][0], '\0');
    platform::ResetKeyboardFocusState();
}

} // namespace
