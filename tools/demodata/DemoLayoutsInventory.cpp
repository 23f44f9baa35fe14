// The layouts of the inventory and its item actions.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoInventoryLayouts() {
    return {};
}
