#pragma once
// The process entry of the game: engine start-up, the engine options of "./cmdline.txt"
// (or the command line), the application, its window, the message loop and the
// shut-down with the leak report.

#include <cstdint>
#include <string>

class MainApp;
class StartupWork;

struct ProcessEntryOptions {
    // Frames after which the application closes itself (0: run until closed).
    std::uint32_t m_uiFrameLimit = 0;
    // Folder of the single-instance lock (the runtime folder when empty).
    std::string m_kLockFolder;
    // Called once the window and the application exist, before Initialize.
    void (*m_pfnBeforeInitialize)(MainApp& app) = nullptr;
    // Work the caller began ahead for the start-up steps (StartupWork); the entry hands
    // it to the application and ends it (joins its worker) before the shut-down, on every
    // path. Null: every step does its own work.
    StartupWork* m_pkStartupWork = nullptr;
};

struct ProcessEntryResult {
    int m_iExitCode = 0;
    bool m_bCreated = false;     // the application was made
    bool m_bInitialized = false; // its Initialize returned true
    std::uint32_t m_uiFrames = 0;
    std::uint32_t m_uiInitialObjects = 0;
    std::uint32_t m_uiFinalObjects = 0;
    // Nodes of the engine's list pool taken before the run and after its shut-down: the
    // pool frees its blocks only when none is taken.
    std::uint32_t m_uiInitialListNodes = 0;
    std::uint32_t m_uiFinalListNodes = 0;
    std::string m_kReport; // the leak report text
};

// Runs the whole life of the program; the exit code is 0 on every path.
ProcessEntryResult RunProcessEntry(int argc, const char* const* argv,
                                   const ProcessEntryOptions& options = {});

// Applies the engine options of the holder (GetAppCommandLine) to the application:
// "full", "refrast" else "swvertex", "nvperf".
void ApplyEngineOptions(MainApp& app);
