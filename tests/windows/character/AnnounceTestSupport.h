#pragma once
// A test of the announcement windows on the demo data: its fonts and colour table, the game
// clock at 100 s, and no timed announcement's mark held before or after it.

#include "app/GameFrameClock.h"
#include "data/DataTableRegistry.h"
#include "data/SmallIdTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "windows/character/AnnounceWin.h"

#include <gtest/gtest.h>

class AnnounceDemoTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        ASSERT_TRUE(ColorInfoTable::Load("ResSystem\\ColorInfo.zrn"));
        m_fSavedAppTime = g_fAppTime;
        g_fAppTime = 100.0f;
        AnnounceWin::ClearTimedAnnouncement();
    }
    void TearDown() override {
        AnnounceWin::ClearTimedAnnouncement();
        g_fAppTime = m_fSavedAppTime;
        SpriteTest::TearDown();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        ResetFontSlots();
        ReleaseDataTables();
    }

    float m_fSavedAppTime = 0.0f;
};
