// The layouts of the character information, buff and death-prompt windows.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoCharInfoLayouts() {
    return {};
}
