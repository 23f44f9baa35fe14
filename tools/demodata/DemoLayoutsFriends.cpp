// The layouts of the friend list, friend finder, friend call, name input, holy promise and chat block list.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoFriendsLayouts() {
    return {};
}
