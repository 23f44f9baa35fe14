#pragma once
// The older controller family that holds float keys itself instead of an interpolator
// (the roll controller derives from it).

#include "engine/animation/NiFloatData.h"
#include "engine/core/NiTimeController.h"

class NiFloatController : public NiTimeController {
    NiDeclareRTTI;

public:
    ~NiFloatController() override;

    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* data) { m_spFloatData = data; }
    // The key array with its count, type and key size; null and zeros without data.
    NiAnimKey* GetKeys(unsigned int& count, NiKeyType& type, unsigned char& size) const;

    // After the controller part: the float data's link.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiFloatController() = default;
    // The clone gets a copy of the float data.
    void CopyFieldsInto(NiFloatController* clone, NiCloneContext& context) const;

    NiFloatDataPtr m_spFloatData;
};

NiSmartPointer(NiFloatController);
