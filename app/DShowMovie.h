#pragma once
// Movie playback into a window. There is no movie service on this platform: every
// operation reports "not available" and nothing plays. Nothing in the program makes a
// movie object.

#include "platform/D3D9Types.h"

#include <cstdint>

class DShowMovie {
public:
    // Notification message the playback would send to its owner window.
    static constexpr std::uint32_t kGraphNotify = 10025;
    static constexpr const char* kNotAvailable = "movie playback is not available";

    DShowMovie() = default;
    virtual ~DShowMovie();

    // False: without a window at once, otherwise because playback is not available.
    bool Open(const char* fileName, HWND owner);
    void Play() {}
    void Stop() {}
    // True for every message (the movie never runs, so it never completes).
    bool HandleGraphEvent(std::uint32_t message) const;
    void Close();
    bool IsOpen() const { return m_hOwner != nullptr; }

private:
    HWND m_hOwner = nullptr;
};
