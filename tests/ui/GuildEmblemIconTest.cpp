// The guild emblem icon on the demo data's emblem atlases: which two bytes show a cell
// (and which cell), which show nothing, the emblem atlases' cache, the selected icon's
// highlight and the command it sends its parent.

#include "ui/GuildEmblemIcon.h"

#include "engine/core/NiMaterialProperty.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parent that keeps its last command.
class CommandTarget : public RkWin {
public:
    // Stores the values without acting on them. Both start at 0, so the 16 and 42 expected later
    // cannot be left over from the start.
    void OnCommand(std::int32_t iId, std::intptr_t data) override {
        m_iId = iId;
        m_data = data;
    }
    std::int32_t m_iId = 0;
    std::intptr_t m_data = 0;
};

class GuildEmblemIconTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseImageConverterWithPng();
    }
    // The icon caches are emptied while the base fixture is still set up, the reverse of the order
    // in SetUp.
    void TearDown() override {
        ClearIconCaches();
        IconTest::TearDown();
    }
};

TEST_F(GuildEmblemIconTest, TwoBytesShowTheirCellOrNothing) {
    struct Case {
        std::uint8_t m_ucAtlas;
        std::uint8_t m_ucCell;
        bool m_bShown;
        float m_fX, m_fY; // the cell's texels
    };
    // An atlas has 8 cells in a row, each 32 texels wide, so the column is the cell modulo 8 and
    // the row is the cell divided by 8: cell 9 is column 1, row 1, at (32, 32), and cell 63 is
    // column 7, row 7, at (224, 224).
    const Case cases[] = {
        {0, 0, true, 0, 0},       {3, 9, true, 32, 32}, // colour 1, symbol 1
        {19, 63, true, 224, 224},                       // the last atlas's last cell
        {255, 0, false, 0, 0},                          // no emblem
        {0, 255, false, 0, 0},    {20, 0, false, 0, 0}, // past the demo's twenty atlases
        {0, 64, false, 0, 0}, // past the atlas's 64 cells: not the clamped edge
        {0, 200, false, 0, 0},
    };
    // One icon serves all the cases in turn, so a pair that shows nothing must also hide and
    // disable what an earlier pair had shown.
    GuildEmblemIcon* icon = GuildEmblemIcon::New(4, 4, 7, nullptr, nullptr, 32, 32);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetIndex(), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_ucAtlas) + "/" + std::to_string(c.m_ucCell));
        EXPECT_EQ(icon->SetEmblem(c.m_ucAtlas, c.m_ucCell, true), c.m_bShown);
        EXPECT_EQ(icon->IsShown(), c.m_bShown);
        EXPECT_EQ(icon->IsEnabled(), c.m_bShown);
        if (c.m_bShown) {
            EXPECT_EQ(icon->GetPictureTexturing()->GetBaseTexture(),
                      GetEmblemTexture(GuildEmblemIcon::AtlasName(c.m_ucAtlas).c_str()));
            float x, y, w, h;
            TexelRect(icon->GetPicture(), 256.0f, 256.0f, x, y, w, h);
            EXPECT_FLOAT_EQ(x, c.m_fX);
            EXPECT_FLOAT_EQ(y, c.m_fY);
            EXPECT_FLOAT_EQ(w, 32.0f);
        }
    }
    // Shown but not taking clicks (the preview).
    EXPECT_TRUE(icon->SetEmblem(1, 2, false));
    // The return value tells whether the two bytes name a cell, while IsShown and IsEnabled also
    // follow the third argument. A true result therefore does not mean that the icon takes clicks.
    EXPECT_FALSE(icon->IsShown());
    EXPECT_FALSE(icon->IsEnabled());
}

TEST_F(GuildEmblemIconTest, AtlasesAreCachedByNameAndAMissingOneIsTriedAgain) {
    EXPECT_EQ(GuildEmblemIcon::AtlasName(7), "GuildEmblem007");
    NiSourceTexture* atlas = GetEmblemTexture("GuildEmblem004");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetWidth(), 256u);
    // The temporary string holds the same text at another address, so a cache that compared
    // pointers would miss here.
    EXPECT_EQ(GetEmblemTexture(std::string("GuildEmblem004").c_str()), atlas)
        << "by the text, not the pointer";
    EXPECT_EQ(GetEmblemTexture(nullptr), nullptr);

    DemoDataRoot& data = DemoDataRoot::Use();
    const std::string path = "ResMenu/Icon/Png/GuildEmblem005.png";
    // The file is taken away before the atlas is first asked for in this test, so the lookup has
    // to fail. Once restored, the same name must load.
    data.Remove(path);
    EXPECT_EQ(GetEmblemTexture("GuildEmblem005"), nullptr);
    data.Restore(path);
    EXPECT_NE(GetEmblemTexture("GuildEmblem005"), nullptr) << "a failure is not remembered";

    ClearIconCaches();
    // The raw atlas pointer from before may no longer be valid once the caches are cleared, so the
    // new texture is checked for null and not compared with it.
    NiSourceTexturePtr again = GetEmblemTexture("GuildEmblem004");
    EXPECT_NE(again, nullptr);
}

TEST_F(GuildEmblemIconTest, SelectedIconKeepsItsPressedHighlightAndSendsItsIndex) {
    auto* parent = new CommandTarget;
    ASSERT_TRUE(m_kMgr.Register(parent));
    parent->Create(0, 0, 100, 100, nullptr, "parent", 0);
    GuildEmblemIcon* icon = GuildEmblemIcon::New(4, 4, 42, parent, nullptr, 32, 32);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetClickHighlight(), nullptr) << "from Game\\GuildEmblemPick.nif";
    icon->SetCommandId(16);
    icon->SetSelected(true);
    // The highlight is checked after an Update to show that the frame's own work does not hide it
    // again on an icon the mouse is not over.
    icon->Update(0.0f);
    EXPECT_TRUE(Shown(icon->GetClickHighlight()));
    EXPECT_FALSE(Shown(icon->GetOverHighlight()));
    icon->SetSelected(false);
    EXPECT_FALSE(Shown(icon->GetClickHighlight()));

    icon->SetAlpha(0.25f);
    auto* material = NiDynamicCast<NiMaterialProperty>(icon->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetAlpha(), 0.25f);

    icon->FireCommand();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(parent->m_iId, 16);
    // The command carries the index given to New as its data, so a parent with many icons can
    // share one command id and still tell them apart.
    EXPECT_EQ(parent->m_data, 42);
}

} // namespace
