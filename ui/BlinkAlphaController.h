#pragma once
// The pulse that makes a picture blink: a controller over a material's alpha that rises
// from 0.2 to 1.0 in 0.7 s and falls back in as long, over and over. It starts inactive
// (it runs from its own start time once started), so its user attaches it to the
// picture's material and starts it.

#include "engine/animation/NiAlphaController.h"

NiAlphaControllerPtr CreateBlinkAlphaController();
