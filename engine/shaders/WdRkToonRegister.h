#pragma once
// The game's toon (outline) shading: its shader registration object and the settings
// every character shares. The registration is made at start-up, told the shader folder,
// set up with the renderer and handed the settings; the outline option switches the
// settings on and off. Drawing the outline comes with the toon shader itself; until then
// the registration keeps what it was given.

#include "engine/core/NiCamera.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>
#include <string>

class NiRenderer;

// Base of the game's shader registration objects.
class IJqShader : public NiRefObject {
    NiDeclareRootRTTI;

public:
    ~IJqShader() override = default;
};

class WdRkToonExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    WdRkToonExtraData() = default;

    bool m_bOn = false;
    bool m_bSelfTexture = false;
    NiColorA m_kLineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fLineSize = 0.0f;
    NiCamera* m_pCamera = nullptr; // not held: the application's camera outlives it
    float m_fLineEnableLength = 0.0f;
    bool m_bLineColorRevision = false;
    bool m_bLineSizeRevision = false;
    float m_fRevisionNear = 0.0f;
    float m_fRevisionFar = 0.0f;
};

using WdRkToonExtraDataPtr = NiPointer<WdRkToonExtraData>;

class WdRkToonRegister_v2 : public IJqShader {
    NiDeclareRTTI;

public:
    void SetShaderFolder(const char* folder) { m_kShaderFolder = folder ? folder : ""; }
    const std::string& GetShaderFolder() const { return m_kShaderFolder; }
    // Registers the toon shader with the renderer at the given slot value.
    void SetUp(NiRenderer* renderer, std::uint32_t value);
    void SetToonData(WdRkToonExtraData* data) { m_spToonData = data; }
    WdRkToonExtraData* GetToonData() const { return m_spToonData; }
    NiRenderer* GetRenderer() const { return m_pkRenderer; }
    std::uint32_t GetSetUpValue() const { return m_uiSetUpValue; }
    bool IsSetUp() const { return m_bSetUp; }

private:
    std::string m_kShaderFolder;
    NiRenderer* m_pkRenderer = nullptr;
    std::uint32_t m_uiSetUpValue = 0;
    bool m_bSetUp = false;
    WdRkToonExtraDataPtr m_spToonData;
};

using WdRkToonRegister_v2Ptr = NiPointer<WdRkToonRegister_v2>;
