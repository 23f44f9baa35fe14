#pragma once
// The start-up list: the process-wide objects the program keeps from start to exit,
// made by one explicit call in a fixed order (the order the game's static objects come
// to life in) and destroyed by another in the reverse order. Nothing here runs before
// main.
//
// Two kinds of entry: objects the list owns (made with new, deleted by Destroy, each
// published by its class while it lives), and objects that live inside their own module
// (reached through Instance()); the list brings those to life in their place of the
// order, and the process exit, which destroys such objects in the reverse order of their
// construction, takes them down after everything the list owns.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

class StaticObjects {
public:
    // Owned: made and deleted here. Module: brought to life here, kept by its module.
    // Pending: the object's module is not built yet; the entry keeps its place.
    enum class Kind { Owned, Module, Pending };
    // What undoes a construction (empty: nothing to undo here).
    using Undo = std::function<void()>;
    struct Entry {
        const char* m_pcName;
        Kind m_eKind;
        Undo (*m_pfnMake)();
        // Pending: the class the entry waits for.
        const char* m_pcWaitsFor = nullptr;
    };

    StaticObjects() = default;
    ~StaticObjects();
    StaticObjects(const StaticObjects&) = delete;
    StaticObjects& operator=(const StaticObjects&) = delete;

    // Every entry in construction order.
    static std::span<const Entry> GetEntries();

    // Makes every object in order (nothing when already made). Each construction is
    // logged by name (GetLog); pending entries are passed over.
    void Construct();
    // Destroys the owned objects in reverse order (logged as "~name").
    void Destroy();
    bool IsConstructed() const { return !m_kExitRoutines.empty(); }
    const std::vector<std::string>& GetLog() const { return m_kLog; }

private:
    struct ExitRoutine {
        const char* m_pcName;
        std::function<void()> m_kRun;
    };
    std::vector<ExitRoutine> m_kExitRoutines;
    std::vector<std::string> m_kLog;
};

// Enters the engine libraries the program links with the library start-up registry, in
// the order the program's static registrations enter them; later calls do nothing.
void RegisterEngineLibraries();
