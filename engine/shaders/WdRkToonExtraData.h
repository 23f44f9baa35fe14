#pragma once
// The toon outline settings a geometry carries (one shared record, named "RTSEV2", on
// every character geometry), and the marker that says the toon shading handled a
// geometry. Both are NIF records; the settings' camera is set at run time and never
// read from a file.

#include "engine/core/NiColor.h"
#include "engine/core/NiExtraData.h"

class NiCamera;
class NiPoint3;

class WdRkToonExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    // The name the shared record goes by on every geometry.
    static constexpr const char* SETTINGS_NAME = "RTSEV2";

    WdRkToonExtraData() = default;
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& context) override;
    // Record: on, self texture (1 byte each), line colour r, g, b, a, line size, the
    // camera slot (4 bytes, written 0, skipped when read), enable length, colour and size
    // revision (1 byte each), revision near and far.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

    // The outline of a geometry whose world translation is the point, seen from the
    // settings' camera: false when the point lies beyond the enable length (no outline).
    // Otherwise the width (the line size times the distance, narrowed toward the far
    // revision distance when the size revision is on) and the revision fraction t (the
    // distance's share between the near and the far revision distances; the revisions
    // apply where t >= 0). Without a camera: the bare line size and t = -1.
    bool OutlineAt(const NiPoint3& kWorld, float& fWidth, float& fRevision) const;

    bool m_bOn = true;
    float m_fRevisionNear = 1.0f;
    float m_fRevisionFar = 10000.0f;
    bool m_bLineColorRevision = false;
    bool m_bLineSizeRevision = false;
    bool m_bSelfTexture = false;
    NiColorA m_kLineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fLineSize = 0.11f;
    float m_fLineEnableLength = 10000.0f;
    NiCamera* m_pCamera = nullptr; // not held: the application's camera outlives it
};

NiSmartPointer(WdRkToonExtraData);

// A geometry carrying this was handled by the toon shading. No fields of its own.
class JQTR_ISShader_v2 : public NiExtraData {
    NiDeclareRTTI;

public:
    static constexpr const char* MARKER_NAME = "JQTR_IS";

    JQTR_ISShader_v2() = default;
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& context) override;
    // Two markers are equal whenever the other exists.
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(JQTR_ISShader_v2);
