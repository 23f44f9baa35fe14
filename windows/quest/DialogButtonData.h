#pragma once
// What a dialogue button means, kept on its scene node as two named extra data: "type" (an
// integer) and "action" (a text such as "close", "questlist" or "quest_ack 3"). The speech
// bubble reads them when the button is clicked.

#include <cstdint>

class NiObjectNET;

// Replaces both; an empty or null action is not stored (the button then only closes).
void SetDialogButtonData(NiObjectNET* pkNode, std::int32_t iType, const char* pcAction);
// Null when the node carries no action.
const char* GetDialogButtonAction(const NiObjectNET* pkNode);
std::int32_t GetDialogButtonType(const NiObjectNET* pkNode);
