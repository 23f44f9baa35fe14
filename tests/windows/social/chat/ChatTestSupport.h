#pragma once
// The chat tests: the window manager with the engine's loaders, the demo data tree as the
// data folder (the chat layout, the text tables, the colour tables and the emotes), the
// game face in the font slots, the frame clock under the test's control and the log's
// "chat:" lines (the game framework's chat operations that only log) recorded.

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/DataTableRegistry.h"
#include "data/GameInfoTables.h"
#include "data/SmallIdTables.h"
#include "data/TextData.h"
#include "engine/devices/NiDevImageConverter.h"
#include "platform/Log.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ChatTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(ColorInfoTable::Load("ResSystem\\ColorInfo.zrn"));
        ASSERT_TRUE(ChatColorTab::Load("ResSystem\\ChatColor.zrn"));
        ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));
        m_fSavedAppTime = g_fAppTime;
        m_fSavedFrameTime = g_fFrameTime;
        g_fAppTime = 100.0f;
        g_fFrameTime = 0.1f;
        m_kSavedSink = platform::SetLogSink([this](platform::LogLevel, std::string_view kLine) {
            if (kLine.starts_with("chat: ")) {
                m_kCalls.emplace_back(kLine.substr(6));
            }
        });
        AccountCharData::Instance().SetCharName("Me");
    }
    void TearDown() override {
        AccountCharData::Instance().SetCharName("");
        platform::SetLogSink(m_kSavedSink);
        g_fAppTime = m_fSavedAppTime;
        g_fFrameTime = m_fSavedFrameTime;
        SpriteTest::TearDown();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        ResetFontSlots();
        ReleaseDataTables();
    }

    // The recorded calls since the last take.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> kTaken;
        kTaken.swap(m_kCalls);
        return kTaken;
    }

    std::vector<std::string> m_kCalls;
    platform::LogSink m_kSavedSink;
    float m_fSavedAppTime = 0.0f;
    float m_fSavedFrameTime = 0.0f;
};
