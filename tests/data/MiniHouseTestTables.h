#pragma once
// The mini-house furniture tables for tests, written with the .zrn writer into the test's
// data root and loaded: a furniture item's ItemInfo row (class 9), its MiniHouseFurniture
// row (found by the item's index name) and the MiniHouseObjAni rows of its animations.

#include "data/DataTableRegistry.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct FurnitureSpec {
    std::uint16_t m_usItemId;
    std::string m_kName;
    std::uint16_t m_usKey = 1;
    std::string m_kKind = "FloorChair";
    std::uint32_t m_uiValue = 0;
    std::uint8_t m_ucFlag = 1; // movable; also the emotion window's first byte
    bool m_bFurnitureRow = true;
    std::uint8_t m_ucGroundFlag = 0; // a user stands on the ground under the position
    std::uint8_t m_ucSeats = 0;      // action positions
    // The model file written for the piece ("ResItem/MHItem/<name>/<name>.nif", a bare
    // node); false: the row names a model that does not exist.
    bool m_bModel = true;
    // An animated (KFM) model: the row's animated flag set and no plain model written.
    bool m_bAnimated = false;
};

// The model (a bare node when none) as the furniture model file of the name, or as the
// file `file` (a variant, "<name>_02") in the name's folder.
inline void WriteFurnitureModel(const TestDataRoot& root, const std::string& name, NiNode* model = nullptr,
                                const std::string& file = std::string()) {
    // The scene classes are registered for the file's save and the room's load.
    NiMainInit();
    NiNodePtr node = model ? model : new NiNode;
    NiStream stream;
    stream.InsertObject(node);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(stream.SaveToMemory(block, size));
    root.WriteBytes("ResItem/MHItem/" + name + "/" + (file.empty() ? name : file) + ".nif",
                    std::vector<std::uint8_t>(block.get(), block.get() + size));
}

struct ObjAniSpec {
    std::uint16_t m_usId;
    std::uint16_t m_usItemId;
    std::uint8_t m_ucCount = 1;
    std::uint16_t m_usKind = MiniHouseObjAniRow::kUseKind;
    std::uint32_t m_uiSequence = 0;
    std::uint16_t m_usNext = 0;
};

inline void LoadMiniHouseTables(const TestDataRoot& root, const std::vector<FurnitureSpec>& furniture,
                                const std::vector<ObjAniSpec>& animations = {}) {
    using Row = MiniHouseFurnitureRow;
    ZrnWriter info(ItemInfoTab::kTableId);
    ZrnWriter rows(MiniHouseFuritureInfoTab::kTableId);
    for (const FurnitureSpec& spec : furniture) {
        ZrnRowBuilder item(400);
        item.U16(0, spec.m_usItemId).Text(2, 32, spec.m_kName).Text(34, 64, spec.m_kName).U32(102, 9);
        info.AddRow(item);
        if (spec.m_bFurnitureRow) {
            ZrnRowBuilder row(160);
            row.U16(0, spec.m_usKey)
                .Text(Row::kNameOffset, Row::kNameSize, spec.m_kName)
                .Text(Row::kKindOffset, Row::kKindSize, spec.m_kKind)
                .U32(Row::kValueOffset, spec.m_uiValue)
                .U8(Row::kFlagOffset, spec.m_ucFlag)
                .U8(Row::kSeatCountOffset, spec.m_ucSeats)
                .Text(Row::kModelOffset, Row::kModelSize, spec.m_kName);
            if (spec.m_ucGroundFlag != 0) {
                row.U8(Row::kGroundFlagOffset, spec.m_ucGroundFlag);
            }
            if (spec.m_bAnimated) {
                row.U8(Row::kAnimatedOffset, 1);
            }
            rows.AddRow(row);
            if (spec.m_bModel && !spec.m_bAnimated) {
                ASSERT_NO_FATAL_FAILURE(WriteFurnitureModel(root, spec.m_kName));
            }
        }
    }
    ZrnWriter anis(MiniHouseObjAniInfoTab::kTableId);
    for (const ObjAniSpec& spec : animations) {
        ZrnRowBuilder row(16);
        row.U16(MiniHouseObjAniRow::kIdOffset, spec.m_usId)
            .U16(MiniHouseObjAniRow::kKeyOffset, spec.m_usItemId)
            .U8(MiniHouseObjAniRow::kCountOffset, spec.m_ucCount)
            .U16(MiniHouseObjAniRow::kKindOffset, spec.m_usKind)
            .U32(MiniHouseObjAniRow::kSequenceOffset, spec.m_uiSequence)
            .U16(MiniHouseObjAniRow::kNextOffset, spec.m_usNext);
        anis.AddRow(row);
    }
    root.WriteBytes("ResSystem/ItemInfo.zrn", info.Build());
    root.WriteBytes("ResSystem/MiniHouseFurniture.zrn", rows.Build());
    root.WriteBytes("ResSystem/MiniHouseObjAni.zrn", anis.Build());
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    ASSERT_TRUE(MiniHouseFuritureInfoTab::Load("ResSystem\\MiniHouseFurniture.zrn"));
    ASSERT_TRUE(MiniHouseObjAniInfoTab::Load("ResSystem\\MiniHouseObjAni.zrn"));
}
