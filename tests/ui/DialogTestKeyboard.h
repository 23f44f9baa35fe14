#pragma once
// A keyboard the test drives: each Frame is one update of the input system.

#include "engine/devices/NiInputKeyboard.h"

#include <cstdint>
#include <set>

class DialogTestKeyboard : public NiInputKeyboard {
public:
    DialogTestKeyboard() : NiInputKeyboard(nullptr) {}
    // The keys held in this frame (the last frame's become the previous state).
    void Frame(const std::set<std::uint32_t>& kHeld) {
        StorePreviousState();
        for (std::uint32_t uiKey = 1; uiKey < 8 * KEY_BITMAP_BYTES; ++uiKey) {
            SetKey(uiKey, kHeld.count(uiKey) != 0);
        }
    }
};

