#pragma once
// The store launcher's SDK as the program calls it: start-up, the signed-in user's id,
// callbacks registered by id and run once a frame. No such SDK comes with this system,
// so the installed service answers "not present" to everything; tests install a scripted
// one (ScriptedLauncherSdk) to drive the glue above it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One callback registration: the SDK marks it registered when it takes it, and calls Run
// with the callback's data when a callback of its id is due.
class LauncherCallback {
public:
    explicit LauncherCallback(std::int32_t id) : m_iId(id) {}
    virtual ~LauncherCallback() = default;
    LauncherCallback(const LauncherCallback&) = delete;
    LauncherCallback& operator=(const LauncherCallback&) = delete;

    std::int32_t GetId() const { return m_iId; }
    bool IsRegistered() const { return m_bRegistered; }
    void SetRegistered(bool registered) { m_bRegistered = registered; }
    virtual void Run(const void* data, std::size_t size) = 0;

private:
    std::int32_t m_iId;
    bool m_bRegistered = false;
};

class LauncherSdk {
public:
    virtual ~LauncherSdk() = default;
    // Whether the launcher's client runs on this machine.
    virtual bool IsRunning() = 0;
    // Starts the SDK; false when it cannot.
    virtual bool Init() = 0;
    // The signed-in user's id; nothing when no user is signed in.
    virtual std::optional<std::int64_t> GetUserId() = 0;
    // Takes a registration (marking it registered) or refuses it.
    virtual void RegisterCallback(LauncherCallback& callback) = 0;
    virtual void UnregisterCallback(LauncherCallback& callback) = 0;
    // Runs the callbacks that are due.
    virtual void RunCallbacks() = 0;
};

// The installed SDK: the absent one unless a test installed another.
LauncherSdk& GetLauncherSdk();
// Installs an SDK (null: the absent one again). The caller keeps it alive while installed.
void SetLauncherSdk(LauncherSdk* sdk);

// A scripted SDK for tests: it answers as told and records every call, in order, as
// "running", "init", "user", "register <id>", "unregister <id>", "run".
class ScriptedLauncherSdk : public LauncherSdk {
public:
    bool m_bRunning = true;
    bool m_bInitResult = true;
    std::optional<std::int64_t> m_kUserId;
    // Ids whose registration is refused.
    std::vector<std::int32_t> m_kRefusedIds;
    // Callbacks the next RunCallbacks delivers: an id with its data.
    std::deque<std::pair<std::int32_t, std::string>> m_kDue;
    std::vector<std::string> m_kCalls;

    bool IsRunning() override;
    bool Init() override;
    std::optional<std::int64_t> GetUserId() override;
    void RegisterCallback(LauncherCallback& callback) override;
    void UnregisterCallback(LauncherCallback& callback) override;
    void RunCallbacks() override;
    // Registrations held now.
    std::size_t RegisteredCount() const { return m_kRegistered.size(); }

private:
    std::vector<LauncherCallback*> m_kRegistered;
};

} // namespace platform
