// Configuration files (".conf", the profile format) are files of the data folder: whatever
// they hold, the profile reader finds a value or none, never longer than the line it came
// from nor than 255 characters, and loading the file into registered configuration
// objects of every value type a file can set ends with success, whatever the values.

#include "engine/core/NiLight.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ProfileFile.h"
#include "world/CBaseObject.h"
#include "world/CWorldConfig.h"
#include "world/WorldConfigList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace world_config_target {

namespace {

using fuzzing::Check;

// A configuration object with one property of each type a file can set.
class FuzzTuning : public CRTTIClass<FuzzTuning, CBaseObject> {
public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    static void RegisterClassDesc() {
        CBaseObject::RegisterClassDesc();
        ms_pkClassDesc = CRTTIClassDesc::Make(
            "class FuzzTuning", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
                desc.AddProperty("Enable", &FuzzTuning::GetEnable, &FuzzTuning::SetEnable);
                desc.AddProperty("Glowness", &FuzzTuning::GetFloat, &FuzzTuning::SetFloat);
                desc.AddProperty("NumBlurring", &FuzzTuning::GetCount, &FuzzTuning::SetCount);
                desc.AddProperty("Offset", &FuzzTuning::GetOffset, &FuzzTuning::SetOffset);
            });
    }
    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool value) { m_bEnable = value; }
    float GetFloat() const { return m_fValue; }
    void SetFloat(float value) { m_fValue = value; }
    unsigned int GetCount() const { return m_uiCount; }
    void SetCount(unsigned int value) { m_uiCount = value; }
    int GetOffset() const { return m_iOffset; }
    void SetOffset(int value) { m_iOffset = value; }

private:
    bool m_bEnable = false;
    float m_fValue = 0.0f;
    unsigned int m_uiCount = 0;
    int m_iOffset = 0;
};
const CRTTIClassDesc* FuzzTuning::ms_pkClassDesc = nullptr;

struct FuzzConfigObjects {
    FuzzConfigObjects() {
        CWorldConfig::RegisterClassDesc();
        FuzzTuning::RegisterClassDesc();
        m_kWorld.SetName("WorldSetting");
        m_kWorld.SetNodeAndLight(m_spNode, m_spLight);
        m_kTuning.SetName("GlowScreenEffect");
        m_kList.Add(&m_kWorld);
        m_kList.Add(&m_kTuning);
    }
    NiNodePtr m_spNode = new NiNode;
    NiPointer<NiDirectionalLight> m_spLight = new NiDirectionalLight;
    CWorldConfig m_kWorld;
    FuzzTuning m_kTuning;
    WorldConfigList m_kList;
};

} // namespace

// Longest input: a configuration text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static FuzzConfigObjects objects;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    platform::ProfileFile profile;
    profile.Parse(text);
    Check(profile.GetSectionCount() <= size);
    for (const char* section : {"WorldSetting", "GlowScreenEffect", ""}) {
        for (const char* key : {"Ground_DL_Enable", "Enable", "NumBlurring", ""}) {
            if (const std::string* value = profile.Find(section, key)) {
                Check(value->size() < size);
            }
        }
    }

    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Fuzz.conf", data, size);
    const std::string value =
        platform::GetPrivateProfileString("GlowScreenEffect", "Glowness", "d", "fuzz.conf");
    Check(value.size() <= platform::kProfileValueLength);
    Check(objects.m_kList.Load("FUZZ.conf"));
    Check(objects.m_kWorld.GetGroundLightEnabled() == objects.m_spLight->GetSwitchState());
    return 0;
}

} // namespace world_config_target
