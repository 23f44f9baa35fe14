/*
 * Plays one movie in a window of its own and returns when it ends or the window system asks to
 * quit. The window comes first because the movie is opened onto it; after that the loop empties
 * the message queue, draws, and waits briefly. The result is 0 after playback and 1 when the
 * window or the movie can't be opened.
 */
#include "client/MoviePlayer.h"

#include "app/DShowMovie.h"
#include "platform/AppWindow.h"
#include "platform/Cp949.h"
#include "platform/Log.h"
#include "platform/WindowMessages.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kMovieWindowWidth = 800;
constexpr std::uint32_t kMovieWindowHeight = 600;
// The loop's pace while nothing happens: a frame at 60 a second.
constexpr double kMovieFrameSeconds = 1.0 / 60.0;

} // namespace

int PlayMovieInWindow(const char* fileName) {
    std::string kError;
    HWND hWindow = platform::CreateMainWindow("movie", kMovieWindowWidth, kMovieWindowHeight,
                                              &kError);
    if (!hWindow) {
        std::fprintf(stderr, "client: no window for the movie: %s\n", kError.c_str());
        return 1;
    }
    // The command line is the system's text; the movie takes code page 949 names.
    const std::string kName = platform::Utf8ToCp949Lossy(fileName ? fileName : "");
    int iExitCode = 0;
    {
        // The inner block ends the movie object's life before the window it draws in is destroyed,
        // also when Open fails.
        DShowMovie kMovie;
        if (!kMovie.Open(kName.c_str(), hWindow)) {
            std::fprintf(stderr, "client: the movie \"%s\" cannot be played (see the log)\n",
                         fileName ? fileName : "");
            iExitCode = 1;
        } else {
            kMovie.Play();
            bool bPlaying = true;
            while (bPlaying) {
                platform::WindowMessage kMessage;
                // Testing bPlaying again stops the draining at once after a quit message or the
                // movie's end, so no later message is taken and no further frame is drawn.
                while (bPlaying && platform::PeekWindowMessage(kMessage)) {
                    if (kMessage.m_uiMessage == platform::WM_QUIT) {
                        bPlaying = false;
                    } else if (!kMovie.HandleGraphEvent(kMessage.m_hWnd, kMessage.m_uiMessage)) {
                        bPlaying = false;
                    }
                }
                if (bPlaying) {
                    kMovie.Render();
                    platform::WaitForWindowMessage(kMovieFrameSeconds);
                }
            }
            kMovie.Close();
        }
    }
    platform::DestroyMainWindow(hWindow);
    return iExitCode;
}
