#pragma once
// How many times an object or a property has been given controllers: attached to it,
// read with it from a stream or cloned with it. A cache of "nothing here runs at update
// time" stays valid while the count has not moved.

#include <cstdint>

std::uint32_t NiGetControllerAttachCount();
