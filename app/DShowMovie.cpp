/*
 * Plays a movie by polling: Open prepares the decoder, the view and a picture buffer, Play starts
 * a clock, and each Render decodes up to the current position and draws the latest due picture.
 * Position is not counted in frames but derived from the monotonic clock, so slow rendering skips
 * pictures instead of slowing the movie. The end of the movie and a close request both travel as
 * events through the owner's message queue, and the actual Stop happens when HandleGraphEvent
 * reads them. The owner must therefore keep calling Render and forwarding its window messages.
 */
#include "app/DShowMovie.h"

#include "platform/AppWindow.h"
#include "platform/Clock.h"
#include "platform/Cp949.h"
#include "platform/Log.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieView.h"
#include "platform/PathResolver.h"
#include "platform/WindowMessages.h"

#include <cstring>
#include <string>

namespace {

// Characters of a UTF-8 text (its code points).
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so the three bytes EA B0
        // 80 count as one character.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace

DShowMovie::DShowMovie() = default;

DShowMovie::~DShowMovie() {
    Close();
}

bool DShowMovie::Open(const char* fileName, HWND owner) {
    if (!owner) {
        return false;
    }
    // From here on a failure leaves no movie open, whereas the missing owner above leaves an
    // earlier movie untouched.
    Close();
    if (!fileName) {
        return false;
    }
    std::string kName;
    if (!platform::Cp949ToUtf8(fileName, kName) || CharacterCount(kName) > kMaxNameCharacters) {
        platform::Log(platform::LogLevel::Error, "movie: the name \"%s\" cannot be used",
                      platform::Cp949ToUtf8Lossy(fileName).c_str());
        return false;
    }
    const platform::ResolvedPath kPath = platform::PathResolver::Instance().Resolve(kName);
    if (!kPath) {
        platform::Log(platform::LogLevel::Error, "movie: \"%s\": %s", kName.c_str(),
                      platform::PathErrorText(kPath.error));
        return false;
    }
    std::string kError;
    std::unique_ptr<platform::MovieDecoder> pkGraph =
        platform::MovieDecoder::Open(kPath.path, kError);
    if (!pkGraph) {
        platform::Log(platform::LogLevel::Error, "movie: %s", kError.c_str());
        return false;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (!platform::GetClientSize(owner, iWidth, iHeight) || !pkGraph->SetOutputSize(iWidth, iHeight)) {
        platform::Log(platform::LogLevel::Error, "movie: the window has no room to show it");
        return false;
    }
    std::unique_ptr<platform::MovieView> pkView = platform::MovieView::Create(owner, kError);
    if (!pkView) {
        platform::Log(platform::LogLevel::Error, "movie: %s", kError.c_str());
        return false;
    }
    pkView->SetRect(0, 0, iWidth, iHeight);
    // Four bytes per pixel, zeroed; 640 x 480 takes 1,228,800 bytes. Render copies stride times
    // height into it, so the decoder's stride must not exceed four times the width.
    m_pkShown.reset(new std::uint8_t[static_cast<std::size_t>(iWidth) * iHeight * 4]());
    // The members are taken over only now, after every step that can fail, so a half-opened movie
    // is never visible.
    m_pkGraph = std::move(pkGraph);
    m_pkVideoWindow = std::move(pkView);
    m_hOwner = owner;
    m_kEvents.clear();
    m_bRunning = false;
    m_dStoppedAt = 0.0;
    m_bAhead = m_bChanged = m_bHaveShown = m_bEnded = m_bCompletePosted = false;
    m_dEndTime = 0.0;
    return true;
}

void DShowMovie::Play() {
    if (!m_pkGraph) {
        return;
    }
    m_pkVideoWindow->Show(true);
    if (!m_bRunning) {
        m_bRunning = true;
        // Backdates the start by the time already played: stopped at 12.5 and resumed at clock
        // 100, the start becomes 87.5, and at clock 103 the position reads 15.5.
        m_dStartClock = platform::MonotonicSeconds() - m_dStoppedAt;
    }
}

double DShowMovie::GetPosition() const {
    return m_bRunning ? platform::MonotonicSeconds() - m_dStartClock : m_dStoppedAt;
}

void DShowMovie::Stop() {
    if (!m_pkGraph) {
        return;
    }
    if (m_bRunning) {
        // Must be read before m_bRunning is cleared, because GetPosition then returns the old
        // m_dStoppedAt.
        m_dStoppedAt = GetPosition();
        m_bRunning = false;
    }
    m_pkVideoWindow->Show(false);
}

void DShowMovie::PostEvent(std::int32_t iEvent) {
    m_kEvents.push_back(iEvent);
    platform::PostWindowMessage(m_hOwner, kGraphNotify, 0, 0);
}

bool DShowMovie::HandleGraphEvent(HWND window, std::uint32_t message) {
    if (!m_pkGraph || window != m_hOwner) {
        return true;
    }
    if (message == platform::WM_CLOSE) {
        // Closing the window the movie plays in is the player's stop.
        if (m_bRunning) {
            PostEvent(kEventUserAbort);
        }
        return true;
    }
    if (message != kGraphNotify) {
        return true;
    }
    bool bGoOn = true;
    // One notification drains all waiting events, so a second one posted for the same batch finds
    // the list empty and answers true.
    while (!m_kEvents.empty()) {
        const std::int32_t iEvent = m_kEvents.front();
        m_kEvents.pop_front();
        if (iEvent == kEventComplete || iEvent == kEventUserAbort) {
            Stop();
            bGoOn = false;
        }
    }
    return bGoOn;
}

void DShowMovie::Close() {
    if (m_pkVideoWindow) {
        m_pkVideoWindow->Show(false);
    }
    m_bRunning = false;
    m_kEvents.clear();
    m_pkVideoWindow.reset();
    m_pkGraph.reset();
    m_pkShown.reset();
    m_hOwner = nullptr;
}

void DShowMovie::Render() {
    if (!m_pkGraph || !m_bRunning) {
        return;
    }
    const double dNow = GetPosition();
    platform::MovieDecoder& kGraph = *m_pkGraph;
    // Only decoded pictures count towards the limit; one left over from the previous call is free.
    // When the limit is hit, the next Render carries on from there.
    for (int i = 0; i < kMaxPicturesPerRender && !m_bEnded;) {
        if (!m_bAhead) {
            if (kGraph.Next() == platform::MovieDecoder::Step::End) {
                m_bEnded = true;
                break;
            }
            m_bAhead = true;
            ++i;
        }
        // Not due yet: m_bAhead stays set, so the next call tests this same picture again without
        // decoding another.
        if (kGraph.GetTime() > dNow) {
            break;
        }
        // Due: it becomes the picture shown (a later one due as well replaces it).
        std::memcpy(m_pkShown.get(), kGraph.GetPixels(),
                    static_cast<std::size_t>(kGraph.GetStride()) * kGraph.GetOutputHeight());
        // Kept for the completion test: a last picture at 9.96 lasting 0.04 ends the movie at
        // 10.0, not when decoding runs out.
        m_dEndTime = kGraph.GetTime() + kGraph.GetDuration();
        m_bAhead = false;
        m_bChanged = true;
        m_bHaveShown = true;
    }
    if (m_bHaveShown) {
        m_pkVideoWindow->Draw(m_pkShown.get(), kGraph.GetOutputWidth(), kGraph.GetOutputHeight(),
                              kGraph.GetStride(), m_bChanged);
        m_bChanged = false;
    }
    // The flag keeps later frames from posting completion again before the owner has handled the
    // first. A movie that yields no picture has end time 0 and completes at once.
    if (m_bEnded && !m_bCompletePosted && dNow >= m_dEndTime) {
        m_bCompletePosted = true;
        PostEvent(kEventComplete);
    }
}
