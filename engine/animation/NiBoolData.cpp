/*
 * Loads bool keys from a stream: newer files go through the shared key loader, older ones give a
 * count and records read as step keys.
 */
#include "engine/animation/NiBoolData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBoolData, NiObject);

bool NiBoolData::LoadBinary(NiStream& stream) {
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 1, 0, 104)) {
        return NiKeyChannelData::LoadBinary(stream);
    }
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    std::uint32_t count = 0;
    return stream.GetInputStream()->ReadUInt32(count) &&
           m_kKeys.LoadRecords(stream, count, STEPKEY);
}
