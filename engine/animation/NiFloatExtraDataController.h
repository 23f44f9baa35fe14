#pragma once
// The controllers that animate the value of an extra data object of their target, found
// by name: a float (NiFloatExtraDataController), one element of a float array
// (NiFloatsExtraDataController), three consecutive elements of one
// (NiFloatsExtraDataPoint3Controller) and a colour (NiColorExtraDataController). They
// write nothing while the target has no such extra data, and make no pose interpolator
// without it.

#include "engine/animation/NiExtraDataController.h"

#include <cstdint>

class NiFloatExtraDataController : public NiExtraDataController {
    NiDeclareRTTI;

public:
    NiFloatExtraDataController() = default;
    explicit NiFloatExtraDataController(const char* name) : NiExtraDataController(name) {}
    static NiObject* CreateObject() { return new NiFloatExtraDataController; }

    void Update(float time) override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Older files follow with the link of float data.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The float of the extra data; false without one.
    virtual bool GetExtraDataFloat(float& value) const;
};

NiSmartPointer(NiFloatExtraDataController);

// One element of a float array; the id is "<name>[<index>]".
class NiFloatsExtraDataController : public NiFloatExtraDataController {
    NiDeclareRTTI;

public:
    NiFloatsExtraDataController() = default;
    NiFloatsExtraDataController(const char* name, std::int32_t index)
        : NiFloatExtraDataController(name), m_iFloatsExtraDataIndex(index) {}
    ~NiFloatsExtraDataController() override;
    static NiObject* CreateObject() { return new NiFloatsExtraDataController; }

    std::int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(std::int32_t index) {
        m_iFloatsExtraDataIndex = index;
        m_kControllerID.Set(nullptr);
    }

    // An index outside the array changes nothing.
    void Update(float time) override;
    const char* GetControllerID() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // After the extra data name: the element index; older files then the float data link.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    bool GetExtraDataFloat(float& value) const override;

    std::int32_t m_iFloatsExtraDataIndex = -1;
    mutable NiHeapString m_kControllerID;
};

NiSmartPointer(NiFloatsExtraDataController);

// Three consecutive elements of a float array (x at the index); no older layout.
class NiFloatsExtraDataPoint3Controller : public NiFloatsExtraDataController {
    NiDeclareRTTI;

public:
    NiFloatsExtraDataPoint3Controller() = default;
    NiFloatsExtraDataPoint3Controller(const char* name, std::int32_t index)
        : NiFloatsExtraDataController(name, index) {}
    static NiObject* CreateObject() { return new NiFloatsExtraDataPoint3Controller; }

    void Update(float time) override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiFloatsExtraDataPoint3Controller);

class NiColorExtraDataController : public NiExtraDataController {
    NiDeclareRTTI;

public:
    NiColorExtraDataController() = default;
    explicit NiColorExtraDataController(const char* name) : NiExtraDataController(name) {}
    static NiObject* CreateObject() { return new NiColorExtraDataController; }

    void Update(float time) override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Older files follow with the link of colour data.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiColorExtraDataController);
