#pragma once
// Files before 10.1.0.104 give an interpolator-driven controller the link of a key data
// object instead of an interpolator. The load step keeps that link; the link step makes
// the interpolator over the data (a null link gives one without data, which collapses to
// nothing) and collapses it, so constant data becomes a pose value.

#include "engine/animation/NiInterpController.h"
#include "engine/core/NiStream.h"

#include <cstdint>

constexpr std::uint32_t kNiLegacyDataLinkVersion = NiStream::GetVersion(10, 1, 0, 104);

inline bool NiIsLegacyDataFile(const NiStream& stream) {
    return stream.GetFileVersion() < kNiLegacyDataLinkVersion;
}

// Reads the data link of an older file; true for newer files (nothing to read).
inline bool NiLoadLegacyDataLink(NiStream& stream) {
    return !NiIsLegacyDataFile(stream) || stream.ReadLinkId();
}

// The object of the kept data link as `Data`; a link to another kind of object marks the
// file damaged and gives false.
template <class Data> bool NiTakeLegacyData(NiStream& stream, Data*& data) {
    NiObject* linked = stream.TakeNextLinkedObject();
    data = NiDynamicCast<Data>(linked);
    if (linked && !data) {
        stream.MarkDamaged("controller's key data link names another kind of object");
        return false;
    }
    return true;
}

// In an older file: takes the kept data link and installs a collapsed `Interp` over it as
// interpolator `index` of the controller.
template <class Interp, class Data>
void NiResolveLegacyInterpolator(NiStream& stream, NiInterpController* controller,
                                 unsigned short index = 0) {
    Data* data = nullptr;
    if (!NiIsLegacyDataFile(stream) || !NiTakeLegacyData(stream, data)) {
        return;
    }
    NiPointer<Interp> interpolator = new Interp(data);
    controller->SetInterpolator(interpolator, index);
    interpolator->Collapse();
}
