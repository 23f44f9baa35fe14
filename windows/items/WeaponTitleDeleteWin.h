#pragma once
// The weapon title removal window: the registration window's layout with its own frame
// name, title and row buttons. A row's button is enabled while the row holds a title and
// the bag holds a "LicenseClear" item; pressing it takes the title off the weapon.

#include "windows/items/WeaponTitleWin.h"

class WeaponTitleDeleteWin : public WeaponTitleWin {
public:
    // Registered and built; null without the layout or "Panel01".
    static WeaponTitleDeleteWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner) override;
    void RequestRow(int iRow) override;
};
