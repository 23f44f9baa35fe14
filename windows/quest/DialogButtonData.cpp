/*
 * Stores a dialogue button's type and action on its scene node and reads them back; the setter and
 * both getters meet only in the two keys below.
 */
#include "windows/quest/DialogButtonData.h"

#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiStringExtraData.h"

namespace {
constexpr const char* kDialogTypeKey = "type";
constexpr const char* kDialogActionKey = "action";
} // namespace

void SetDialogButtonData(NiObjectNET* pkNode, std::int32_t iType, const char* pcAction) {
    if (!pkNode) {
        return;
    }
    // Both keys are dropped first, so a node reused without an action does not keep the one of its
    // previous button.
    pkNode->RemoveExtraData(kDialogTypeKey);
    pkNode->RemoveExtraData(kDialogActionKey);
    pkNode->AddExtraData(kDialogTypeKey, new NiIntegerExtraData(iType));
    if (pcAction && *pcAction) {
        pkNode->AddExtraData(kDialogActionKey, new NiStringExtraData(pcAction));
    }
}

const char* GetDialogButtonAction(const NiObjectNET* pkNode) {
    const auto* pkData = pkNode ? NiDynamicCast<NiStringExtraData>(pkNode->GetExtraData(kDialogActionKey)) : nullptr;
    return pkData ? pkData->GetValue() : nullptr;
}

std::int32_t GetDialogButtonType(const NiObjectNET* pkNode) {
    // A null node, missing data and data of another class all read as 0, the same as a stored 0.
    const auto* pkData = pkNode ? NiDynamicCast<NiIntegerExtraData>(pkNode->GetExtraData(kDialogTypeKey)) : nullptr;
    return pkData ? pkData->GetValue() : 0;
}
