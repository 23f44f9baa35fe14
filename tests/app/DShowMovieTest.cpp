// Movie playback into a window: a tiny movie written with the same libraries (red
// pictures, then blue) played on a scripted clock, the colours the window shows at two
// moments, the completion posted after the last picture, the close request, and the
// names and windows Open refuses.

#include "app/DShowMovie.h"
#include "platform/AppWindow.h"
#include "platform/Clock.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieView.h"
#include "platform/WindowMessages.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

double g_dMovieClock = 0.0;
double MovieClock() {
    return g_dMovieClock;
}

constexpr int kMovieWidth = 64;
constexpr int kMovieHeight = 48;
constexpr int kMovieFps = 10;
// Pictures 0-2 red, 3-5 blue: the movie ends at 0.6 s.
constexpr int kMoviePictures = 6;

void PaintRedThenBlue(int iFrame, std::uint8_t* pcBgra, int w, int h, void*) {
    for (int i = 0; i < w * h; ++i) {
        std::uint8_t* p = pcBgra + i * 4;
        p[0] = iFrame < 3 ? 0 : 255; // blue
        p[1] = 0;
        p[2] = iFrame < 3 ? 255 : 0; // red
        p[3] = 255;
    }
}

class DShowMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_dMovieClock = 10.0;
        platform::SetSecondsSource(&MovieClock);
        platform::ClearWindowMessages();
        std::string kError;
        ASSERT_TRUE(platform::WriteMovieFile(m_kData.Real("intro.avi"), kMovieWidth, kMovieHeight,
                                             kMovieFps, kMoviePictures, &PaintRedThenBlue,
                                             nullptr, kError))
            << kError;
        m_hWindow = platform::CreateMainWindow("movie test", kMovieWidth, kMovieHeight, &kError);
        ASSERT_NE(m_hWindow, nullptr) << kError;
    }
    void TearDown() override {
        m_kMovie.Close();
        if (m_hWindow) {
            platform::DestroyMainWindow(m_hWindow);
        }
        platform::ClearWindowMessages();
        platform::SetSecondsSource(nullptr);
    }

    // The graph notifications waiting for the window (other messages are dropped).
    int TakeNotifications() {
        int iCount = 0;
        platform::WindowMessage kMessage;
        while (platform::PeekWindowMessage(kMessage)) {
            if (kMessage.m_uiMessage == DShowMovie::kGraphNotify) {
                EXPECT_EQ(kMessage.m_hWnd, m_hWindow);
                ++iCount;
            }
        }
        return iCount;
    }
    // The colour the window shows in its middle, as 0xRRGGBB.
    std::uint32_t ShownColour() {
        std::uint32_t uiArgb = 0;
        EXPECT_TRUE(m_kMovie.GetVideoWindow()->ReadShownPixel(kMovieWidth / 2, kMovieHeight / 2,
                                                              uiArgb));
        return uiArgb & 0xFFFFFFu;
    }
    static bool Near(std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 24 || d < -24) {
                return false;
            }
        }
        return true;
    }

    TestDataRoot m_kData{"movie"};
    HWND m_hWindow = nullptr;
    DShowMovie m_kMovie;
};

TEST_F(DShowMovieTest, RedThenBlueThenTheCompletionAfterTheLastPicture) {
    ASSERT_TRUE(m_kMovie.Open("intro.avi", m_hWindow));
    m_kMovie.Play();
    EXPECT_TRUE(m_kMovie.GetVideoWindow()->IsShown());
    struct Moment {
        double m_dAt;
        std::uint32_t m_uiColour;
        int m_iNotifications;
    };
    const Moment kMoments[] = {
        {0.05, 0xFF0000u, 0},
        {0.25, 0xFF0000u, 0},
        {0.35, 0x0000FFu, 0},
        // The last picture stays until 0.6 s: the end is not told before.
        {0.55, 0x0000FFu, 0},
        {0.65, 0x0000FFu, 1},
        // Told once.
        {0.9, 0x0000FFu, 0},
    };
    for (const Moment& m : kMoments) {
        g_dMovieClock = 10.0 + m.m_dAt;
        m_kMovie.Render();
        EXPECT_TRUE(Near(ShownColour(), m.m_uiColour))
            << "at " << m.m_dAt << " s: " << std::hex << ShownColour();
        EXPECT_EQ(TakeNotifications(), m.m_iNotifications) << "at " << m.m_dAt << " s";
    }
    // The notification stops the movie and answers false once; later ones answer true.
    EXPECT_TRUE(m_kMovie.IsRunning());
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(nullptr, DShowMovie::kGraphNotify));
    EXPECT_FALSE(m_kMovie.HandleGraphEvent(m_hWindow, DShowMovie::kGraphNotify));
    EXPECT_FALSE(m_kMovie.IsRunning());
    EXPECT_FALSE(m_kMovie.GetVideoWindow()->IsShown());
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(m_hWindow, DShowMovie::kGraphNotify));
}

TEST_F(DShowMovieTest, TheWindowsCloseRequestStopsTheMovie) {
    ASSERT_TRUE(m_kMovie.Open("intro.avi", m_hWindow));
    // Not running: a close request is the window's own business.
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(m_hWindow, platform::WM_CLOSE));
    EXPECT_EQ(TakeNotifications(), 0);
    m_kMovie.Play();
    g_dMovieClock += 0.1;
    m_kMovie.Render();
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(m_hWindow, platform::WM_SIZE));
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(m_hWindow, platform::WM_CLOSE));
    EXPECT_EQ(TakeNotifications(), 1);
    EXPECT_FALSE(m_kMovie.HandleGraphEvent(m_hWindow, DShowMovie::kGraphNotify));
    EXPECT_FALSE(m_kMovie.IsRunning());
    // Stopped where it was; Play goes on from there.
    const double dStoppedAt = m_kMovie.GetPosition();
    EXPECT_NEAR(dStoppedAt, 0.1, 1e-9);
    g_dMovieClock += 5.0;
    m_kMovie.Play();
    EXPECT_NEAR(m_kMovie.GetPosition(), dStoppedAt, 1e-9);
}

TEST_F(DShowMovieTest, OpenRefusesBeforeMakingADecoder) {
    const std::uint64_t uiBefore = platform::MovieDecoder::OpenedCount();
    EXPECT_FALSE(m_kMovie.Open("intro.avi", nullptr));
    // A lone lead byte is no code page 949 text.
    EXPECT_FALSE(m_kMovie.Open("intro\x81.avi", m_hWindow));
    EXPECT_FALSE(m_kMovie.Open(nullptr, m_hWindow));
    EXPECT_EQ(platform::MovieDecoder::OpenedCount(), uiBefore);
    EXPECT_FALSE(m_kMovie.IsOpen());

    // A name of 260 characters opens; one more is refused. Folders of 50 characters
    // carry the name past the file system's limit for one name.
    const std::string kFolder(49, 'f');
    std::string kName;
    for (int i = 0; i < 4; ++i) {
        kName += kFolder + "/";
    }
    kName += std::string(260 - kName.size() - 4, 'm') + ".avi";
    ASSERT_EQ(kName.size(), 260u);
    std::filesystem::create_directories(
        std::filesystem::path(m_kData.Real(kName)).parent_path());
    std::filesystem::copy_file(m_kData.Real("intro.avi"), m_kData.Real(kName));
    EXPECT_TRUE(m_kMovie.Open(kName.c_str(), m_hWindow));
    const std::string kLonger = kFolder + "/" + kName;
    EXPECT_FALSE(m_kMovie.Open(kLonger.c_str(), m_hWindow));
    // Not a movie, or no file: refused, nothing open.
    m_kData.WriteText("notes.avi", "not a movie");
    EXPECT_FALSE(m_kMovie.Open("notes.avi", m_hWindow));
    EXPECT_FALSE(m_kMovie.Open("missing.avi", m_hWindow));
    EXPECT_FALSE(m_kMovie.IsOpen());
    // Nothing opened: every call is harmless.
    m_kMovie.Play();
    m_kMovie.Render();
    m_kMovie.Stop();
    EXPECT_TRUE(m_kMovie.HandleGraphEvent(m_hWindow, DShowMovie::kGraphNotify));
}

} // namespace
