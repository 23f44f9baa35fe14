/*
 * Searches, copies and extends arrays of animation keys whose concrete type is known only at run
 * time. Elements are therefore reached through GetKeyAt with a byte size, and the work on a type
 * goes through its entry in the key type table. The searches rely on ascending times. Euler
 * rotations are passed on to their own class.
 */
#include "engine/animation/NiAnimKey.h"

#include "engine/animation/NiKeyTypeTable.h"
#include "engine/animation/NiRotKey.h"

#include <vector>

// Finds the index that keeps the times ascending: 2 goes to index 2 among 0, 1, 3. An equal time
// returns false and leaves position unset; a null array gives position 0.
bool NiAnimKey::FindInsertPosition(float time, const NiAnimKey* keys, unsigned int count,
                                   unsigned int& position, unsigned char size) {
    if (!keys) {
        count = 0;
    }
    unsigned int i = 0;
    for (; i < count; ++i) {
        const float keyTime = GetKeyAt(keys, i, size)->m_fTime;
        if (keyTime == time) {
            return false;
        }
        if (keyTime > time) {
            break;
        }
    }
    position = i;
    return true;
}

// Finds the two keys around a time, starting from the cached lastIndex so that advancing playback
// need not search from the front. With times 0, 1, 3 and time 2, lastIndex becomes 1, key1 2 and u
// 0.5. False means no segment, and key1 and u are not written; past the end, lastIndex names the
// last key.
bool NiAnimKey::FindSegment(float time, const NiAnimKey* keys, unsigned int count,
                            unsigned int& lastIndex, unsigned char size, unsigned int& key1,
                            float& u) {
    if (count <= 1) {
        lastIndex = 0;
        return false;
    }
    // A cache past the array (from another array, or one that shrank) starts over.
    unsigned int last = lastIndex < count ? lastIndex : 0;
    float lastTime = GetKeyAt(keys, last, size)->m_fTime;
    // Time has moved back before the cached key, so the walk restarts at the front.
    if (!(lastTime <= time)) {
        last = 0;
        lastTime = keys->m_fTime;
    }
    unsigned int next = last + 1;
    float nextTime = 0.0f;
    for (; next < count; ++next) {
        nextTime = GetKeyAt(keys, next, size)->m_fTime;
        if (nextTime >= time) {
            break;
        }
        last = next;
        lastTime = nextTime;
    }
    lastIndex = last;
    if (next >= count) {
        return false;
    }
    const float span = nextTime - lastTime;
    // Keys sharing a time have no segment between them: the later one holds from there.
    u = span > 0.0f ? (time - lastTime) / span : (time >= nextTime ? 1.0f : 0.0f);
    key1 = next;
    return true;
}

void NiAnimKey::CopyKeyRange(NiKeyContent content, NiKeyType type, const NiAnimKey* keys,
                             unsigned int count, float start, float end, NiAnimKey*& outKeys,
                             unsigned int& outCount) {
    outKeys = nullptr;
    outCount = 0;
    if (!keys || count == 0) {
        return;
    }
    if (content == KC_ROT && type == EULERKEY) {
        outKeys = NiRotKeyEuler::CopyRange(*static_cast<const NiRotKeyEuler*>(keys), start, end);
        // The whole Euler key is one element, whatever number of keys it holds inside.
        outCount = 1;
        return;
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(content, type);
    if (!kind.m_pfnCreate || !kind.m_pfnCopy) {
        return;
    }
    std::vector<unsigned int> inRange;
    for (unsigned int i = 0; i < count; ++i) {
        const float time = GetKeyAt(keys, i, kind.m_ucSize)->m_fTime;
        if (time < start) {
            continue;
        }
        if (time > end) {
            break;
        }
        inRange.push_back(i);
    }
    if (inRange.empty()) {
        return;
    }
    const auto n = static_cast<unsigned int>(inRange.size());
    NiAnimKey* copy = kind.m_pfnCreate(n);
    if (!copy) {
        return;
    }
    for (unsigned int j = 0; j < n; ++j) {
        NiAnimKey* destination = GetKeyAt(copy, j, kind.m_ucSize);
        kind.m_pfnCopy(destination, GetKeyAt(keys, inRange[j], kind.m_ucSize));
        // Copied times count from the start of the range: with start 2, a key at 2.5 becomes 0.5.
        destination->m_fTime -= start;
    }
    outKeys = copy;
    outCount = n;
}

void NiAnimKey::InsertBoundaryKeys(NiKeyContent content, NiKeyType type, NiAnimKey*& keys,
                                   unsigned int& count, float start, float end) {
    if (content == KC_ROT && type == EULERKEY) {
        if (keys && count != 0) {
            static_cast<NiRotKeyEuler*>(keys)->InsertBoundaryKeys(start, end);
        }
        return;
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(content, type);
    if (!kind.m_pfnInsert) {
        return;
    }
    // A lone key already at the start is left as it is, without a second one at the end.
    if (count == 1 && keys && keys->m_fTime == start) {
        return;
    }
    // Keys and count are passed by reference, so the second insertion works on the array the first
    // one left.
    kind.m_pfnInsert(start, keys, count);
    kind.m_pfnInsert(end, keys, count);
}
