#pragma once
// A guild window test on the demo data: its layouts, fonts, emblem atlases and text tables,
// the network manager's connections kept in buffers, the guild task in a task tree, the
// own character "Me", and a recorder for what the window posts to the game.

#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/ui/SpriteTestSupport.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GuildWindowTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        InitResourcePaths();
        SetGameFace("verdana");
        UseImageConverterWithPng();
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_spTree = std::make_unique<GuildTaskTree>();
        m_pkGuild = GuildTask::New();
        TickTasks(0.0f);
    }
    void TearDown() override {
        m_spTree.reset();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        ClearIconCaches();
        TextData::ReleaseInstance();
        TextData3::ReleaseInstance();
        AccountCharData::Instance().SetCharName(m_kOldName);
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }
    // The world-manager messages sent since the last call.
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    // The texts of a list column, row by row.
    static std::vector<std::string> Cells(SlideListWin* list, std::uint32_t column) {
        std::vector<std::string> cells;
        for (std::int32_t row = 0; list && row < list->GetRowCount(); ++row) {
            const char* text = list->GetCellText(row, column);
            cells.emplace_back(text ? text : "");
        }
        return cells;
    }

    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    GuildPostRecorder m_kPosts;
    std::unique_ptr<GuildTaskTree> m_spTree;
    GuildTask* m_pkGuild = nullptr;
    std::string m_kOldName;
};
