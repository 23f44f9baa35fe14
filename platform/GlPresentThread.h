#pragma once
// A context's presents (the last copy into the window and the swap) carried out on a
// thread of their own. The software driver draws a frame's pixels only when its picture
// is copied out, and the copy waits for them: that wait is this thread's, while the
// program goes on with its next frame.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Window;

namespace platform::gl_d3d9 {

class GlPresentThread {
public:
    GlPresentThread();
    ~GlPresentThread(); // waits for the present in flight
    GlPresentThread(const GlPresentThread&) = delete;
    GlPresentThread& operator=(const GlPresentThread&) = delete;

    // Carries out `show` with `context` current on `window`, then releases the context.
    // The context must not be current on any other thread (the caller releases it first,
    // without a flush) until Wait returns.
    void Start(SDL_Window* window, void* context, std::function<void()> show);
    // Until the present started last has run and the context is free again.
    void Wait();
    // Whether the calling thread is a present thread.
    static bool OnPresentThread();

private:
    void Run();

    std::mutex m_kMutex;
    std::condition_variable m_kChanged;
    std::function<void()> m_kShow;
    SDL_Window* m_pkWindow = nullptr;
    void* m_pvContext = nullptr;
    bool m_bBusy = false;
    bool m_bStopping = false;
    std::thread m_kThread;
};

// Waits for every present in flight in the process (before a window it may draw into
// changes or goes).
void FinishPresents();
// How long each present carried out on a present thread took since the last call, in ms
// (kept from the first call on).
std::vector<double> TakePresentMilliseconds();

} // namespace platform::gl_d3d9
