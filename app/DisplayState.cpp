/*
 * Holds the one display state, built on the first call.
 */
#include "app/DisplayState.h"

DisplayState& GetDisplayState() {
    static DisplayState state;
    return state;
}
