// The layouts of the item information window.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoItemInfoLayouts() {
    return {};
}
