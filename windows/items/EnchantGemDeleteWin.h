#pragma once
// The gem removal window: EnchantGemDeleteWin is declared with the socketing window it
// derives from.

#include "windows/items/EnchantGemWin.h"
