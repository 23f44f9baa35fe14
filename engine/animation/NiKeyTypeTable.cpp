/*
 * Finds the operations for a content and key type, answering with an empty kind instead of
 * failing.
 */
#include "engine/animation/NiKeyTypeTable.h"

#include "engine/animation/NiKeyOps.h"

namespace {

constinit const NiKeyKind kEmptyKind{};

// Indexed by NiKeyContent; content 4 has no kinds.
constinit const NiKeyKind* const kContents[KC_NUMCONTENTS] = {
    g_akFloatKeyKinds, g_akPosKeyKinds, g_akRotKeyKinds,
    g_akColorKeyKinds, nullptr,         g_akBoolKeyKinds,
};

} // namespace

const NiKeyKind& NiKeyTypeTable::Get(NiKeyContent content, NiKeyType type) {
    // The range tests come first because content indexes kContents in the last one.
    if (content >= KC_NUMCONTENTS || type >= NUMKEYTYPES || !kContents[content]) {
        return kEmptyKind;
    }
    return kContents[content][type];
}
