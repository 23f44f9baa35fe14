// The layouts of the system menu and the option pages.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoSystemLayouts() {
    return {};
}
