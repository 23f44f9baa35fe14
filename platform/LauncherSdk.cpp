// The absent launcher SDK and the scripted one.

#include "platform/LauncherSdk.h"

#include <algorithm>

namespace platform {

namespace {

// No launcher SDK is packaged for this system: nothing runs, nothing registers.
class AbsentLauncherSdk : public LauncherSdk {
public:
    bool IsRunning() override { return false; }
    bool Init() override { return false; }
    std::optional<std::int64_t> GetUserId() override { return std::nullopt; }
    void RegisterCallback(LauncherCallback& callback) override { callback.SetRegistered(false); }
    void UnregisterCallback(LauncherCallback& callback) override { callback.SetRegistered(false); }
    void RunCallbacks() override {}
};

AbsentLauncherSdk g_kAbsentLauncherSdk;
LauncherSdk* g_pkLauncherSdk = nullptr;

} // namespace

// The choice is made at each call, so a reference obtained before SetLauncherSdk keeps pointing at
// the SDK that was installed then.
LauncherSdk& GetLauncherSdk() {
    return g_pkLauncherSdk ? *g_pkLauncherSdk : g_kAbsentLauncherSdk;
}

void SetLauncherSdk(LauncherSdk* sdk) {
    g_pkLauncherSdk = sdk;
}

bool ScriptedLauncherSdk::IsRunning() {
    m_kCalls.emplace_back("running");
    return m_bRunning;
}

bool ScriptedLauncherSdk::Init() {
    m_kCalls.emplace_back("init");
    return m_bInitResult;
}

std::optional<std::int64_t> ScriptedLauncherSdk::GetUserId() {
    m_kCalls.emplace_back("user");
    return m_kUserId;
}

// The call is recorded before the decision, so a refused registration shows in m_kCalls as well. A
// refused callback is marked unregistered and stays out of m_kRegistered, which is how
// RunCallbacks passes it over.
void ScriptedLauncherSdk::RegisterCallback(LauncherCallback& callback) {
    m_kCalls.push_back("register " + std::to_string(callback.GetId()));
    const bool refused = std::find(m_kRefusedIds.begin(), m_kRefusedIds.end(),
                                   callback.GetId()) != m_kRefusedIds.end();
    callback.SetRegistered(!refused);
    if (!refused) {
        m_kRegistered.push_back(&callback);
    }
}

void ScriptedLauncherSdk::UnregisterCallback(LauncherCallback& callback) {
    m_kCalls.push_back("unregister " + std::to_string(callback.GetId()));
    callback.SetRegistered(false);
    // Removes every entry of this callback, and does nothing when it was refused or is not
    // registered.
    std::erase(m_kRegistered, &callback);
}

void ScriptedLauncherSdk::RunCallbacks() {
    m_kCalls.emplace_back("run");
    while (!m_kDue.empty()) {
        // The entry is copied because pop_front destroys the original while Run still needs its
        // data. Popping first also lets Run append to m_kDue: the loop delivers such an entry in
        // the same call.
        const auto [id, data] = m_kDue.front();
        m_kDue.pop_front();
        for (LauncherCallback* callback : m_kRegistered) {
            // Several registrations may share an id: a due entry {5, "ab"} with ids 5, 7, 5
            // registered runs the first and the third, each with size 2. An entry that matches
            // none is dropped.
            if (callback->GetId() == id) {
                callback->Run(data.data(), data.size());
            }
        }
    }
}

} // namespace platform
