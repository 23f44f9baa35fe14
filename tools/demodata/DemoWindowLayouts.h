#pragma once
// The window layout descriptions of the demo data. The dialogs' layouts live in
// DemoWindowLayouts.cpp; each area of game windows keeps its own in its own file
// (DemoLayouts<Area>.cpp) and hands them over through its function below.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

struct DemoWindowLayout {
    const char* m_pcPath;
    std::string m_kDescription;
};

// Where the message frame's button looks start in the interface atlas
// ("MainInterface.tga", which a description names with
// `texture iface file "MainInterface.tga" size 256 256`).
constexpr int kDemoAtlasButtonV = 96;
// The rows of the plus and minus buttons' looks (the same three states, with the sign).
constexpr int kDemoAtlasPlusV = 176;
constexpr int kDemoAtlasMinusV = 184;
// The quest-news notice's mark in the interface atlas: a gold exclamation mark on clear
// texels, 16 x 16 (as a layout's uv: "x y w h").
constexpr int kDemoAtlasQuestNewsX = 224;
constexpr int kDemoAtlasQuestNewsY = 112;
constexpr const char* kDemoAtlasQuestNewsUv = "224 112 16 16";
// The quest window's marks, 16 x 16 each side by side from (0, kDemoAtlasQuestMarksV), in
// the order of DemoQuestMark: the six quest kinds, the new-quest label and the auto-run
// button (its pressed and mouse-over looks are the same picture lit).
enum DemoQuestMark {
    kQuestMarkNormal, kQuestMarkEpic, kQuestMarkJob, kQuestMarkEvent, kQuestMarkDaily,
    kQuestMarkInDungeon, kQuestMarkNew, kQuestMarkAutoRun, kQuestMarkAutoRunLit, kQuestMarkCount
};
constexpr int kDemoAtlasQuestMarksV = 144;
// The layout uv of a quest mark ("x y 16 16").
std::string DemoQuestMarkUv(DemoQuestMark mark);

// The quads of a button whose states are named <normal>, <pressed>, <over>, with the
// looks of the picture `texture` from the texel row `v` (16 x 8 texels each, side by side).
std::string DemoButton(const std::string& normal, const std::string& pressed,
                       const std::string& over, int x, int y, int w, int h,
                       const char* texture = "btn", int v = 0);
// A number of at least two digits: "07", "12", "123".
std::string DemoTwoDigits(int number);
// "BtnNor07", "BtnClick07", "BtnOver07".
std::string DemoNumberedButton(int number, int x, int y, int w, int h, const char* texture = "btn",
                               int v = 0);
// A flat button of the interface atlas: "<prefix>Nor", "<prefix>Click", "<prefix>Over".
std::string DemoAtlasButton(const std::string& prefix, int x, int y, int w, int h);
// A quad line: the name, the place and size, then whatever follows (a texture, its region,
// "alpha"), when anything does.
std::string DemoQuad(const std::string& name, int x, int y, int w, int h, const std::string& rest = "");
// A quad showing the atlas region `uv` ("u v w h" in texels).
std::string DemoAtlasQuad(const std::string& name, int x, int y, int w, int h, const char* uv);

// The head of a list window (tools/demodata/DemoLayoutsSkill.cpp): the frame named `frame`,
// the skin strip, the title, the help link and the close button.
std::string ProdHead(const char* root, const char* frame, int w, int h);
// A list box with its header frames, its columns (name, x, width) and its scroll bar.
std::string ProdList(const std::string& box, std::initializer_list<const char*> header, int x, int y, int w, int h,
                     std::initializer_list<std::pair<const char*, std::pair<int, int>>> columns);

// Each area's window layouts.
std::vector<DemoWindowLayout> DemoInventoryLayouts();
std::vector<DemoWindowLayout> DemoItemInfoLayouts();
std::vector<DemoWindowLayout> DemoQuickSlotLayouts();
std::vector<DemoWindowLayout> DemoHudLayouts();
std::vector<DemoWindowLayout> DemoCharInfoLayouts();
std::vector<DemoWindowLayout> DemoSkillLayouts();
std::vector<DemoWindowLayout> DemoMapLayouts();
// The travel dialogs (gate channels, town portal, wing stones, pet names, chat colour,
// class change); DemoMapLayouts lists them too.
std::vector<DemoWindowLayout> DemoTravelLayouts();
std::vector<DemoWindowLayout> DemoSystemLayouts();
std::vector<DemoWindowLayout> DemoNpcDialogLayouts();
std::vector<DemoWindowLayout> DemoQuestLayouts();
// The play guide and its small button (DemoPlayGuide.cpp); DemoQuestLayouts lists them too.
std::vector<DemoWindowLayout> DemoPlayGuideLayouts();
std::vector<DemoWindowLayout> DemoPartyLayouts();
// The party panels' stand-in faces ("ResMenu/Game/PartyFaces.tga", TGA bytes).
std::vector<std::uint8_t> DemoPartyFacesPicture();
std::vector<DemoWindowLayout> DemoFriendsLayouts();
std::vector<DemoWindowLayout> DemoShopLayouts();
std::vector<DemoWindowLayout> DemoTradeLayouts();
std::vector<DemoWindowLayout> DemoGuildLayouts();
// The guild NPC's windows: the guild list, select, founding and menu windows.
std::vector<DemoWindowLayout> DemoGuildNpcLayouts();
// The guild academy's list, hall of fame and ranking (DemoLayoutsGuildAcademy.cpp).
std::vector<DemoWindowLayout> DemoGuildAcademyLayouts();
// The guild war board and the guild notice editor.
std::vector<DemoWindowLayout> DemoGuildWarLayouts();
// The guild tournament's bracket, battle boards, dice and capture flag.
std::vector<DemoWindowLayout> DemoGuildTournamentLayouts();
// The item working windows (DemoItemWork.cpp): the item upgrade and its confirmation.
std::vector<DemoWindowLayout> DemoItemWorkLayouts();
// The kingdom quest's timer and score windows (DemoLayoutsKingdomEvents.cpp).
std::vector<DemoWindowLayout> DemoKingdomEventLayouts();
// The mini house's menu, entrance form and password prompt (DemoLayoutsMiniHouse.cpp).
std::vector<DemoWindowLayout> DemoMiniHouseLayouts();
// The card collection's windows (DemoCollect.cpp).
std::vector<DemoWindowLayout> DemoCollectLayouts();
// The wedding's dialogs and the community panel's wedding page (DemoLayoutsWedding.cpp).
std::vector<DemoWindowLayout> DemoWeddingLayouts();
// The instance dungeon's level choice and confirmation (DemoIndun.cpp).
std::vector<DemoWindowLayout> DemoIndunLayouts();
// The repair dialog of the costume kits and the house furniture (DemoLayoutsRepair.cpp).
std::vector<DemoWindowLayout> DemoRepairLayouts();
// The mini house's furniture menu (DemoLayoutsHouseMenu.cpp).
std::vector<DemoWindowLayout> DemoHouseMenuLayouts();
// The gamble house's slot machine and money windows (DemoLayoutsGamble.cpp).
std::vector<DemoWindowLayout> DemoGambleLayouts();
// The dice table's side windows (DemoDiceWindows.cpp).
std::vector<DemoWindowLayout> DemoDiceWindowLayouts();
