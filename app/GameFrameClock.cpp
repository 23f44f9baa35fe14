/*
 * Defines the two shared clock values, both zero until the first measured frame.
 */
#include "app/GameFrameClock.h"

float g_fAppTime = 0.0f;
float g_fFrameTime = 0.0f;
