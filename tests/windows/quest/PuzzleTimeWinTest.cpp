// The puzzle's stop-watch and the event's friend counter on the demo data. The stop-watch
// counts down once a second from its start, minutes and seconds as four digit pictures
// (minutes within the hour), catches fire once at ten seconds left, and 27/29 starts it
// (three bytes) or closes it (one byte is enough), as does a new map. The friend counter shows its count in
// its text.

#include "windows/quest/EventFriendCountWin.h"
#include "windows/quest/PuzzleTimeWin.h"

#include "platform/Cp949.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "ui/RkWinMgr.h"

#include <array>
#include <string>

namespace {

class PuzzleTimeWinTest : public ItemWorkSceneTest {
protected:
    void SetUp() override {
        ItemWorkSceneTest::SetUp();
        m_pkWatch = Win<PuzzleTimeWin>(GameWinSlot::PuzzleTimeWin);
        ASSERT_NE(m_pkWatch, nullptr) << "the window set makes the real stop-watch";
    }
    void TearDown() override {
        if (m_pkWatch) {
            m_pkWatch->Start(0, m_fNow);
        }
        ItemWorkSceneTest::TearDown();
    }
    void Tick() {
        m_fNow += 1.0f;
        m_pkWatch->Update(m_fNow);
    }
    std::array<std::int32_t, PuzzleTimeWin::kPlaces> Digits() const {
        std::array<std::int32_t, PuzzleTimeWin::kPlaces> digits{};
        for (std::size_t i = 0; i < digits.size(); ++i) {
            digits[i] = m_pkWatch->GetShownDigit(i);
        }
        return digits;
    }

    PuzzleTimeWin* m_pkWatch = nullptr;
};

TEST_F(PuzzleTimeWinTest, TheWatchCountsDownInDigitsAndBurnsOnceAtTenSeconds) {
    using Digits4 = std::array<std::int32_t, 4>;
    const struct {
        std::uint32_t m_uiStart;
        Digits4 m_kShown; // after one second
    } cases[] = {
        {75, {0, 1, 1, 4}},
        {600, {0, 9, 5, 9}},
        {3600, {5, 9, 5, 9}},
        {3602, {0, 0, 0, 1}}, // minutes within the hour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiStart);
        m_pkWatch->Start(c.m_uiStart, m_fNow);
        EXPECT_EQ(Digits(), (Digits4{-1, -1, -1, -1})) << "nothing shows before the first second";
        Tick();
        EXPECT_EQ(PuzzleTimeWin::GetPuzzleRemainingSeconds(), c.m_uiStart - 1);
        EXPECT_EQ(Digits(), c.m_kShown);
    }
    // A frame within the second counts nothing.
    m_pkWatch->Start(12, m_fNow);
    m_pkWatch->Update(m_fNow + 0.5f);
    EXPECT_EQ(PuzzleTimeWin::GetPuzzleRemainingSeconds(), 12u);
    m_fNow += 0.5f;
    Tick();
    EXPECT_FALSE(m_pkWatch->HasFired()) << "11 left";
    Tick();
    EXPECT_TRUE(m_pkWatch->HasFired()) << "10 left";
    EXPECT_TRUE(m_pkWatch->IsFirePlaying()) << "the fire plays on the panel";
    Tick();
    EXPECT_TRUE(m_pkWatch->HasFired());
    m_pkWatch->Start(10, m_fNow);
    EXPECT_FALSE(m_pkWatch->HasFired()) << "a new count may burn again";
    // At 0 the count stays.
    m_pkWatch->Start(1, m_fNow);
    Tick();
    Tick();
    EXPECT_EQ(PuzzleTimeWin::GetPuzzleRemainingSeconds(), 0u);
    EXPECT_EQ(Digits(), (Digits4{0, 0, 0, 0}));
}

TEST_F(PuzzleTimeWinTest, StartsNeedTheirSecondsAndAClosingOneByte) {
    m_kMgr.Open(m_pkWatch);
    m_kMgr.ProcessRequests();
    const Bytes start{0, 30, 0};
    m_kGame.OnPacket(27, 29, 3, start.data());
    EXPECT_EQ(PuzzleTimeWin::GetPuzzleRemainingSeconds(), 30u);
    const Bytes cut{0, 40};
    m_kGame.OnPacket(27, 29, 2, cut.data());
    EXPECT_EQ(PuzzleTimeWin::GetPuzzleRemainingSeconds(), 30u) << "a start without its seconds is dropped";
    const Bytes other{2};
    m_kGame.OnPacket(27, 29, 1, other.data());
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWatch)) << "another kind changes nothing";
    const Bytes close{1};
    m_kGame.OnPacket(27, 29, 1, close.data());
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWatch)) << "closed while it counts";
    // A new map's arrival closes it too.
    m_kMgr.Open(m_pkWatch);
    m_kMgr.ProcessRequests();
    m_kGame.OnMapReady();
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWatch)) << "the stop-watch belongs to the map left";
}

TEST_F(PuzzleTimeWinTest, TheFriendCounterShowsItsCount) {
    auto* pkCounter = Win<EventFriendCountWin>(GameWinSlot::EventFriendCountWin);
    ASSERT_NE(pkCounter, nullptr) << "the window set makes it";
    EXPECT_EQ(std::string(pkCounter->GetText()), platform::Utf8ToCp949Lossy("함께한 친구 0명"));
    pkCounter->SetCount(65535);
    EXPECT_EQ(std::string(pkCounter->GetText()), platform::Utf8ToCp949Lossy("함께한 친구 65535명"));
    EXPECT_FALSE(m_kMgr.IsOpen(pkCounter)) << "nothing opens it by itself";
}

} // namespace
