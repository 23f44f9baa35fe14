// The layouts of the quick-slot bars and the skill information panel.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoQuickSlotLayouts() {
    return {};
}
