#pragma once
// The field scene's three ground-marker models, written by our decal-model writer into a
// data folder: the scene's set-up needs them. One can be left out.

#include "tests/support/TestDataRoot.h"
#include "tools/decalmodel/DecalModelWriter.h"

#include <string>
#include <vector>

inline const char* const kFieldMarkerFiles[] = {
    "ResSystem/Misc/MoveTargetPoint.nif",
    "ResSystem/Misc/CharSelectMark.nif",
    "ResSystem/Misc/SkillAreaMark.nif",
};

// False when a model could not be written.
inline bool WriteFieldMarkers(const TestDataRoot& kData, const char* pcSkipped = nullptr) {
    for (const char* path : kFieldMarkerFiles) {
        if (pcSkipped && std::string(path) == pcSkipped) {
            continue;
        }
        DecalModelSpec spec;
        spec.m_kObjectName = "Plane01";
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!WriteDecalModelNif(spec, bytes, error)) {
            return false;
        }
        kData.WriteBytes(path, bytes);
    }
    return true;
}
