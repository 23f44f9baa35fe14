// Steam and movie playback are not available; the Steam start address is built from the
// list file, the salt and the id, and matches precomputed digests.

#include "app/SteamGlue.h"
#include "OptionTestSupport.h"
#include "app/DShowMovie.h"
#include "app/ScrambledListFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

class SteamGlueTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Settings::Instance().Reset(); }
    void WriteList(const std::string& format) {
        ScrambledListFile list;
        ASSERT_TRUE(list.Insert(0, 0, format));
        m_kData.WriteBytes("ResSystem/SteamStartURL.hb", list.ToBytes());
    }
    OptionDataRoot m_kData;
};

TEST_F(SteamGlueTest, SteamIsNotAvailable) {
    ClearSteamLogin();
    EXPECT_FALSE(StartSteamLogin());
    EXPECT_FALSE(IsSteamLogin());
    SteamCallback callback;
    EXPECT_FALSE(callback.IsRegistered());
    SetSteamLogin();
    EXPECT_TRUE(IsSteamLogin());
    ClearSteamLogin();
}

TEST_F(SteamGlueTest, StartAddressMatchesTestVectors) {
    // MD5("k7Qm2XwR9tLd4VbN" "76561198000000042"), the built-in salt.
    EXPECT_EQ(ComputeSteamStartDigest(76561198000000042LL), "0bdee27f71cfa319d343a79cdd9383a8");
    ASSERT_TRUE(platform::Settings::Instance().LoadText("SteamStartUrlSalt = ABCDEFGHIJ012345\n"));
    // A negative id keeps its sign in the digested text: MD5("ABCDEFGHIJ012345-17").
    EXPECT_EQ(ComputeSteamStartDigest(-17), "7e5c47ccb88a84cd9a5df9acb11c8f42");
    WriteList("https://example.test/start?id=%s&key=%s");
    const char* url = GetSteamStartURL(-17);
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(url, "https://example.test/start?id=-17&key=7e5c47ccb88a84cd9a5df9acb11c8f42");
    // A salt that is not 16 letters and digits is not used.
    ASSERT_TRUE(platform::Settings::Instance().LoadText("SteamStartUrlSalt = short\n"));
    EXPECT_EQ(ComputeSteamStartDigest(76561198000000042LL), "0bdee27f71cfa319d343a79cdd9383a8");
}

TEST_F(SteamGlueTest, MissingListOrEntryGivesNull) {
    EXPECT_EQ(GetSteamStartURL(1), nullptr);
    ScrambledListFile list;
    ASSERT_TRUE(list.Insert(1, 0, "other key"));
    m_kData.WriteBytes("ResSystem/SteamStartURL.hb", list.ToBytes());
    EXPECT_EQ(GetSteamStartURL(1), nullptr);
    // A format with a conversion too many prints it literally instead of reading past
    // the two texts.
    WriteList("%s/%s/%s/%d");
    const char* url = GetSteamStartURL(5);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(std::string(url).substr(0, 2), "5/");
}

TEST(DShowMovieTest, PlaybackIsNotAvailable) {
    DShowMovie movie;
    EXPECT_FALSE(movie.Open("intro.avi", nullptr));
    int window = 0;
    EXPECT_FALSE(movie.Open("intro.avi", &window));
    EXPECT_FALSE(movie.IsOpen());
    EXPECT_TRUE(movie.HandleGraphEvent(DShowMovie::kGraphNotify));
    EXPECT_TRUE(movie.HandleGraphEvent(1));
    movie.Play();
    movie.Stop();
    movie.Close();
}

} // namespace
