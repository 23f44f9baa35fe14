#pragma once
// The property state every tree starts from at its top: the default properties alone. It
// is made with the defaults at the main library's start-up and released with them at its
// shut-down (null outside). It is shared by every pass that hands properties down and
// never written: a node with properties of its own works on a copy, so a pass over a tree
// without properties allocates no state.

class NiPropertyState;

NiPropertyState* NiGetRootPropertyState();
