#pragma once
// What the two money dialogs (MoneyWin, HolyRewardMoneyWin) build alike from their
// layouts: the frame with its theme, the OK and cancel buttons with their labels, the four
// coin pictures and the texts over the layout's nodes, and their Escape rule.

#include "engine/core/NiPointer.h"

#include <cstdint>

class IDirectMessenger;
class NiAVObject;
class NiNode;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinText;

// The coins in the order the dialogs keep them: copper, silver, gold, gem.
inline constexpr int kMoneyCoinCount = 4;
// The coin pictures' nodes and the nodes of their amount fields.
extern const char* const kMoneyCoinNodes[kMoneyCoinCount];
extern const char* const kMoneyInputNodes[kMoneyCoinCount];

struct MoneyDialogButtons {
    const char* m_pcOkLabel = nullptr;
    const char* m_pcCancelLabel = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinBut* m_pkCancel = nullptr;
};

// The frame from the node "Plane01" of the layout with interface texture 4, registered
// under the name; its theme; the OK ("OKNor", "OKClick", "OKOver", command 0) and cancel
// ("CancelNor", "CancelClick", "CancelOver", command 1) buttons with their labels (the
// made buttons are written back); the four coin pictures. False without interface
// texture 4, the layout or its frame node.
bool BuildMoneyDialog(RkWinFrame& kWin, const char* pcLayout, const char* pcName,
                      IDirectMessenger* pkOwner, MoneyDialogButtons& kButtons,
                      NiPointer<NiNode>& spLayout);

// A text over the node's rectangle in font 0, centred both ways, disabled for input; null
// when the node is missing.
RkWinText* NewMoneyDialogText(NiAVObject* pkLayout, const char* pcNode, RkWin* pkParent);

// The amount's parts in the dialogs' coin order.
void SplitMoneyParts(std::uint64_t uiAmount, std::uint64_t (&auiParts)[kMoneyCoinCount]);

// A dialog's frame step: Escape pressed while it is up keeps the game screen from acting
// on the key and closes the dialog.
void CloseMoneyDialogOnEscape(RkWin* pkWin);
