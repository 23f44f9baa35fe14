#pragma once
// Support for the controller, sequence and manager tests: concrete stand-ins for the
// abstract interpolator controllers, interpolators that record what they were asked, the
// controller part of hand-made bodies, a small skeleton and sequences written by the KF
// writer.

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiFloatController.h"
#include "engine/animation/NiSingleInterpController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "tests/engine/animation/BlendTestSupport.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tools/kf/KfWriter.h"

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

// The sequence tests name the class and its states often.
using Seq = NiControllerSequence;

// A float controller whose animated value is its own member, written like the transform
// controller writes transforms: every frame at the invalid time while a manager drives
// it, otherwise through the update gate.
class TestFloatController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    explicit TestFloatController(const char* id = nullptr) : m_kID(id) {}
    static NiObject* CreateObject() { return new TestFloatController; }

    void Update(float time) override {
        if (GetManagerControlled()) {
            m_fLastScaledTime = -FLT_MAX;
        } else if (ShouldSkipUpdate(time)) {
            return;
        }
        float value = 0.0f;
        if (m_spInterpolator && m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value)) {
            m_fValue = value;
        }
    }
    void GetTargetFloatValue(float& value) const override { value = m_fValue; }
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override { return target != nullptr; }
    const char* GetControllerID() const override { return m_kID.Get(); }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestFloatController(m_kID.Get());
        CopyFieldsInto(clone, context);
        clone->m_fValue = m_fValue;
        return clone;
    }

    float m_fValue = 0.0f;
    NiHeapString m_kID;
};

class TestPoint3Controller : public NiPoint3InterpController {
    NiDeclareRTTI;

public:
    void Update(float) override {}
    void GetTargetPoint3Value(NiPoint3& value) const override { value = m_kValue; }
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override { return target != nullptr; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestPoint3Controller;
        CopyFieldsInto(clone, context);
        return clone;
    }
    NiPoint3 m_kValue;
};

class TestBoolController : public NiBoolInterpController {
    NiDeclareRTTI;

public:
    void Update(float) override {}
    void GetTargetBoolValue(bool& value) const override { value = m_bValue; }
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override { return target != nullptr; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestBoolController;
        CopyFieldsInto(clone, context);
        return clone;
    }
    bool m_bValue = false;
};

// An extra-data controller over floats, streamed under its own class name.
class TestExtraDataController : public NiExtraDataController {
    NiDeclareRTTI;

public:
    explicit TestExtraDataController(const char* name = nullptr) : NiExtraDataController(name) {}
    static NiObject* CreateObject() { return new TestExtraDataController; }
    void Update(float) override {}
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short) override { return nullptr; }
    void SynchronizePoseInterpolator(NiInterpolator*, unsigned short) override {}
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short, bool, bool, float,
                                                   unsigned char) const override {
        return nullptr;
    }
    bool InterpolatorIsCorrectType(NiInterpolator*, unsigned short) const override { return true; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestExtraDataController;
        CopyFieldsInto(clone, context);
        return clone;
    }
};

class TestFloatKeysController : public NiFloatController {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject() { return new TestFloatKeysController; }
    void Update(float) override {}
    bool TargetIsRequiredType() const override { return true; }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new TestFloatKeysController;
        CopyFieldsInto(clone, context);
        return clone;
    }
};

// A transform interpolator that records the times it is asked for and answers a fixed
// transform; optionally one that must be asked every frame (as a look-at is).
class RecordingTransformInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    explicit RecordingTransformInterpolator(const NiQuatTransform& value, bool constant = false)
        : m_kValue(value), m_bConstant(constant) {}
    bool UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value) override {
        m_kTimes.push_back(time);
        value = m_kValue;
        return true;
    }
    bool IsTransformValueSupported() const override { return true; }
    bool NeedsConstantUpdate() const override { return m_bConstant; }

    NiQuatTransform m_kValue;
    bool m_bConstant;
    std::vector<float> m_kTimes;
};

// A transform with only the given parts valid.
inline NiQuatTransform PartialTransform(const NiPoint3* translate, const NiQuaternion* rotate,
                                        const float* scale) {
    NiQuatTransform value;
    if (translate) {
        value.SetTranslate(*translate);
    }
    if (rotate) {
        value.SetRotate(*rotate);
    }
    if (scale) {
        value.SetScale(*scale);
    }
    return value;
}

// The interpolator-controller part of a body of `version`: the time-controller fields
// and the manager-controlled byte where the version has it.
inline NifBytes InterpControllerBody(std::uint32_t version, std::uint16_t flags,
                                     std::uint8_t managerByte = 0,
                                     std::uint32_t target = NiStream::NULL_LINKID,
                                     float low = 0.0f, float high = 2.0f, float frequency = 1.0f) {
    NifBytes body = ObjectBody(version);
    body.Link(NiStream::NULL_LINKID).U16(flags).F32(frequency).F32(0.0f).F32(low).F32(high).Link(target);
    if (version >= NiStream::GetVersion(10, 1, 0, 104) &&
        version <= NiStream::GetVersion(10, 1, 0, 108)) {
        body.U8(managerByte);
    }
    return body;
}

// A single-interpolator controller's part: the interpolator link follows from 10.1.0.104.
inline NifBytes SingleInterpControllerBody(std::uint32_t version, std::uint16_t flags,
                                           std::uint8_t managerByte = 0,
                                           std::uint32_t interpolator = NiStream::NULL_LINKID,
                                           std::uint32_t target = NiStream::NULL_LINKID,
                                           float low = 0.0f, float high = 2.0f,
                                           float frequency = 1.0f) {
    NifBytes body = InterpControllerBody(version, flags, managerByte, target, low, high, frequency);
    if (version >= NiStream::GetVersion(10, 1, 0, 104)) {
        body.Link(interpolator);
    }
    return body;
}

// Gives a controller made by hand a key range (0 to 10 s), so its updates pass the gate.
inline void OpenKeyRange(NiTimeController* controller) {
    controller->SetBeginKeyTime(0.0f);
    controller->SetEndKeyTime(10.0f);
}

// A clone whose objects keep their names (as the actor manager clones models).
inline NiObjectPtr CloneKeepingNames(NiObject* object) {
    NiCloneContext context;
    context.m_eCopyType = COPY_EXACT;
    return object->CloneInContext(context);
}

// A whole file of `version` (header line included) whose first object is the top one.
inline std::vector<std::uint8_t> WholeFile(std::uint32_t version,
                                           const std::vector<HandObject>& objects) {
    NifBytes header;
    header.Header(version, 0);
    std::vector<std::uint8_t> bytes = header.Bytes();
    bytes.resize(bytes.size() - 4); // the body starts with its own object count
    const std::vector<std::uint8_t> body = BuildFileBody(version, objects, {0});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A skeleton as exported models have it: "Scene Root" above the accumulation root
// "Bip01", which holds "Spine" and "Arm"; every bone starts with a transform
// controller of its own, as the model file gives it.
struct TestSkeleton {
    TestSkeleton() {
        m_spRoot = new NiNode;
        m_spRoot->SetName("Scene Root");
        m_pkBip = Bone(m_spRoot, "Bip01", NiPoint3(0, 0, 1));
        m_pkSpine = Bone(m_pkBip, "Spine", NiPoint3(0, 0, 2));
        m_pkArm = Bone(m_pkSpine, "Arm", NiPoint3(1, 0, 0));
    }
    static NiNode* Bone(NiNode* parent, const char* name, const NiPoint3& at) {
        NiNode* bone = new NiNode;
        bone->SetName(name);
        bone->SetTranslate(at);
        NiTransformControllerPtr own = new NiTransformController;
        own->SetTarget(bone);
        parent->AttachChild(bone);
        return bone;
    }

    NiNodePtr m_spRoot;
    NiNode* m_pkBip;
    NiNode* m_pkSpine;
    NiNode* m_pkArm;
};

// A channel that moves an object along x from `from` at time 0 to `to` at `end`.
inline KfWriter::TransformChannel SlideChannel(const char* object, float from, float to,
                                               float end = 2.0f) {
    KfWriter::TransformChannel channel;
    channel.m_kObjectName = object;
    channel.m_kTranslations = {{0.0f, NiPoint3(from, 0, 0)}, {end, NiPoint3(to, 0, 0)}};
    return channel;
}

// A looping two-second sequence that slides every named object from `from` to `to`.
inline NiControllerSequencePtr SlideSequence(const char* name, const std::vector<const char*>& objects,
                                             float from, float to,
                                             const std::vector<KfWriter::TextKey>& keys = {}) {
    KfWriter writer(name);
    for (const char* object : objects) {
        writer.AddChannel(SlideChannel(object, from, to));
    }
    for (const KfWriter::TextKey& key : keys) {
        writer.AddTextKey(key.m_fTime, key.m_kText);
    }
    writer.SetKeyRange(0.0f, 2.0f);
    return writer.Build();
}

// A sequence without channels, with a key range and text keys.
inline NiControllerSequencePtr KeyedSequence(const char* name, float low, float high,
                                             const std::vector<KfWriter::TextKey>& keys,
                                             NiControllerSequence::CycleType cycle =
                                                 NiControllerSequence::LOOP) {
    KfWriter writer(name);
    for (const KfWriter::TextKey& key : keys) {
        writer.AddTextKey(key.m_fTime, key.m_kText);
    }
    writer.SetKeyRange(low, high);
    writer.SetCycleType(cycle);
    return writer.Build();
}

// --- hand-made sequence bodies ---

inline constexpr std::uint32_t kSeqV104 = NiStream::GetVersion(10, 1, 0, 104);
inline constexpr std::uint32_t kSeqV107 = NiStream::GetVersion(10, 1, 0, 107);
inline constexpr std::uint32_t kSeqV111 = NiStream::GetVersion(10, 1, 0, 111);
inline constexpr std::uint32_t kSeqV113 = NiStream::GetVersion(10, 1, 0, 113);
inline constexpr std::uint32_t kSeqV10301 = NiStream::GetVersion(10, 3, 0, 1);

// Text keys at 0.123456 ("hit") and -0.98765 ("back").
inline NifBytes SeqTextKeysBody(std::uint32_t version) {
    return ObjectBody(version).Str("").U32(2).F32(0.123456f).Str("hit").F32(-0.98765f).Str("back");
}

// A sequence "swing" of one channel (the float interpolator at 1) on "Arm"'s transform
// controller, with the text keys at 2 and, from 10.1.0.113, the palette at 3.
inline NifBytes SeqBody(std::uint32_t version) {
    NifBytes body = ObjectBody(version);
    body.Str("swing").U32(1).U32(4);
    body.Link(1).Link(NiStream::NULL_LINKID);
    if (version < kSeqV111) {
        body.Link(NiStream::NULL_LINKID).U16(0xBEEF);
    }
    if (version >= kSeqV113) {
        body.Link(3).I32(0).I32(-1).I32(4).I32(-1).I32(-1);
    } else {
        body.Str("Arm").Str("").Str("NiTransformController").Str("").Str("");
    }
    body.F32(0.5f).Link(2).U32(NiControllerSequence::CLAMP).F32(2.0f);
    if (version < kSeqV10301) {
        body.U32(0xDEADBEEF);
    }
    body.F32(0.25f).F32(1.75f);
    if (version < kSeqV107) {
        body.U8(1);
    }
    body.Link(NiStream::NULL_LINKID).Str("Bip01");
    if (version >= kSeqV113) {
        body.Link(3);
    }
    return body;
}

inline NifBytes SeqPaletteBody(std::uint32_t version) {
    const char strings[] = "Arm\0NiTransformController";
    NifBytes body = ObjectBody(version);
    body.U32(sizeof(strings)).Raw(strings, sizeof(strings)).U32(sizeof(strings));
    return body;
}

// Starts the libraries and registers the stand-ins.
class ControllerTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        NiStream::RegisterLoader("TestFloatController", &TestFloatController::CreateObject);
        NiStream::RegisterLoader("TestExtraDataController", &TestExtraDataController::CreateObject);
        NiStream::RegisterLoader("TestFloatKeysController", &TestFloatKeysController::CreateObject);
    }
};
