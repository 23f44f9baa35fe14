/*
 * Finds face rows by a linear scan over names, and uses that search after loading the face table
 * to reject script messages that name no face.
 */
#include "data/FaceCutMsgTab.h"

FaceCutMsg FindFaceCutMsgByName(std::string_view name) {
    const FaceCutMsgTab* table = FaceCutMsgTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const FaceCutMsg row = table->GetRow(i);
        if (row && row.GetName() == name) {
            return row;
        }
    }
    return {};
}

bool LoadFaceCutMsg(std::string_view path) {
    if (!FaceCutMsgTab::Load(path)) {
        return false;
    }
    const ScriptMsgTab* messages = ScriptMsgTab::GetInstance();
    // The check needs the script messages loaded beforehand; without them the face table is
    // accepted unchecked.
    if (!messages) {
        return true;
    }
    for (std::uint32_t i = 0; i < messages->GetRowCount(); ++i) {
        const ScriptMsg row = messages->GetRow(i);
        if (row.GetDisplayKind() == ScriptMsg::kFaceCutKind &&
            !FindFaceCutMsgByName(row.GetIndexName())) {
            return false;
        }
    }
    return true;
}
