#pragma once
// Helpers for the reference-counted object lists of rooms and room groups: linking
// from a file, saving, registering and comparing.

#include "engine/core/NiPointer.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTPointerList.h"

#include <cstdint>
#include <vector>

// Takes the next kept link list of the stream as plain pointers (the stream holds the
// objects until the load ends); links to objects of another kind mark the file damaged
// and are left out, empty links are kept.
template <class T>
void NiTakeLinkList(NiStream& stream, std::vector<T*>& objects, const char* damage) {
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        T* object = NiDynamicCast<T>(linked);
        if (linked && !object) {
            stream.MarkDamaged(damage);
            continue;
        }
        objects.push_back(object);
    }
}

// The uint32 count, then the links from the head (or from the tail when asked).
template <class T>
bool NiSaveLinkList(NiStream& stream, const NiTPointerList<NiPointer<T>>& list,
                    bool fromTail = false) {
    bool ok = stream.GetOutputStream()->WriteUInt32(list.GetSize());
    auto pos = fromTail ? list.GetTailPos() : list.GetHeadPos();
    for (; ok && pos; pos = fromTail ? list.GetPrevPos(pos) : list.GetNextPos(pos)) {
        ok = stream.SaveLinkID(list.GetAt(pos));
    }
    return ok;
}

// Registers the objects in the order NiSaveLinkList writes their links (the order of
// registration is the order of the objects in the file).
template <class T>
void NiRegisterLinkList(NiStream& stream, const NiTPointerList<NiPointer<T>>& list,
                        bool fromTail = false) {
    auto pos = fromTail ? list.GetTailPos() : list.GetHeadPos();
    for (; pos; pos = fromTail ? list.GetPrevPos(pos) : list.GetNextPos(pos)) {
        if (T* object = list.GetAt(pos)) {
            object->RegisterForSaving(stream);
        }
    }
}

// Equal lengths, and position by position both empty or equal objects.
template <class T>
bool NiLinkListsEqual(const NiTPointerList<NiPointer<T>>& a,
                      const NiTPointerList<NiPointer<T>>& b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    for (auto pa = a.GetHeadPos(), pb = b.GetHeadPos(); pa && pb;
         pa = a.GetNextPos(pa), pb = b.GetNextPos(pb)) {
        const T* mine = a.GetAt(pa);
        const T* theirs = b.GetAt(pb);
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    return true;
}
