// The layouts of the target frames, the HP and SP bars, the status window and the progress bars.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoHudLayouts() {
    return {};
}
