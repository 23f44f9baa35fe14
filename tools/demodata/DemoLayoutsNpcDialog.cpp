// The layouts of the NPC dialogue window and its speech bubble and quest list.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoNpcDialogLayouts() {
    return {};
}
