// The layouts of the NPC shops, the storage and the money dialog.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoShopLayouts() {
    return {};
}
