// The layouts of the character information, buff and death-prompt windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

std::string AtlasButton(const std::string& prefix, int x, int y, int w, int h) {
    return DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", x, y, w, h, "iface", kDemoAtlasButtonV);
}

// The character sheet: name, job, guild, experience, honour and kill points at the top;
// the five stats with their plus and minus buttons, the free points and the reload items;
// HP and SP; the six combat values.
std::string DemoChrStatusLayout() {
    std::string d = R"(root ChrStatus
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
quad Frame 0 0 300 496 texture iface uv 0 0 64 64
quad Theme 4 4 292 18 texture theme alpha
quad Panel01 8 28 284 150 texture iface uv 128 32 64 32
quad Panel02 8 184 284 304 texture iface uv 128 32 64 32
quad WinTitle 10 6 280 16
quad IconSlot 16 36 34 34 texture slot
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 276, 6, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 256, 6, 16, 16, "iface", kDemoAtlasButtonV);
    const struct {
        const char* m_pcLabel;
        const char* m_pcValue;
        int m_iLabelX;
        int m_iValueX;
        int m_iY;
    } kTop[] = {{"SubName", "SubNameTxt", 60, 130, 36}, {"sID", "sIDTxt", 60, 130, 54},
                {"Job", "JobTxt", 60, 130, 72},         {"Guild", "GuildTxt", 16, 130, 90},
                {"nExp", "nExpVal", 16, 100, 108},      {"honor", "honorVal", 16, 130, 126},
                {"KillPoint", "KillPointVal", 16, 130, 144}};
    for (const auto& kRow : kTop) {
        d += DemoQuad(kRow.m_pcLabel, kRow.m_iLabelX, kRow.m_iY, kRow.m_iValueX - kRow.m_iLabelX - 4, 16);
        d += DemoQuad(kRow.m_pcValue, kRow.m_iValueX, kRow.m_iY, 284 - kRow.m_iValueX, 16);
    }
    d += AtlasButton("SubNameBtn", 236, 36, 50, 16);
    d += AtlasButton("FreeStat", 196, 160, 88, 18);
    const struct {
        const char* m_pcLabel;
        const char* m_pcValue;
        const char* m_pcPrefix;
    } kStats[] = {{"Strength", "StrNum", "Str"},
                  {"Dexterity", "DexNum", "Dex"},
                  {"Constitution", "ConNum", "Con"},
                  {"Intelligence", "IntNum", "Int"},
                  {"MentalPower", "MenNum", "Men"}};
    int y = 192;
    for (const auto& kStat : kStats) {
        d += DemoQuad(kStat.m_pcLabel, 16, y, 96, 16);
        d += DemoQuad(kStat.m_pcValue, 116, y, 90, 16);
        const std::string kUp = std::string(kStat.m_pcPrefix) + "Up";
        const std::string kDn = std::string(kStat.m_pcPrefix) + "Dn";
        d += DemoButton(kUp + "Nor", kUp + "Click", kUp + "Over", 236, y, 16, 16, "iface", kDemoAtlasPlusV);
        d += DemoButton(kDn + "Nor", kDn + "Click", kDn + "Over", 258, y, 16, 16, "iface", kDemoAtlasMinusV);
        y += 20;
    }
    d += DemoQuad("Point", 16, 296, 96, 16) + DemoQuad("PointNum", 116, 296, 50, 16);
    d += DemoQuad("Point01", 16, 314, 96, 16) + DemoQuad("PointNum01", 116, 314, 50, 16);
    d += DemoButton("Btn04Nor", "Btn04Click", "Btn04Over", 196, 304, 88, 20, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Btn04Disable", 196, 304, 88, 20, "texture iface uv 0 " + std::to_string(kDemoAtlasButtonV) + " 16 8");
    d += DemoQuad("HP", 16, 338, 96, 16) + DemoQuad("HPNum", 116, 338, 120, 16);
    d += DemoQuad("SP", 16, 356, 96, 16) + DemoQuad("SPNum", 116, 356, 120, 16);
    const struct {
        const char* m_pcLabel;
        const char* m_pcValue;
    } kCombat[] = {{"WeaponClass", "WPNum"}, {"ArmorClass", "ACNum"}, {"ToHit", "THNum"},
                   {"ToBlock", "TBNum"},     {"MagicAtt", "MANum"},   {"MagicRes", "MRNum"}};
    y = 380;
    for (const auto& kValue : kCombat) {
        d += DemoQuad(kValue.m_pcLabel, 16, y, 110, 16) + DemoQuad(kValue.m_pcValue, 130, y, 140, 16);
        y += 18;
    }
    return d;
}

// The buff, debuff and charged-buff windows share one file: each has its frame (clear, so
// that a window without states shows nothing) and its slot picture; the resize box covers
// the grid of 20 slots.
std::string DemoBuffDeBuffLayout() {
    // The frames show a clear corner of the interface atlas, the slots its message frame.
    std::string d = R"(root BuffDeBuffWin
texture iface file "MainInterface.tga" size 256 256
quad BuffBox 0 0 420 20 texture iface uv 240 240 8 8
quad DeBuffBox 0 0 420 20 texture iface uv 240 240 8 8
quad ChargedBuff 0 0 420 20 texture iface uv 240 240 8 8
quad CharBuffBox00 0 0 20 20 texture iface uv 0 0 64 64
quad CharDeBuffBox00 0 0 20 20 texture iface uv 0 0 64 64
quad ChargedBuffBox 0 0 20 20 texture iface uv 0 0 64 64
quad ReSizeBox 20 0 400 20
)";
    return d;
}

// The revive prompt: the countdown over four buttons.
std::string DemoRevivalMenuLayout() {
    std::string d = R"(root RevivalMenu
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Frame 0 0 260 200 texture iface uv 0 0 64 64
quad Panel01 7 25 246 46 texture iface uv 128 32 64 32
quad Theme 4 4 252 18 texture theme alpha
quad Panel02 4 76 252 118 texture iface uv 128 0 64 32
quad TextBox 14 20 232 16
)";
    const char* const kButtons[] = {"Btn01", "Btn02", "Btn03", "Btn04"};
    for (int i = 0; i < 4; ++i) {
        d += AtlasButton(kButtons[i], 30, 82 + 27 * i, 200, 22);
    }
    return d;
}

// The character titles: the list of titles on the left with its page buttons, the worn
// title's panel and the picked title's panel on the right, OK at the bottom.
std::string DemoCharTitleLayout() {
    std::string d = ProdHead("CharTitle", "Plane01", 540, 420);
    d += DemoAtlasQuad("Panel01", 8, 28, 230, 352, "128 0 64 32");
    d += ProdList("ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 12, 32, 206, 320,
                  {{"Column01", {16, 196}}});
    d += DemoAtlasButton("PrePage", 40, 358, 40, 18);
    d += DemoAtlasButton("NextPage", 150, 358, 40, 18);
    d += DemoAtlasQuad("Panel02", 242, 28, 290, 352, "64 0 64 64");
    d += DemoAtlasQuad("Panel03", 248, 34, 278, 168, "128 0 64 32");
    d += DemoAtlasQuad("Panel04", 248, 206, 278, 168, "128 0 64 32");
    d += DemoAtlasButton("Ok", 220, 388, 100, 24);
    return d;
}

// The stat titles: the chosen title's icon and name at the top, four entries (icon, name
// and rank, description, the next rank and its description), OK and Cancel.
std::string DemoStatTitleLayout() {
    std::string d = ProdHead("StatTitle", "Plane01", 320, 350);
    d += DemoAtlasQuad("Plane02", 8, 28, 304, 280, "64 0 64 64");
    d += DemoAtlasQuad("SelectIcon", 14, 32, 38, 38, "128 32 64 32");
    d += DemoAtlasQuad("SelectionName", 58, 42, 246, 18, "0 64 64 16");
    const char* const kSuffix[4] = {"", "01", "02", "03"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "Title" + std::to_string(i + 1);
        const std::string s = kSuffix[i];
        const int y = 78 + 56 * i;
        d += DemoAtlasQuad(n + "Icon", 14, y, 38, 38, "128 32 64 32");
        d += DemoQuad(n + "Name" + s, 58, y, 150, 16);
        d += DemoQuad(n + "Rank" + s, 212, y, 92, 16);
        d += DemoQuad(n + "Desc" + s, 58, y + 18, 246, 14);
        d += DemoQuad(n + "NextTxt" + s, 58, y + 34, 60, 14);
        d += DemoQuad(n + "NextDesc" + s, 122, y + 34, 182, 14);
    }
    d += DemoAtlasButton("Ok", 60, 316, 90, 24);
    d += DemoAtlasButton("Cancel", 170, 316, 90, 24);
    return d;
}

// The weapon title windows share one file: the NPC's line, the weapon's slot and name, the
// three title rows (licence slot, title, the registration and the removal buttons on one
// place), the maker and the quit button.
std::string DemoWeaponTitleLayout() {
    std::string d = ProdHead("WTitleWin", "Panel01", 300, 330);
    const std::string lock = " texture iface uv 0 " + std::to_string(kDemoAtlasButtonV) + " 16 8";
    d += DemoAtlasQuad("Panel02", 8, 28, 284, 68, "64 0 64 64");
    d += DemoAtlasQuad("NPCText", 12, 32, 276, 18, "0 64 64 16");
    d += DemoAtlasQuad("TgetSlot", 14, 54, 38, 38, "128 32 64 32");
    d += DemoAtlasQuad("ItemName", 58, 64, 228, 18, "0 64 64 16");
    d += DemoAtlasQuad("Panel03", 8, 100, 284, 162, "128 0 64 32");
    for (int i = 1; i <= 4; ++i) {
        const std::string n = DemoTwoDigits(i);
        const int y = 106 + 50 * (i - 1);
        if (i < 4) {
            d += DemoAtlasQuad("Slot" + n, 14, y, 38, 38, "128 32 64 32");
            d += DemoQuad("TitleName" + n, 58, y + 10, 168, 16);
        }
        // The fourth button stays disabled: it lies under the maker's line.
        const int by = i < 4 ? y + 8 : 266;
        for (const char* prefix : {"RegBtn", "RegCancelBtn"}) {
            const std::string p = prefix;
            d += DemoButton(p + "Nor" + n, p + "Click" + n, p + "Over" + n, 230, by, 56, 22, "iface", kDemoAtlasButtonV);
            d += DemoQuad(p + "Lock" + n, 230, by, 56, 22, lock);
        }
    }
    d += DemoQuad("MakerNameText", 14, 270, 90, 16);
    d += DemoQuad("MakerName", 108, 270, 118, 16);
    d += DemoAtlasButton("QuitBtn", 110, 298, 80, 24);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoCharInfoLayouts() {
    return {
        {"ResMenu/Game/ChrStatus.nif", DemoChrStatusLayout()},
        {"ResMenu/Game/BuffDeBuffWin.nif", DemoBuffDeBuffLayout()},
        {"ResMenu/Common/RevivalMenu.nif", DemoRevivalMenuLayout()},
        {"ResMenu/Game/CharTitle.nif", DemoCharTitleLayout()},
        {"ResMenu/Game/StatTitle.nif", DemoStatTitleLayout()},
        {"ResMenu/Game/WTitleWin.nif", DemoWeaponTitleLayout()},
    };
}
