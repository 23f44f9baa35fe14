/*
 * Keeps one shared copy of the ids, which the setter replaces whole.
 */
#include "app/FrameWorkIds.h"

namespace {

FrameWorkIds& KeptIds() {
    static FrameWorkIds ids;
    return ids;
}

} // namespace

const FrameWorkIds& GetFrameWorkIds() {
    return KeptIds();
}

void SetFrameWorkIds(const FrameWorkIds& kIds) {
    KeptIds() = kIds;
}
