// The icon atlases of the demo data (small DDS files in "ResMenu\Icon\"), the abnormal
// states with their views, the item-mall goods views, the gameplay tips with their
// interval, and the help window's layout.

#include "data/AbStateRows.h"
#include "tools/dds/DdsWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/IconPictures.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/layout/LayoutWriter.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace icon_colour;

// An atlas's `count` cells, the listed ones with their pictures.
std::vector<std::optional<IconSpec>> IconCells(std::size_t count,
                                               std::initializer_list<std::pair<std::size_t, IconSpec>> pictures) {
    std::vector<std::optional<IconSpec>> cells(count);
    for (const auto& [cell, spec] : pictures) {
        cells.at(cell) = spec;
    }
    return cells;
}

// The skills' pictures by cell of "SkillIcon01" (64 cells of 32 x 32 texels), as the
// skill views of DemoSkills.cpp name them: an active skill's cell is its id (its own one
// for ids past the atlas), the passive skills have cells 0, 4 and 5.
std::vector<std::optional<IconSpec>> DemoSkillIcons() {
    return IconCells(64, {
        {0, {IconPicture::CrossedSwords, kLeather}}, {1, {IconPicture::Slash, kWhite}},
        {2, {IconPicture::Slash, kGold}},            {3, {IconPicture::Slash, kRed}},
        {4, {IconPicture::Leaf, kGold}},             {5, {IconPicture::CrossedSwords, kGold}},
        {10, {IconPicture::Burst, kRed}},
        {11, {IconPicture::Shield, kBlue}},          {12, {IconPicture::Charge, kGold}},
        {13, {IconPicture::Target, kRed}},           {20, {IconPicture::Leaf, kGreen}},
        {21, {IconPicture::Axe, kSteel}},            {30, {IconPicture::Heal, kRed}},
        {31, {IconPicture::Drop, kBlue}},            {32, {IconPicture::Swirl, kPurple}},
        {40, {IconPicture::Potion, kGreen}},         {41, {IconPicture::Book, kGreen}},
        {42, {IconPicture::Pickaxe, kGold}},         {43, {IconPicture::Sword, kGold}},
        {44, {IconPicture::Armour, kLeather}},       {45, {IconPicture::Chair, kWood}},
    });
}

// The actions' pictures by cell of "ActionIcon01" (24 cells of 32 x 32 texels): the
// emotes (cells 0-4, and 18-20 for the emote menu's), the basic actions (8-17), the
// premium action of the charged-action item (21).
std::vector<std::optional<IconSpec>> DemoActionIcons() {
    return IconCells(24, {
        {0, {IconPicture::Hand, kSkin}},        {1, {IconPicture::Smile, kGold}},
        {2, {IconPicture::Tear, kGold}},        {3, {IconPicture::Chair, kGreen}},
        {4, {IconPicture::Note, kPurple}},      {8, {IconPicture::Sword, kSteel}},
        {9, {IconPicture::Footsteps, kLeather}}, {10, {IconPicture::Coins, kGold}},
        {11, {IconPicture::Chair, kBlue}},      {12, {IconPicture::Trade, kGreen}},
        {13, {IconPicture::Party, kBlue}},      {14, {IconPicture::Speech, kPurple}},
        {15, {IconPicture::Envelope, kRed}},    {16, {IconPicture::Gem, kRed}},
        {17, {IconPicture::Gem, kBlue}},        {18, {IconPicture::Person, kGold}},
        {19, {IconPicture::Hand, kGold}},       {20, {IconPicture::Star, kGold}},
        {21, {IconPicture::Note, kGold}},
    });
}

// The abnormal states' pictures by cell of "AbState01" (64 cells of 16 x 16 texels).
std::vector<std::optional<IconSpec>> DemoAbStateIcons() {
    std::vector<std::optional<IconSpec>> cells(64);
    cells[5] = IconSpec{IconPicture::Skull, kGreen};  // poison
    cells[6] = IconSpec{IconPicture::Halo, kGold};    // blessing
    cells[7] = IconSpec{IconPicture::Daze, kGold};    // stun
    return cells;
}

// The marks laid over item icons: "VarItem000" a diamond in the upper left corner in a
// colour of each cell, and the quest mark in cell 57 (the default of quest items);
// "SubIcon01" a mark in the lower right corner.
std::vector<std::optional<IconSpec>> DemoOverlayMarks() {
    std::vector<std::optional<IconSpec>> cells(64);
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
        cells[i] = IconSpec{IconPicture::CornerDiamond, IconFillerTint(i)};
    }
    cells[57] = IconSpec{IconPicture::CornerQuest, kGold};
    return cells;
}

std::vector<std::optional<IconSpec>> DemoSubIconMarks() {
    return {IconSpec{IconPicture::CornerLock, kGold}, IconSpec{IconPicture::CornerLink, kSteel},
            IconSpec{IconPicture::CornerArrow, kGreen}, IconSpec{IconPicture::CornerSparkle, kGold}};
}

struct DemoIconAtlas {
    const char* m_pcName;
    std::uint32_t m_uiWidth, m_uiHeight, m_uiCell;
    std::vector<std::optional<IconSpec>> (*m_pfnCells)();
    bool m_bOverlay; // marks on a transparent ground
};

// Skills and actions use 32 x 32 cells, abnormal states 16 x 16; the items' atlas is
// written with the items (DemoItems.cpp).
const DemoIconAtlas kDemoIconAtlases[] = {
    {"SkillIcon01", 256, 256, 32, &DemoSkillIcons, false},
    {"ActionIcon01", 256, 96, 32, &DemoActionIcons, false},
    {"AbState01", 256, 64, 16, &DemoAbStateIcons, false},
    {"VarItem000", 256, 256, 32, &DemoOverlayMarks, true},
    {"SubIcon01", 128, 32, 32, &DemoSubIconMarks, true},
};

void BuildDemoAbStates(DemoTables& tables) {
    struct AbState {
        std::uint16_t m_usId;
        const char* m_pcName;
        std::uint16_t m_usKey;
        const char* m_pcIcon;
        std::uint32_t m_uiCell;
        std::uint32_t m_uiMenuKind; // 0 and 4 refuse the menu request
        std::uint8_t m_ucCounted;
        const char* m_pcCategory;
        const char* m_pcSubState; // "-": none
    };
    const AbState states[] = {
        {1, "Poison", 0x1234, "AbState01", 5, 1, 0, "DEBUFF", "Poison"},
        {2, "Blessing", 0x0222, "AbState01", 6, 0, 1, "BUFF", "-"},
        {3, "Hidden", 0x0333, "-", 0, 1, 0, "BUFF", "-"},
        {4, "Stun", 0x0444, "AbState01", 7, 4, 0, "DEBUFF", "Stun"},
    };
    // The stun holds the char (type 67: no moving, no skills) for 3 s; the poison slows
    // casts by 500 ms (pair key 29).
    ZrnRowBuilder stun = tables.NewRow("SubAbState.zrn");
    stun.U16(0, 1).Text(SubAbStateRow::kName, 32, "Stun").I32(SubAbStateRow::kLevel, 1)
        .U32(SubAbStateRow::kType, 67).U32(SubAbStateRow::kDuration, 3000);
    tables.Add("SubAbState.zrn", stun);
    ZrnRowBuilder poison = tables.NewRow("SubAbState.zrn");
    poison.U16(0, 2).Text(SubAbStateRow::kName, 32, "Poison").I32(SubAbStateRow::kLevel, 1)
        .U32(SubAbStateRow::kDuration, 20000).U32(SubAbStateRow::kPairs, 29)
        .I32(SubAbStateRow::kPairs + 4, 500);
    tables.Add("SubAbState.zrn", poison);
    for (const AbState& state : states) {
        ZrnRowBuilder row = tables.NewRow("AbState.zrn");
        row.U16(0, state.m_usId).Text(2, 32, state.m_pcName).U16(34, state.m_usKey);
        row.Text(AbStateRow::kSubName, 32, state.m_pcSubState);
        row.U8(288, state.m_ucCounted);
        tables.Add("AbState.zrn", row);
        ZrnRowBuilder view = tables.NewRow("AbStateView.zrn");
        view.U16(0, state.m_usId)
            .Text(2, 32, state.m_pcName)
            .U32(34, state.m_uiCell)
            .Text(38, 32, state.m_pcIcon)
            .U32(522, state.m_uiMenuKind)
            // The buff windows' display name and whether they show the state.
            .Text(70, 32, state.m_pcName)
            .U8(526, state.m_pcIcon[0] == '-' ? 0 : 1)
            .Text(AbStateViewRow::kStartEffect, 32, "-")
            .Text(AbStateViewRow::kKeepEffect, 32, "-")
            .Text(AbStateViewRow::kEndEffect, 32, "-")
            .Text(AbStateViewRow::kAction, 32, "-")
            .Text(AbStateViewRow::kCategory, AbStateViewRow::kCategorySize, state.m_pcCategory);
        tables.Add("AbStateView.zrn", view);
    }
}

// Two view rows on either side of 20000, the first id whose icon has no colour quads or
// empower gauges.
void BuildDemoSkillViewEdges(DemoTables& tables) {
    for (std::uint16_t id : {std::uint16_t{19999}, std::uint16_t{20000}}) {
        ZrnRowBuilder view = tables.NewRow("ActiveSkillView.zrn");
        view.U16(0, id)
            .Text(2, 32, id == 19999 ? "DemoViewEdgeLow" : "DemoViewEdgeHigh")
            .U32(39, 9)
            .Text(43, 32, "SkillIcon01")
            .U32(75, 200)
            .U32(79, 40)
            .U32(83, 40);
        tables.Add("ActiveSkillView.zrn", view);
    }
}

void BuildDemoShopGoods(DemoTables& tables) {
    // Goods of the item mall: {key, icon cell, frame colour, name, description ("-" none)};
    // the name and description follow the picture fields at 116 and 148.
    const struct {
        std::uint16_t m_usKey;
        std::uint32_t m_uiIcon;
        std::uint8_t m_aucFrame[3];
        const char* m_pcName;
        const char* m_pcDesc;
    } goods[] = {
        {1, 7, {0, 160, 255}, "행운의 상자", "열면 무작위 아이템 하나가 나옵니다. 상자는 가방에서 바로 열 수 있습니다."},
        {2, 9, {255, 160, 0}, "가방 확장권", "-"},
    };
    for (const auto& good : goods) {
        ZrnRowBuilder row = tables.NewRow("ItemShopView.zrn");
        row.U16(0, good.m_usKey)
            .U32(2, good.m_uiIcon)
            .Text(6, 32, "ItemIcon01")
            .U32(38, 1)
            .Text(42, 32, "VarItem000")
            .U32(74, 0xFFFFFFFF)
            .Text(78, 32, "-")
            .U8(110, good.m_aucFrame[0])
            .U8(111, good.m_aucFrame[1])
            .U8(112, good.m_aucFrame[2])
            .Text(116, 32, DemoText(good.m_pcName))
            .Text(148, 256, good.m_pcDesc[0] == '-' ? std::string("-") : DemoText(good.m_pcDesc));
        tables.Add("ItemShopView.zrn", row);
    }
}

// Tip rows: 0 minimum level, 1 maximum level, 2 the text (62 bytes).
void BuildDemoTips(DemoTables& tables) {
    struct Tip {
        std::uint8_t m_ucMin, m_ucMax;
        const char* m_pcText;
    };
    const Tip tips[] = {
        {1, 10, "Right-click an item to use it."},
        {5, 99, "Drag a skill onto the quick slot bar."},
        {1, 99, "Press M to open the map."},
    };
    for (const Tip& tip : tips) {
        ZrnRowBuilder row = tables.NewRow("BasicInfoTip.zrn");
        row.U8(0, tip.m_ucMin).U8(1, tip.m_ucMax).Text(2, 62, DemoText(tip.m_pcText));
        tables.Add("BasicInfoTip.zrn", row);
    }
    ZrnRowBuilder cycle = tables.NewRow("BasicInfoTipCycle.zrn");
    cycle.U32(0, 15000);
    tables.Add("BasicInfoTipCycle.zrn", cycle);
}

constexpr const char* kDemoHelpWinLayout = R"(root HelpWin
texture panel color 30 34 52 235 size 16 16
paint panel 0 0 16 2 170 170 200 255
paint panel 0 14 16 2 170 170 200 255
paint panel 0 0 2 16 170 170 200 255
paint panel 14 0 2 16 170 170 200 255
texture btn color 84 88 116 255 size 48 8
paint btn 16 0 16 8 52 54 74 255
paint btn 32 0 16 8 120 126 164 255
quad Frame 0 0 420 340 texture panel
quad WinTitle 10 6 400 16
quad Panel01 10 28 400 300 texture panel
quad ClsNor 396 6 16 16 texture btn uv 0 0 16 8
quad ClsClick 396 6 16 16 texture btn uv 16 0 16 8
quad ClsOver 396 6 16 16 texture btn uv 32 0 16 8
)";

// Interface texture 7 ("Game\MainInterface_2.tga"): the skill icons' empower gauges, a
// horizontal bar at (0, 0, 16, 4) and (0, 4, 16, 4), vertical ones at (16, 0, 4, 16) and
// (20, 0, 4, 16), in a warm yellow on a transparent ground.
std::vector<std::uint8_t> DemoEmpowerGauges() {
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            if (x < 16 && y >= 8) {
                continue;
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)) * 4];
            p[0] = 255, p[1] = 200, p[2] = 40, p[3] = 255;
        }
    }
    return rgba;
}

} // namespace

void BuildDemoIcons(DemoTables& tables) {
    for (const DemoIconAtlas& atlas : kDemoIconAtlases) {
        tables.AddFile(std::string("ResMenu/Icon/") + atlas.m_pcName + ".dds",
                       WriteDds32(atlas.m_uiWidth, atlas.m_uiHeight,
                                  PaintIconAtlas(atlas.m_uiWidth, atlas.m_uiHeight, atlas.m_uiCell,
                                                 atlas.m_pfnCells(),
                                                 atlas.m_bOverlay ? nullptr : &kIconSlot)));
    }
    tables.AddFile("ResMenu/Game/MainInterface_2.tga", WriteTga32(32, 32, DemoEmpowerGauges()));
    BuildDemoAbStates(tables);
    BuildDemoSkillViewEdges(tables);
    BuildDemoShopGoods(tables);
    BuildDemoTips(tables);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteLayoutNif(kDemoHelpWinLayout, bytes, error)) {
        // The description is part of the program: a bad one is a bug to fix at once.
        std::fprintf(stderr, "demodata: HelpWin.nif: %s\n", error.c_str());
        std::abort();
    }
    tables.AddFile("ResMenu/Game/HelpWin.nif", std::move(bytes));
}
