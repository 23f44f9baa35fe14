#pragma once
// The icon tests: the window manager with the engine's loaders, the demo data tree as
// the data folder (icon atlases, "Game\ItemPick.nif", "Game\IconMaterial.nif", the
// item, skill, abnormal-state, action and item-action tables), the image reader, and the
// game face in the font slots so count texts have a font.

#include "data/ActionViewTable.h"
#include "data/DataServices.h"
#include "data/DataTableRegistry.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/ActionIcon.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"

// The image reader with PNG added, as the program sets it up (the emblem atlases are PNG).
inline void UseImageConverterWithPng() {
    auto* converter = new NiDevImageConverter;
    converter->AddReader(new NiPNGReader);
    NiImageConverter::SetImageConverter(converter);
}

class IconTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        BuildItemNameIndex();
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        ASSERT_TRUE(LoadSkillTables());
        ASSERT_TRUE(ItemActionTab::Load("ResSystem\\ItemAction.zrn"));
        ASSERT_TRUE(AbnormalStateInfoTab::Load("ResSystem\\AbState.zrn"));
        ASSERT_TRUE(AbnormalStateViewInfoTab::Load("ResSystem\\AbStateView.zrn"));
        ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));
        ASSERT_TRUE(ItemShopViewTable::Load("ResSystem\\ItemShopView.zrn"));
    }
    void TearDown() override {
        SpriteTest::TearDown();
        IconWin::ClearCoolTimeIcons();
        IconWin::ReleaseSharedTemplates();
        ReleaseIconTexturingProperties();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        ResetFontSlots();
        GetDataServices() = DataServices();
        ReleaseDataTables();
    }

    // The texture rectangle of a quad in texels of a texture of the given size.
    static void TexelRect(NiScreenElements* pkQuad, float fTexW, float fTexH, float& x, float& y,
                          float& w, float& h) {
        NiPoint2 a, b, c, d;
        ASSERT_TRUE(pkQuad->GetScreenData()->GetTextureQuad(0, 0, a, b, c, d));
        // Corners run top-left, bottom-left, bottom-right, top-right.
        x = a.x * fTexW;
        y = a.y * fTexH;
        w = (c.x - a.x) * fTexW;
        h = (c.y - a.y) * fTexH;
    }
    static bool Shown(const NiAVObject* pkObject) { return pkObject && !pkObject->GetAppCulled(); }
};
