// The demo class models: every class line's body, animation set, faces, eyes, hair and
// body sets for both genders, written by the character model generator.

#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/JumpNifWriter.h"
#include "tools/demodata/DemoTables.h"

namespace {
// The folder names of the class lines 1, 6, 11, 16, 21 and 26 (ClassName.zrn).
const char* const kDemoCharFolders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
} // namespace

void BuildDemoCharModels(DemoTables& tables) {
    for (const char* folder : kDemoCharFolders) {
        for (bool male : {true, false}) {
            for (charmodel::File& file : charmodel::BuildClassFolder(folder, male)) {
                tables.AddFile(std::move(file.m_kPath), std::move(file.m_kBytes));
            }
        }
    }
    tables.AddFile("ResCtrl/CharDamageShake.nif", charmodel::BuildDamageShakeNif());
    tables.AddFile("ResCtrl/jump.nif", jumpnif::BuildJumpNif());
    // Basic-set index 0-5: the class's own body is its basic set 1.
    for (std::uint32_t index = 0; index < 6; ++index) {
        ZrnRowBuilder row = tables.NewRow("ChrBasicEquip.zrn");
        row.U32(0, index).U8(4, 1).U8(5, 1);
        tables.Add("ChrBasicEquip.zrn", row);
    }
}
