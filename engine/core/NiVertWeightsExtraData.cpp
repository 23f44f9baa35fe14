#include "engine/core/NiVertWeightsExtraData.h"

#include "engine/core/NiStream.h"

#include <algorithm>

NiImplementRTTI(NiVertWeightsExtraData, NiExtraData);

namespace {
constexpr std::uint32_t kLastWeightsVersion = NiStream::GetVersion(5, 0, 0, 15);
} // namespace

NiObject* NiVertWeightsExtraData::CreateObject() {
    return new NiVertWeightsExtraData;
}

NiObject* NiVertWeightsExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiVertWeightsExtraData;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiVertWeightsExtraData::LoadBinary(NiStream& stream) {
    if (!NiExtraData::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() > kLastWeightsVersion) {
        return true;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    if (!in.ReadUInt32(count)) {
        return false;
    }
    // Skipped in small pieces: a damaged count ends at the end of the data.
    std::uint32_t skip[256];
    while (count > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(count, 256);
        if (!in.ReadValues(skip, n)) {
            return false;
        }
        count -= n;
    }
    return true;
}

void NiVertWeightsExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    // Nothing of its own is kept: after the base's lines, its class header only.
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiVertWeightsExtraData"));
}
