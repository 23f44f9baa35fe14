// The process entry.

#include "client/ProcessEntry.h"

#include "app/NiAppCommandLine.h"
#include "client/ServiceHooks.h"
#include "client/StaticObjects.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiSystem.h"
#include "engine/core/NiTListPool.h"
#include "gameapp/MainApp.h"
#include "gameapp/StartupWork.h"
#include "platform/Log.h"
#include "platform/WindowMessages.h"

#include <cstdio>

// Brings the program up and down in mirrored order: static objects, service hooks and NiInit on
// the way in, then NiShutdown, hook removal and static destruction on the way out, with the
// application living in between. RunProcessEntry stores the option holder globally, and
// ApplyEngineOptions reads it back once the application exists. Counts taken at both ends feed the
// leak report.
void ApplyEngineOptions(MainApp& app) {
    NiAppCommandLine* options = GetAppCommandLine();
    if (!options) {
        return;
    }
    if (options->HasOption("full")) {
        app.SetFullscreen(true);
        app.SetShowDeviceDialog(false);
    }
    // When both options are given, "refrast" wins and "swvertex" is ignored.
    if (options->HasOption("refrast")) {
        app.SetRefRast(true);
    } else if (options->HasOption("swvertex")) {
        app.SetSWVertex(true);
    }
    if (options->HasOption("nvperf")) {
        app.SetNVPerfHUD(true);
    }
}

ProcessEntryResult RunProcessEntry(int argc, const char* const* argv,
                                   const ProcessEntryOptions& options) {
    ProcessEntryResult result;
    // The baseline is taken before any start-up step, so objects already alive on entry are not
    // reported as leaks.
    result.m_uiInitialObjects = NiRefObject::GetLiveObjectCount();
    result.m_uiInitialListNodes = NiTListPool::GetUsedCount();
    RegisterEngineLibraries();
    StaticObjects statics;
    statics.Construct();
    InstallServiceHooks();
    NiInit();

    std::string text;
    // The two sources never mix: the arguments are joined only when the file read returns false.
    if (!NiAppCommandLine::ReadOptionFile("cmdline.txt", text)) {
        text = NiAppCommandLine::JoinArguments(argc, argv);
    }
    // Empty text stores a null holder, which ApplyEngineOptions takes as no options.
    SetAppCommandLine(text.empty() ? nullptr : new NiAppCommandLine(text));

    // Ends the work begun ahead: joins its worker and drops what no step took.
    auto endWork = [&options] {
        if (options.m_pkStartupWork) {
            options.m_pkStartupWork->End();
        }
    };
    MainApp* app = CreateMainApp(argc, argv);
    if (!app) {
        endWork();
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Unable to create application", "Lodestar Application", 0);
        }
        NiAppCommandLine* holder = GetAppCommandLine();
        // The global pointer is cleared before the delete, so it never refers to a freed holder.
        SetAppCommandLine(nullptr);
        delete holder;
        NiShutdown();
        RemoveServiceHooks();
        statics.Destroy();
        // No application was made: no leak report, as the Windows program did.
        return result;
    }
    result.m_bCreated = true;
    ApplyEngineOptions(*app);
    app->SetFrameLimit(options.m_uiFrameLimit);
    app->SetInstanceLockFolder(options.m_kLockFolder);
    app->SetStartupWork(options.m_pkStartupWork);
    platform::ClearWindowMessages();
    // A failed window or Initialize only skips the loop; the shut-down below still runs in full.
    if (app->CreateAppWindow()) {
        if (options.m_pfnBeforeInitialize) {
            options.m_pfnBeforeInitialize(*app);
        }
        if (app->Initialize()) {
            result.m_bInitialized = true;
            while (app->ProcessMessages()) {
            }
        }
    }
    // Must be read before the application is deleted.
    result.m_uiFrames = app->GetGameFrameCount();
    // What no step took (a start-up that stopped early) goes before the shut-down.
    endWork();
    app->Terminate();
    delete app;
    platform::ClearWindowMessages();
    NiShutdown();
    RemoveServiceHooks();
    statics.Destroy();

    // Counted after the statics are destroyed, otherwise they would show up as leaks.
    result.m_uiFinalObjects = NiRefObject::GetLiveObjectCount();
    result.m_uiFinalListNodes = NiTListPool::GetUsedCount();
    char line[160];
    std::snprintf(line, sizeof(line), "\nLodestar NiRefObject counts:  initial = %u, final = %u. ",
                  result.m_uiInitialObjects, result.m_uiFinalObjects);
    result.m_kReport = line;
    // The test also guards the unsigned subtraction: 120 initial and 123 final report 3, while 118
    // final would wrap and takes the other branch.
    if (result.m_uiFinalObjects > result.m_uiInitialObjects) {
        std::snprintf(line, sizeof(line), "Application is leaking %u objects\n\n",
                      result.m_uiFinalObjects - result.m_uiInitialObjects);
        result.m_kReport += line;
    } else {
        result.m_kReport += "Application has no object leaks.\n\n";
    }
    platform::LogText(platform::LogLevel::Debug, result.m_kReport);
    return result;
}
