// The small utility windows and routines: the self-sizing text, the two command anchors,
// the node-position setter, the packed date-time of server records and the taking of one
// pending press.

#include "tests/ui/DialogTestSupport.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/ClientWin.h"
#include "ui/PackedTime.h"
#include "ui/RkLayoutGeometry.h"

#include <cstdlib>
#include <ctime>

namespace {

class SmallWinsTest : public DialogTest {};

TEST_F(SmallWinsTest, AnAutoSizingTextIsTheSizeOfItsText) {
    AutoSizingTextWin* pkText = AutoSizingTextWin::New(5, 6, GetFontByIndex(0), m_pkParent);
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->GetWidth(), 0);
    EXPECT_EQ(pkText->GetX(), 5);
    pkText->SetTextAndFit("Sword of dawn");
    SpSize kSize;
    GetFontByIndex(0)->GetTextExtent("Sword of dawn", 13, kSize);
    ASSERT_GT(kSize.cx, 0);
    EXPECT_EQ(pkText->GetWidth(), kSize.cx);
    EXPECT_EQ(pkText->GetHeight(), kSize.cy);
    EXPECT_EQ(pkText->GetTextGeometry()->GetClipRect().right, kSize.cx);
    EXPECT_EQ(pkText->GetTextGeometry()->GetClipRect().bottom, kSize.cy);
    // An empty text leaves a 0 x 0 window whose text is empty.
    pkText->SetTextAndFit("");
    EXPECT_EQ(pkText->GetWidth(), 0);
    EXPECT_EQ(pkText->GetHeight(), 0);
    EXPECT_EQ(pkText->GetText(), nullptr);
    pkText->SetTextAndFit(nullptr);
    EXPECT_EQ(pkText->GetWidth(), 0);
    // Without a font there is nothing to measure.
    AutoSizingTextWin* pkBare = AutoSizingTextWin::New(0, 0, nullptr, m_pkParent);
    ASSERT_NE(pkBare, nullptr);
    pkBare->SetTextAndFit("text");
    EXPECT_EQ(pkBare->GetWidth(), 0);
}

TEST_F(SmallWinsTest, AnchorsPassCommandsToTheWindowThatHoldsThem) {
    LogWin* pkHolder = Make("holder", 0, 0, 100, 100);
    // The client anchor: at once.
    ClientWin* pkClient = ClientWin::New(3, 4, pkHolder);
    ASSERT_NE(pkClient, nullptr);
    EXPECT_EQ(pkClient->GetWidth(), 1);
    m_kLog.clear();
    pkClient->OnCommand(12, 0);
    EXPECT_EQ(m_kLog, std::vector<std::string>{"holder:command12"});
    EXPECT_EQ(ClientWin::New(0, 0, nullptr), nullptr) << "an anchor needs a parent";
    NiNodePtr spPlain = new NiNode;
    ClientWin* pkLoose = ClientWin::New(0, 0, spPlain);
    ASSERT_NE(pkLoose, nullptr);
    pkLoose->OnCommand(12, 0); // a parent that is no window hears nothing

    // The proxy: later, through the queue, with the sender it was given.
    RkWinProxy* pkProxy = RkWinProxy::New(pkHolder);
    ASSERT_NE(pkProxy, nullptr);
    EXPECT_EQ(pkProxy->GetParentWin(), pkHolder);
    m_kLog.clear();
    pkProxy->OnCommand(13, 77);
    pkProxy->OnEditNotify(1, 78);
    EXPECT_TRUE(m_kLog.empty());
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"holder:command13", "holder:event5/13",
                                                "holder:editnotify", "holder:event4/1"}));
    RkWinProxy* pkPlaced = RkWinProxy::NewAt(7, 8, 20, 10, pkHolder);
    ASSERT_NE(pkPlaced, nullptr);
    EXPECT_EQ(pkPlaced->GetX(), 7);
    EXPECT_EQ(pkPlaced->GetWidth(), 20);
}

TEST(NodePosTest, SettingXAndYKeepsZ) {
    NiNodePtr spNode = new NiNode;
    spNode->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(SetNodePosXY(spNode, 10.0f, 20.0f), spNode.Get());
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(SetNodePosXY(nullptr, 1.0f, 1.0f), nullptr);
}

// The local calendar of these tests is UTC.
class PackedTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pcOld = std::getenv("TZ");
        m_bHadZone = pcOld != nullptr;
        m_kOldZone = pcOld ? pcOld : "";
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        if (m_bHadZone) {
            setenv("TZ", m_kOldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    bool m_bHadZone = false;
    std::string m_kOldZone;
};

TEST_F(PackedTimeTest, FieldsAreReadAndLeftToTheCalendarsNormalisation) {
    struct Case {
        std::uint32_t m_uiPacked;
        std::int64_t m_iSeconds;
    };
    const Case kCases[] = {
        // 2024-03-15 13:45.
        {24u | 3u << 8 | 15u << 13 | 13u << 19 | 45u << 25, 1710510300},
        // All fields 0: month 0 is the December before, day 0 the last of November.
        {0, 943920000},
        // 30 February 2000 is 1 March.
        {2u << 8 | 30u << 13, 951868800},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(PackedTimeToTime(c.m_uiPacked), c.m_iSeconds) << c.m_uiPacked;
    }
}

TEST(ConsumeButtonPressTest, OnlyAMarkedPressIsTaken) {
    struct Case {
        bool m_bMarker;
        std::int32_t m_iCount;
        std::int32_t m_iAfter;
    };
    for (const Case& c : {Case{true, 2, 1}, Case{true, 0, 0}, Case{false, 2, 2}}) {
        RkWin::Bool kState;
        kState.m_bMarker = c.m_bMarker;
        kState.m_iCount = c.m_iCount;
        ConsumeButtonPress(kState);
        EXPECT_FALSE(kState.m_bMarker);
        EXPECT_EQ(kState.m_iCount, c.m_iAfter);
    }
}

} // namespace
