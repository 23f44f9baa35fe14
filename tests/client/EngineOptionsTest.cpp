// The engine options of "./cmdline.txt" (or the command line) applied by the entry.

#include "app/NiAppCommandLine.h"
#include "client/ProcessEntry.h"
#include "engine/core/NiSystem.h"
#include "gameapp/MainApp.h"

#include <gtest/gtest.h>

namespace {

// Accepts every display mode, so that the results depend on the options alone and not on the
// machine running the tests.
class AnyDisplay : public DisplayModeQuery {
public:
    bool HasHardwareDevice() const override { return true; }
    bool CanRenderWindowed() const override { return true; }
    bool HasMode(std::uint32_t, std::uint32_t) const override { return true; }
    std::uint32_t FirstMultisampleCount(std::uint32_t, std::uint32_t) const override { return 0; }
    bool GetDesktopSize(std::int32_t& w, std::int32_t& h) const override {
        w = 1920;
        h = 1080;
        return true;
    }
};

// The cases fill this by position, so the order of the fields must match their braces and the list
// built in Apply.
struct Applied {
    bool m_bFull, m_bDialog, m_bRefRast, m_bSWVertex, m_bNVPerf;
};

// Runs one command line through a fresh application and returns the resulting settings by value,
// since the application ends with this call. Null text means no command line at all.
Applied Apply(const char* text) {
    SetAppCommandLine(text ? new NiAppCommandLine(text) : nullptr);
    const char* argv[] = {"client"};
    MainApp app(1, argv, std::make_unique<AnyDisplay>());
    // Starts switched on, so that a case can show "-full" switching it off.
    app.SetShowDeviceDialog(true);
    ApplyEngineOptions(app);
    Applied applied{app.GetFullscreen(), app.GetShowDeviceDialog(), app.GetRefRast(),
                    app.GetSWVertex(), app.GetNVPerfHUD()};
    // The application deletes the holder.
    return applied;
}

TEST(EngineOptionsTest, FullRefrastSwvertexNvperf) {
    struct Case {
        const char* m_pcText;
        Applied m_kApplied;
    };
    // "-refrast" wins over "-swvertex" in either order. In the last case neither "full" without
    // its dash nor "-FULL" in capitals switches to full screen.
    const Case cases[] = {
        {nullptr, {false, true, false, false, false}},
        {"-full", {true, false, false, false, false}},
        {"-refrast -swvertex", {false, true, true, false, false}},
        {"-swvertex -refrast", {false, true, true, false, false}},
        {"-swvertex", {false, true, false, true, false}},
        {"-nvperf full -FULL", {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        const Applied a = Apply(c.m_pcText);
        const char* name = c.m_pcText ? c.m_pcText : "(none)";
        EXPECT_EQ(a.m_bFull, c.m_kApplied.m_bFull) << name;
        EXPECT_EQ(a.m_bDialog, c.m_kApplied.m_bDialog) << name;
        EXPECT_EQ(a.m_bRefRast, c.m_kApplied.m_bRefRast) << name;
        EXPECT_EQ(a.m_bSWVertex, c.m_kApplied.m_bSWVertex) << name;
        EXPECT_EQ(a.m_bNVPerf, c.m_kApplied.m_bNVPerf) << name;
        // The application's end must also clear the global pointer, or the next case would start
        // with a deleted holder.
        EXPECT_EQ(GetAppCommandLine(), nullptr);
    }
}

TEST(EngineOptionsTest, SwvertexIsNotLookedUpWhenRefrastWasFound) {
    // The application takes over this holder and deletes it, so it may be read only inside the
    // block below. Its words count from 1: "-refrast" is 1 and "-swvertex" is 2.
    auto* holder = new NiAppCommandLine("-refrast -swvertex");
    SetAppCommandLine(holder);
    const char* argv[] = {"client"};
    {
        MainApp app(1, argv, std::make_unique<AnyDisplay>());
        ApplyEngineOptions(app);
        EXPECT_TRUE(holder->IsConsumed(1));
        EXPECT_FALSE(holder->IsConsumed(2)) << "its word stays unconsumed";
    }
    EXPECT_EQ(GetAppCommandLine(), nullptr);
}

} // namespace

namespace {

// Global because the message box hook is a plain function pointer and cannot carry a place to
// record to.
std::vector<std::string> g_kBoxes;
int CaptureBox(const char* text, const char* caption, unsigned int) {
    g_kBoxes.push_back(std::string(caption) + "|" + text);
    return 0;
}

TEST(ProcessEntryWithoutApplicationTest, ReportsAndReturnsZero) {
    const char* argv[] = {"client"};
    // This application is already the registered one and stays alive during the call, which keeps
    // RunProcessEntry from creating its own.
    MainApp first(1, argv, std::make_unique<AnyDisplay>());
    ASSERT_EQ(GetMainApp(), &first);
    const NiMessageBoxFunction previous = NiMessageBoxHook;
    // The hook records the message in place of a real box, which would wait for a user. The
    // previous hook is put back right after the call, before the checks.
    NiMessageBoxHook = &CaptureBox;
    g_kBoxes.clear();
    const ProcessEntryResult result = RunProcessEntry(1, argv);
    NiMessageBoxHook = previous;
    EXPECT_EQ(result.m_iExitCode, 0);
    EXPECT_FALSE(result.m_bCreated);
    EXPECT_EQ(g_kBoxes,
              (std::vector<std::string>{"Lodestar Application|Unable to create application"}));
    EXPECT_TRUE(result.m_kReport.empty()) << "no leak report without an application";
    EXPECT_EQ(GetAppCommandLine(), nullptr);
}

} // namespace
