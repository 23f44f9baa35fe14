/*
 * Runs one queued present at a time on a worker thread, with the context made current for the
 * closure and released after it. Start fills a single slot under m_kMutex and sets m_bBusy; Run
 * takes the slot, works with the mutex released and clears the flag, which wakes Wait, a second
 * Start or the destructor. Process-wide state beside the objects counts the presents in flight
 * and, once asked, keeps their durations.
 */
#include "platform/GlPresentThread.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <utility>

namespace platform::gl_d3d9 {
namespace {

thread_local bool t_bPresentThread = false;

// Presents in flight in the process, for FinishPresents.
struct InFlight {
    std::mutex m_kMutex;
    std::condition_variable m_kDone;
    int m_iCount = 0;
};

InFlight& Flights() {
    static InFlight* flights = new InFlight; // used by threads to the very end
    return *flights;
}

// How long each present took on its thread (its catch-up, its copy into the window and
// its swap), kept up to a bound once a benchmark asked for them.
struct PresentTimes {
    std::mutex m_kMutex;
    std::vector<double> m_kMilliseconds;
    bool m_bAsked = false;
};

PresentTimes& Times() {
    static PresentTimes* times = new PresentTimes; // used by threads to the very end
    return *times;
}

void Landed() {
    InFlight& flights = Flights();
    {
        std::lock_guard<std::mutex> lock(flights.m_kMutex);
        --flights.m_iCount;
    }
    flights.m_kDone.notify_all();
}

} // namespace

// The thread runs at once and reads the other members, so m_kThread has to stay the last one
// declared in the class.
GlPresentThread::GlPresentThread() : m_kThread([this] { Run(); }) {}

GlPresentThread::~GlPresentThread() {
    {
        std::unique_lock<std::mutex> lock(m_kMutex);
        m_kChanged.wait(lock, [this] { return !m_bBusy; });
        m_bStopping = true;
    }
    m_kChanged.notify_all();
    m_kThread.join();
}

void GlPresentThread::Start(SDL_Window* window, void* context, std::function<void()> show) {
    {
        // Counted before the wait for the slot, so FinishPresents also waits for a present that is
        // still queued behind another.
        std::lock_guard<std::mutex> lock(Flights().m_kMutex);
        ++Flights().m_iCount;
    }
    {
        std::unique_lock<std::mutex> lock(m_kMutex);
        m_kChanged.wait(lock, [this] { return !m_bBusy; });
        m_pkWindow = window;
        m_pvContext = context;
        m_kShow = std::move(show);
        m_bBusy = true;
    }
    m_kChanged.notify_all();
}

void GlPresentThread::Wait() {
    std::unique_lock<std::mutex> lock(m_kMutex);
    m_kChanged.wait(lock, [this] { return !m_bBusy; });
}

bool GlPresentThread::OnPresentThread() {
    return t_bPresentThread;
}

void GlPresentThread::Run() {
    t_bPresentThread = true;
    std::unique_lock<std::mutex> lock(m_kMutex);
    for (;;) {
        m_kChanged.wait(lock, [this] { return m_bBusy || m_bStopping; });
        // Leaves only when idle, so a present handed over before the stop still runs to its end.
        if (m_bStopping && !m_bBusy) {
            return;
        }
        std::function<void()> show = std::move(m_kShow);
        SDL_Window* window = m_pkWindow;
        void* context = m_pvContext;
        lock.unlock();
        const auto began = std::chrono::steady_clock::now();
        SDL_GL_MakeCurrent(window, context);
        show();
        // Destroys the closure and what it captured while the context is still current and before
        // Wait can return.
        show = nullptr;
        SDL_GL_MakeCurrent(window, nullptr);
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        {
            // At most 65536 durations are held between two calls of TakePresentMilliseconds; later
            // ones are dropped until it empties the list.
            constexpr std::size_t kMostKept = 1 << 16;
            std::lock_guard<std::mutex> times(Times().m_kMutex);
            if (Times().m_bAsked && Times().m_kMilliseconds.size() < kMostKept) {
                Times().m_kMilliseconds.push_back(took);
            }
        }
        lock.lock();
        m_bBusy = false;
        m_kChanged.notify_all();
        Landed();
    }
}

std::vector<double> TakePresentMilliseconds() {
    std::lock_guard<std::mutex> lock(Times().m_kMutex);
    Times().m_bAsked = true;
    return std::exchange(Times().m_kMilliseconds, {});
}

void FinishPresents() {
    InFlight& flights = Flights();
    std::unique_lock<std::mutex> lock(flights.m_kMutex);
    flights.m_kDone.wait(lock, [&flights] { return flights.m_iCount == 0; });
}

} // namespace platform::gl_d3d9
