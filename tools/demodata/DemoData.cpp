/*
 * Builds the whole demo tree in memory, then writes it below a folder. BuildDemoData hands one
 * DemoTables object to every builder in turn, lets FillCatalogueTables top up the start-up tables,
 * and returns what Finish makes of the collected content. WriteDemoData walks that list and stops
 * at the first file it cannot write. The fill depends on the row counts the builders leave behind,
 * so it has to stay after them.
 */
#include "tools/demodata/DemoData.h"

#include "data/DataTableCatalogue.h"
#include "tools/demodata/DemoTables.h"
#include "tools/zrn/ZrnWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Tables whose content has rules of its own (row counts, unique keys, flags, levels):
// their builders write them whole, and the generic rows never go there.
const std::set<std::string_view> kOwnContent = {
    "ColorInfo.zrn",  "WeaponTitleData.zrn", "CharacterTitleData.zrn",
    "ItemMix.zrn",    "SingleData.zrn",      "ItemViewDummy.zrn",
    "FaceCutMsg.zrn", "ItemInfo.zrn",        "ItemViewInfo.zrn",
    // The town portal's pages must follow each other.
    "TownPortal.zrn",
};

// First id of the generic rows that scale a table up.
constexpr std::uint16_t kExtraRowFirstId = 5000;

// A row with an id and a name: the first 16-bit field and the text from byte 2.
ZrnRowBuilder GenericRow(const DemoTables& tables, std::string_view file, std::uint16_t id) {
    ZrnRowBuilder row = tables.NewRow(file);
    const std::size_t size = row.Bytes().size();
    row.U16(0, id);
    // A row of two bytes or less is full once the id is in, so it gets no name.
    if (size > 2) {
        char name[40];
        // The precision drops the four characters of ".zrn" and caps the rest at 20, so
        // "ItemMix.zrn" with id 5000 would give "ItemMix5000". File names must therefore have at
        // least four characters.
        std::snprintf(name, sizeof(name), "%.*s%04u",
                      static_cast<int>(std::min<std::size_t>(file.size() - 4, 20)), file.data(),
                      static_cast<unsigned>(id));
        // The text field ends with the row: a 20-byte row leaves 18 bytes for it, a long one the
        // full 32.
        row.Text(2, std::min<std::size_t>(32, size - 2), name);
    }
    return row;
}

// Every table of the start-up loading gets at least one row, and the scaled sets more.
void FillCatalogueTables(DemoTables& tables, const DemoDataOptions& options) {
    for (const DataTableStep& step : GetDataTableSteps()) {
        // The null test comes first because the set lookup turns the name into a string_view,
        // which must not be built from a null pointer.
        if (!step.m_pcFileName || kOwnContent.count(step.m_pcFileName)) {
            continue;
        }
        const std::string_view file = step.m_pcFileName;
        if (tables.GetRowCount(file) == 0) {
            tables.Add(file, GenericRow(tables, file, 1));
        } else {
            tables.Table(file);
        }
        // The cap keeps the 16-bit ids from wrapping: at most 60534 rows are added, so the last id
        // is 5000 + 60533 = 65533.
        const std::uint32_t extra =
            std::min<std::uint32_t>(options.m_uiExtraRows, 0xFFFE - kExtraRowFirstId);
        for (std::uint32_t i = 0; i < extra; ++i) {
            tables.Add(file,
                       GenericRow(tables, file, static_cast<std::uint16_t>(kExtraRowFirstId + i)));
        }
    }
}

} // namespace

std::vector<DemoFile> BuildDemoData(const DemoDataOptions& options) {
    DemoTables tables;
    BuildDemoClassesAndWorld(tables, options);
    BuildDemoItems(tables, options);
    BuildDemoSkills(tables, options);
    BuildDemoIcons(tables);
    BuildDemoTexts(tables, options);
    BuildDemoStartupFiles(tables);
    BuildDemoWindowLayouts(tables);
    BuildDemoCursors(tables);
    BuildDemoAccountScreen(tables);
    BuildDemoSounds(tables);
    BuildDemoCharModels(tables);
    BuildDemoWorldSelect(tables);
    BuildDemoCharSelect(tables);
    BuildDemoCharCreate(tables);
    BuildDemoHairShop(tables);
    BuildDemoNpcViews(tables);
    BuildDemoMapMarks(tables);
    BuildDemoFountain(tables);
    BuildDemoEffectObject(tables);
    BuildDemoCombatText(tables);
    BuildDemoGuildTournament(tables);
    BuildDemoChat(tables);
    BuildDemoKingdomQuests(tables);
    BuildDemoEventAttendance(tables);
    BuildDemoTutorial(tables);
    BuildDemoQuests(tables);
    BuildDemoNpcDialogs(tables);
    BuildDemoProjectiles(tables);
    BuildDemoActionObjects(tables);
    BuildDemoGuildEmblems(tables);
    BuildDemoGuildNpcTexts(tables);
    BuildDemoGuildAcademyTexts(tables);
    BuildDemoGuildWar(tables);
    BuildDemoTravel(tables);
    BuildDemoSpecialShops(tables);
    BuildDemoMiniHouse(tables);
    BuildDemoDiceGame(tables);
    BuildDemoPlayGuide(tables);
    BuildDemoItemWork(tables);
    BuildDemoCollect(tables);
    BuildDemoWeddingTexts(tables);
    BuildDemoIndun(tables);
    BuildDemoGambleHouse(tables);
    BuildDemoDiceWindows(tables);
    // Run any earlier, this would find tables still empty and put a generic row 1 in among the
    // builders' own rows.
    FillCatalogueTables(tables, options);
    return tables.Finish();
}

bool WriteDemoData(const std::string& root, const DemoDataOptions& options, std::string& error) {
    for (const DemoFile& file : BuildDemoData(options)) {
        const std::filesystem::path path = std::filesystem::path(root) / file.m_kPath;
        std::error_code code;
        // The return value is also false for a folder that already exists, so only the error code
        // tells a failure.
        std::filesystem::create_directories(path.parent_path(), code);
        if (code || !WriteFileAtomically(path.string(), file.m_kBytes)) {
            // Files written before the failing one stay on disk.
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}
