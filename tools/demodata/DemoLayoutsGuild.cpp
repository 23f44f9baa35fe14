// The layouts of the guild window, guild list, select, war, creation and menu windows.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoGuildLayouts() {
    return {};
}
