// The layouts of the skill book, the action windows, the main menu bar and the walk/run button.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoSkillLayouts() {
    return {};
}
