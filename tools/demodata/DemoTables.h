#pragma once
// The tables of the demo data while they are built: one .zrn writer per file, made with
// the file's table id and row size, and the other files of the tree.

#include "engine/core/NiNode.h"
#include "tools/demodata/DemoData.h"
#include "tools/zrn/ZrnWriter.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

class QuestDataWriter;

class DemoTables {
public:
    // A zero-filled row of the file's row size.
    ZrnRowBuilder NewRow(std::string_view file) const;
    // Adds a row to the file's table (made on first use).
    void Add(std::string_view file, const ZrnRowBuilder& row);
    // The file's writer (made on first use with its table id and row size).
    ZrnWriter& Table(std::string_view file);
    // A file outside ResSystem (relative path, '/' separators).
    void AddFile(std::string path, std::vector<std::uint8_t> bytes);

    std::size_t GetRowCount(std::string_view file) const;
    std::vector<DemoFile> Finish() const;
    // Notes a text id of a text file; the text it was first given, or null when new. One id
    // shows one text: the windows that share it would otherwise show whichever came last.
    const std::string* NoteText(std::string_view file, std::uint32_t id, const std::string& text);

private:
    std::map<std::pair<std::string, std::uint32_t>, std::string> m_kTextIds;
    std::map<std::string, ZrnWriter, std::less<>> m_kTables;
    std::map<std::string, std::vector<std::uint8_t>> m_kFiles;
};

// Code page 949 bytes of a UTF-8 text (the demo texts are written in UTF-8).
std::string DemoText(std::string_view utf8);

// A mob's MobInfo row (level, hit points, NPC flag; the demo's common speeds) and its
// MobViewInfo row, which names the model after the mob; returns the view row, not yet
// added, for fields of the caller's.
ZrnRowBuilder AddDemoMob(DemoTables& tables, std::uint16_t id, const char* name,
                         const char* displayUtf8, std::int32_t level, std::uint32_t maxHp,
                         std::uint8_t npc);

// A window layout written from its description (aborts on a bad description, which is a
// bug of the demo data).
void AddDemoLayout(DemoTables& tables, const char* path, const std::string& description);
// Gives a scene of the layout writer the look of its pictures as painted: a white emissive
// material (nothing lights it) and both sides drawn (the writer's quads face away from the
// cameras that look at them).
void PaintDemoSceneUnlit(NiNode* root);

// The parts of the tree.
void BuildDemoClassesAndWorld(DemoTables& tables, const DemoDataOptions& options);
void BuildDemoItems(DemoTables& tables, const DemoDataOptions& options);
void BuildDemoSkills(DemoTables& tables, const DemoDataOptions& options);
void BuildDemoTexts(DemoTables& tables, const DemoDataOptions& options);
// Loading pictures, world configuration defaults, the game font and its slot table.
void BuildDemoStartupFiles(DemoTables& tables);
// The icon atlases and the rows of abnormal states, item-mall goods and tips.
void BuildDemoIcons(DemoTables& tables);
// The window layout scenes.
void BuildDemoWindowLayouts(DemoTables& tables);
// The mouse cursor files.
void BuildDemoCursors(DemoTables& tables);
// ResSound: the account screen music and the click sound.
void BuildDemoSounds(DemoTables& tables);
// Every map's music: this track, once, then again after the row's pause.
inline constexpr const char* kDemoMapTrack = "RouTheme.wav";
// The gathering kind of the ore vein (a gathering object) and of its row of "Gather.zrn".
inline constexpr std::uint32_t kDemoOreGatherKind = 1;
// The account screen: its background, windows, pictures and sign-up targets.
void BuildDemoAccountScreen(DemoTables& tables);
// The class models (body, animation set, faces, sets of every class line and gender), the
// basic-set rows and the damage-shake controller.
void BuildDemoCharModels(DemoTables& tables);
// The world selection's layouts and textures (DemoWorldSelect.cpp).
void BuildDemoWorldSelect(DemoTables& tables);
// The character select room, its cameras, menu layout, select-mode models and texts
// (DemoCharSelect.cpp).
void BuildDemoCharSelect(DemoTables& tables);
// The character creation screen: its room, cameras, layouts, stat chart, default
// equipment, graded looks rows and texts (DemoCharCreate.cpp).
void BuildDemoCharCreate(DemoTables& tables);
// A row of a text table (DemoTexts.cpp).
void AddDemoText(DemoTables& tables, std::string_view file, std::uint32_t id,
                 const std::string& text);
// The hair shop's room, windows, rows and coupon items (DemoHairShop.cpp).
void BuildDemoHairShop(DemoTables& tables);
// The NPCs with NPC views (person NPCs of every view kind) and the mob titles
// (DemoNpcViews.cpp).
void BuildDemoNpcViews(DemoTables& tables);
// The NPCs of every mark kind and the kingdom quest's boss of the maps scenario
// (DemoMapMarks.cpp).
void BuildDemoMapMarks(DemoTables& tables);
// The maps scenario's tracked quests (rows into the quest table's writer), their monsters
// and the monsters' places.
void AddDemoMapQuests(DemoTables& tables, QuestDataWriter& writer);
// ResEffect\DemoFountain.nif: the particle fountain by the demo map's spawn.
void BuildDemoFountain(DemoTables& tables);
// ResEffect\DemoEffectObject.nif (placed by the development server by the spawn), its cue
// and sound rows, the shake rows and the hit sounds (DemoEffectObject.cpp).
void BuildDemoEffectObject(DemoTables& tables);
// The floating combat texts' digits, words and controllers, the critical banner, the
// result banners and the blind vignette (DemoCombatText.cpp).
void BuildDemoCombatText(DemoTables& tables);
// The guild tournament's requirements, team skill descriptions and view rows
// (DemoGuildTournament.cpp).
void BuildDemoGuildTournament(DemoTables& tables);
// The chat window's layout, panel picture, labels, chat colours and emotes.
void BuildDemoChat(DemoTables& tables);
// The kingdom-quest and vote windows' texts, the quests' descriptions, which quests allow a
// vote and the vote's reasons (DemoKingdomQuest.cpp).
void BuildDemoKingdomQuests(DemoTables& tables);
// The attendance's rewards, texts and effects and the stop-watch's fire
// (DemoLayoutsKingdomEvents.cpp).
void BuildDemoEventAttendance(DemoTables& tables);
// The tutorial and newbie-guide scripts and the tutorial's ground mark (DemoTutorial.cpp).
void BuildDemoTutorial(DemoTables& tables);
// The guard's quest and the NPC quest marker models (DemoQuests.cpp).
void BuildDemoQuests(DemoTables& tables);
// The NPCs' greeting scripts, a quest page and the NPCs' face pictures (DemoNpcDialogs.cpp).
void BuildDemoNpcDialogs(DemoTables& tables);
// The guild emblem atlases and the emblem picker's texts (DemoGuildEmblems.cpp).
void BuildDemoGuildEmblems(DemoTables& tables);
// The guild NPC's windows' texts (DemoLayoutsGuildNpc.cpp).
void BuildDemoGuildNpcTexts(DemoTables& tables);
// The guild academy windows' texts (DemoLayoutsGuildAcademy.cpp).
void BuildDemoGuildAcademyTexts(DemoTables& tables);
// The wedding windows' texts (DemoLayoutsWedding.cpp).
void BuildDemoWeddingTexts(DemoTables& tables);
// The guild window's, the guild war board's and the notice editor's texts (DemoGuildWar.cpp).
void BuildDemoGuildWar(DemoTables& tables);
// The ranged monsters' and archers' shot, "Arrow" (DemoProjectiles.cpp).
void BuildDemoProjectiles(DemoTables& tables);
// A quarter turn, to stand a flat demo model upright.
constexpr float kDemoQuarterTurn = 1.5707964f;
// A shown, self-lit, two-sided disc of `side` world units (a mark or a shot) under a node
// named `rootName`, its texture fading from the inner to the outer colour; the disc is
// the object named `objectName`.
NiNodePtr BuildDemoDisc(const char* rootName, const char* objectName, const std::uint8_t (&inner)[4],
                        const std::uint8_t (&outer)[4], float side);
// The bytes of a demo model (the program's own data: one that cannot be written stops
// the writer with the file's name).
std::vector<std::uint8_t> SaveDemoModel(NiNode* root, const char* file);
// The demo cart, door and ore vein: their tables and models (DemoActionObjects.cpp).
void BuildDemoActionObjects(DemoTables& tables);
// The travel dialogs: town portal rows and pictures, their texts.
void BuildDemoTravel(DemoTables& tables);
// The special shops' NPCs (their MobViewInfo shop kinds) and the exchange-item price.
void BuildDemoSpecialShops(DemoTables& tables);
inline constexpr std::uint16_t kDemoTitleMerchantNpc = 45;
inline constexpr std::uint16_t kDemoGeneralMerchantNpc = 46;
inline constexpr std::uint16_t kDemoSoulMerchantNpc = 47;
inline constexpr std::uint16_t kDemoSkillTrainerNpc = 48;
// The mini house's animated lamp (item, furniture and animation rows in DemoMiniHouse.cpp
// and DemoItems.cpp; the house scenario furnishes it): appear, glow and disappear rows.
inline constexpr std::uint16_t kDemoLampItemId = 6860;
inline constexpr std::uint16_t kDemoLampAppearRow = 6860;
inline constexpr std::uint16_t kDemoLampGlowRow = 6861;
inline constexpr std::uint16_t kDemoLampDisappearRow = 6862;
void BuildDemoMiniHouse(DemoTables& tables);
// The dice game's rates and texts (DemoDiceGame.cpp); the house's dice table is the dice
// windows' (DemoDiceWindows.cpp).
void BuildDemoDiceGame(DemoTables& tables);
// The dice board's dice (models, throws, animation sets), effects and sounds.
void BuildDemoDiceEffects(DemoTables& tables);
// Where die n (1-3) rests at the end of each throw, against the die's root; the files of
// die n ("ResChar/MiniGame0<n>_Dice/MiniGame01_Dice<A|B|C>" .nif, .kf, .kfm).
NiPoint3 DemoDieRest(int die);
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DemoDieFiles(int die);
// The play guide's categories, pages, pictures, search words, topics and texts
// (DemoPlayGuide.cpp).
void BuildDemoPlayGuide(DemoTables& tables);
// The item working windows' scenes, texts and constants (DemoItemWork.cpp); their items
// are rows of DemoItems.cpp: an upgrade stone, the red, blue and gold materials, a
// bracelet and its stone, a sword of grade 1 that takes 12 upgrade levels.
inline constexpr std::uint16_t kDemoUpgradeStoneId = 300;
inline constexpr std::uint16_t kDemoUpgradeRedId = 301;
inline constexpr std::uint16_t kDemoUpgradeBlueId = 302;
inline constexpr std::uint16_t kDemoUpgradeGoldId = 303;
inline constexpr std::uint16_t kDemoBraceletId = 304;
inline constexpr std::uint16_t kDemoBraceletStoneId = 305;
inline constexpr std::uint16_t kDemoUpgradeSwordId = 306;
inline constexpr std::uint16_t kDemoGrade6SwordId = 307;
inline constexpr std::uint16_t kDemoGrade6StoneId = 308;
inline constexpr std::uint16_t kDemoUpgradeStoneMidId = 309; // upgrade levels 5-8
inline constexpr std::uint16_t kDemoUpgradeStoneG2Id = 310;  // grade 2
inline constexpr std::uint16_t kDemoRandomOptionId = 311;    // "RandomOption"
// The item mix: a blade and a ring that mix (upgrade level 2 or more) into the finer blade
// with the mix stone.
inline constexpr std::uint16_t kDemoMixBladeId = 330;
inline constexpr std::uint16_t kDemoMixResultId = 331;
inline constexpr std::uint16_t kDemoMixStoneId = 332;
inline constexpr std::uint16_t kDemoMixRingId = 333;
inline constexpr std::uint16_t kDemoMixMinUpgrade = 2;
// The mount upgrade's riding items: a pony and a foal that eat life dust, a mule that does
// not.
inline constexpr std::uint16_t kDemoPonyId = 334;
inline constexpr std::uint16_t kDemoFoalId = 335;
inline constexpr std::uint16_t kDemoMuleId = 336;
// The term extension: the ten-day extension item and the cape it extends, and a lamp of
// the thirty-day group.
inline constexpr std::uint16_t kDemoTermExtendId = 337;
inline constexpr std::uint16_t kDemoTermCapeId = 338;
inline constexpr std::uint16_t kDemoTermLampId = 339;
// The minimon's automatic item use: the minimon worn in slot 25, a buff scroll (list kind
// 2) and a charged potion (kind 1).
inline constexpr std::uint16_t kDemoAutoMinimonId = 340;
inline constexpr std::uint16_t kDemoBuffScrollId = 341;
inline constexpr std::uint16_t kDemoChargedPotionId = 342;
void BuildDemoItemWork(DemoTables& tables);
// The card collection (DemoCollect.cpp): its five tables (22 cards, 13 of grade C), the
// collection windows' layouts, card pictures and texts; its items are rows of
// DemoItems.cpp: a closed card, three opened cards and six reward items.
inline constexpr std::uint16_t kDemoClosedCardId = 430;
inline constexpr std::uint16_t kDemoOpenCardWolfId = 431;
inline constexpr std::uint16_t kDemoOpenCardSlimeId = 432;
inline constexpr std::uint16_t kDemoOpenCardDragonId = 433;
inline constexpr std::uint16_t kDemoCardRewardFirstId = 434; // 434-439
void BuildDemoCollect(DemoTables& tables);
// The instance dungeon (DemoIndun.cpp): its map rows, the level names and the level
// windows' layouts; the events scenario offers its levels (41/12).
inline constexpr std::uint16_t kDemoIndunMapId = 63001;
void BuildDemoIndun(DemoTables& tables);
// The gamble house (DemoGambleHouse.cpp): the exchange row, the reel strip, the slot
// machine's sounds, the texts of the slot machine and the money windows, the dice table
// and the slot machine that stand in the house (mobs 8660, 8661) and the usher who takes
// the player there (mob 8662).
inline constexpr std::uint16_t kDemoGambleDiceTableMob = 8660;
inline constexpr std::uint16_t kDemoGambleSlotMachineMob = 8661;
inline constexpr std::uint16_t kDemoGambleUsherMob = 8662;
void BuildDemoGambleHouse(DemoTables& tables);
// The dice table (DemoDiceWindows.cpp): the dice-table piece of furniture (item 6800, its
// model "DemoDiceTable" in the furniture model folder) and the texts of its windows.
inline constexpr std::uint16_t kDemoDiceTableId = 6800;
inline constexpr const char* kDemoDiceTableName = "DemoDiceTable";
void BuildDemoDiceWindows(DemoTables& tables);
