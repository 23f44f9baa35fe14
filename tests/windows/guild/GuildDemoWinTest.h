/*
 * Each test starts from the demo data's tables, paths and texts, with the network manager
 * connected to test sockets that record what is sent, and with a fresh task tree. Teardown closes
 * the windows while the tree and the connections still stand, then releases what setup loaded.
 * World() and Zone() read the recorded bytes step by step, so a test can check what one action
 * sent.
 */
#pragma once
// A guild window test on the demo data: its layouts, pictures and texts, the network
// manager's connections kept in buffers and a task tree for the guild tasks.

#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/DataTableRegistry.h"
#include "data/GuildAcademyStorage.h"
#include "data/TextData.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/SpriteTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class GuildDemoWinTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Tables, textures and layouts are dropped before loading, so that nothing cached by an
        // earlier test is used in place of the demo data.
        ReleaseDataTables();
        DemoDataRoot::Use();
        InitResourcePaths();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        // A fatal assertion in a helper ends just that helper; the wrapper makes setup stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_spTree = std::make_unique<GuildTaskTree>();
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        m_spTree.reset();
        // The academy store lives for the process; its items read the tables released below.
        GuildAcademyStorage::Instance().Clear();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }
    // Each call hands out the messages sent since the previous call, the counter marking how far
    // the buffer has been read.
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }

    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    std::size_t m_uiZoneTaken = 0;
    std::unique_ptr<GuildTaskTree> m_spTree;
};
