#pragma once
// The remaining time of the death prompts: minutes and seconds from a minute on, seconds
// alone below (first text table).

#include <string>

std::string DeathCountdownText(float fRemaining);
