#pragma once
// The whole program's life on the demo data with the recording null device: a private
// copy of the demo tree (which a test may damage first), a recorder of every step the
// application reports and of the log, and the process entry run with a frame limit.

#include "actors/ActionInfoSet.h"
#include "client/ProcessEntry.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "gameapp/MainApp.h"
#include "gameapp/StartupWork.h"
#include "platform/D3D9Module.h"
#include "platform/D3D9NullDevice.h"
#include "platform/DisplayModeSource.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "tests/support/DemoDataCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct LifeRecord {
    std::vector<std::pair<std::string, int>> m_kSteps;
    std::vector<std::string> m_kLog;
    // The lines logged as errors.
    std::vector<std::string> m_kErrors;
    MainApp* m_pkApp = nullptr;
    // Called after each step is recorded (a test reads the state there).
    std::function<void(const std::string& phase, int step)> m_kOnStep;

    std::vector<int> Steps(const std::string& phase) const {
        std::vector<int> steps;
        for (const auto& [name, step] : m_kSteps) {
            if (name == phase) {
                steps.push_back(step);
            }
        }
        return steps;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : m_kLog) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

inline LifeRecord*& CurrentLifeRecord() {
    static LifeRecord* record = nullptr;
    return record;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables live until the process ends; each run here starts as a fresh process would.
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        DataFileCheckList::Instance().Reset();
        std::string error;
        ASSERT_TRUE(WriteDemoDataCopy(m_kData.Root().string(), error)) << error;
        platform::PathResolver::Instance().ForgetListings();
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        auto mode = [](std::uint32_t width, std::uint32_t height) {
            return D3DDISPLAYMODE{width, height, 60, D3DFMT_X8R8G8B8};
        };
        modes->AddAdapter(mode(1024, 768), {mode(800, 600), mode(1024, 768)});
        platform::D3D9NullSetup setup;
        setup.m_kProfile = *platform::FindD3D9NullProfile("modern");
        setup.m_spModes = modes;
        setup.m_spLog = m_spDeviceLog;
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(setup));
        CurrentLifeRecord() = &m_kRecord;
        m_kPreviousSink = platform::SetLogSink([this](platform::LogLevel level,
                                                      std::string_view text) {
            m_kRecord.m_kLog.emplace_back(text);
            if (level == platform::LogLevel::Error) {
                m_kRecord.m_kErrors.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        platform::SetLogSink(m_kPreviousSink);
        CurrentLifeRecord() = nullptr;
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        platform::SetDirect3DBackEnd({});
    }

    // Runs the program's whole life for `frames` frames.
    ProcessEntryResult Run(std::uint32_t frames) {
        const char* args[] = {"client"};
        ProcessEntryOptions options;
        options.m_uiFrameLimit = frames;
        options.m_kLockFolder = m_kLockFolder;
        options.m_pkStartupWork = m_pkStartupWork;
        options.m_pfnBeforeInitialize = [](MainApp& app) {
            LifeRecord* record = CurrentLifeRecord();
            record->m_pkApp = &app;
            app.SetLifeObserver([record](const char* phase, int step) {
                record->m_kSteps.emplace_back(phase, step);
                if (record->m_kOnStep) {
                    record->m_kOnStep(phase, step);
                }
            });
        };
        platform::PathResolver::Instance().ForgetListings();
        return RunProcessEntry(1, args, options);
    }

    void Remove(const std::string& relative) {
        std::filesystem::remove(m_kData.Root() / relative);
        platform::PathResolver::Instance().ForgetListings();
    }

    // Breaks one start-up input: cut to three bytes when `damage`, else removed.
    void Break(const std::string& relative, bool damage) {
        if (damage) {
            m_kData.WriteBytes(relative, {1, 2, 3});
        } else {
            Remove(relative);
        }
    }

    // Work a test began ahead (null: each step does its own work, as by default).
    StartupWork* m_pkStartupWork = nullptr;
    TestDataRoot m_kData{"startup"};
    LifeRecord m_kRecord;
    TestTempFolder m_kLock{"startup_lock"};
    std::string m_kLockFolder = m_kLock / "";
    platform::LogSink m_kPreviousSink;
    std::shared_ptr<platform::D3D9CallLog> m_spDeviceLog =
        std::make_shared<platform::D3D9CallLog>();
};
