#pragma once
// Movie playback into a window. The movie's pictures are decoded from the file and shown
// in the owner window's client rectangle (platform/MovieDecoder.h, platform/MovieView.h);
// sound is not played. The system's player drew its own video window on its own threads;
// here the owner's frame loop calls Render once a frame, which decodes and draws the
// picture due at that moment.
//
// The playback tells its owner about itself the way the system's player does: an event
// goes into the movie's event list and the graph notification message (kGraphNotify) is
// posted to the owner window, which passes it to HandleGraphEvent. Event 1 is posted once
// the last picture has had its time, event 2 when the owner window is asked to close
// while the movie runs (HandleGraphEvent sees that request first).
//
// Nothing in the program makes a movie object; the development start "client --movie"
// plays one.

#include "platform/D3D9Types.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace platform {
class MovieDecoder;
class MovieView;
} // namespace platform

class DShowMovie {
public:
    // Notification message the playback posts to its owner window.
    static constexpr std::uint32_t kGraphNotify = 10025;
    // Graph events: playback completed, the user stopped it.
    static constexpr std::int32_t kEventComplete = 1;
    static constexpr std::int32_t kEventUserAbort = 2;
    // The longest file name, in characters.
    static constexpr std::size_t kMaxNameCharacters = 260;
    // The most pictures one Render decodes to catch up with the clock.
    static constexpr int kMaxPicturesPerRender = 8;

    DShowMovie();
    virtual ~DShowMovie();
    DShowMovie(const DShowMovie&) = delete;
    DShowMovie& operator=(const DShowMovie&) = delete;

    // Opens the movie (a code page 949 name, relative to the data folder unless absolute)
    // for the window's client rectangle. False without a window (before anything else is
    // made), for a name that does not convert or is longer than kMaxNameCharacters, and
    // when the file cannot be played there.
    bool Open(const char* fileName, HWND owner);
    // Shows the video and runs the movie (on from where a Stop left it).
    void Play();
    // Stops the movie and hides the video. Decoding runs only inside Render, on the
    // caller's thread, so nothing is left running to wait for.
    void Stop();
    // The owner's window messages: for the owner's graph notification every waiting event
    // is read, and a completion or user stop stops the movie and answers false; every
    // other message (and event) answers true. A close request of the owner while the movie
    // runs becomes a user stop.
    bool HandleGraphEvent(HWND window, std::uint32_t message);
    void Close();
    // Decodes and draws the picture due now (nothing unless running); posts the completion
    // once the last picture has had its time.
    void Render();

    bool IsOpen() const { return m_pkGraph != nullptr; }
    bool IsRunning() const { return m_bRunning; }
    // Seconds into the movie.
    double GetPosition() const;
    platform::MovieView* GetVideoWindow() const { return m_pkVideoWindow.get(); }

private:
    // Queues an event and posts the notification.
    void PostEvent(std::int32_t iEvent);

    std::unique_ptr<platform::MovieDecoder> m_pkGraph;
    // Media control: running or not, and the clock reading that stands for the movie's
    // start (position 0) while running.
    bool m_bRunning = false;
    double m_dStartClock = 0.0;
    double m_dStoppedAt = 0.0;
    // Media events waiting to be read.
    std::deque<std::int32_t> m_kEvents;
    HWND m_hOwner = nullptr;
    std::unique_ptr<platform::MovieView> m_pkVideoWindow;
    // The picture shown (decoded, its time passed) and whether it changed since drawn;
    // the decoder holds the next one once `m_bAhead`.
    bool m_bAhead = false;
    bool m_bChanged = false;
    bool m_bHaveShown = false;
    bool m_bEnded = false;
    bool m_bCompletePosted = false;
    double m_dEndTime = 0.0;
    std::unique_ptr<std::uint8_t[]> m_pkShown;
};
