#pragma once
// The game's toon (outline) shading set-up: IJqShader, the interface of shader
// registration objects that attach their shaders to a model's geometry, and
// WdRkToonRegister_v2, which owns the two outline shaders (static and skinned), marks the
// geometry it handles and gives it the shared settings record. The start-up makes one,
// tells it the shader folder, sets it up with the renderer and hands it the settings;
// the character code applies it to every character model (20 bones per partition, 4 per
// vertex).

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiRTTI.h"
#include "engine/shaders/WdRkCatoonShader.h"
#include "engine/shaders/WdRkToonExtraData.h"

#include <cstdint>
#include <string>

class NiAVObject;
class NiDX9ShaderDeclaration;
class NiGeometry;
class NiNode;
class NiObjectNET;
class NiRenderer;
class NiRendererSpecificProperty;

class IJqShader : public NiRefObject {
    NiDeclareRootRTTI;

public:
    IJqShader();
    ~IJqShader() override;

    // Enables the shading when the renderer is the Direct3D 9 renderer, runs vertex
    // programs above version 1.0 and skins in hardware; then makes the shaders. False
    // (disabled) otherwise.
    bool Setup(NiRenderer* renderer);
    virtual void CreateShaders(NiRenderer*) {}
    // Whether the object takes the shading (adding what marks it); false in this base.
    virtual bool AcceptObject(NiObjectNET*) { return false; }
    // Attaches the static or skinned outline shader to the geometry; a skinned one
    // without a skin partition gets one made and its buffers prepared.
    virtual bool AttachToGeometry(NiGeometry* geometry, NiRenderer* renderer,
                                  std::uint32_t bonesPerPartition, std::uint32_t bonesPerVertex);
    // Every geometry below the node, recursively (nothing when disabled).
    void ApplyToTree(NiNode* node, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                     std::uint32_t bonesPerVertex);
    // The entry point for a model: the children of the root, then the renderer's
    // precache and the root's properties. False (nothing done) when disabled.
    bool ApplyToModel(NiNode* root, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                      std::uint32_t bonesPerVertex);

    bool IsEnabled() const { return m_bEnabled; }
    bool GetShadeSkinned() const { return m_bShadeSkinned; }
    void SetShadeSkinned(bool shade) { m_bShadeSkinned = shade; }
    WdRkCatoonShader* GetSkinnedShader() const { return m_spSkinnedShader; }
    WdRkCatoonShader* GetStaticShader() const { return m_spStaticShader; }
    NiDX9ShaderDeclaration* GetSkinnedDeclaration() const;
    NiDX9ShaderDeclaration* GetStaticDeclaration() const;

protected:
    void WalkChildren(NiNode* node, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                      std::uint32_t bonesPerVertex);

    bool m_bEnabled = false;
    bool m_bShadeSkinned = true;
    NiPointer<NiRendererSpecificProperty> m_spRendererProperty;
    NiPointer<NiDX9ShaderDeclaration> m_spSkinnedDeclaration;
    NiPointer<NiDX9ShaderDeclaration> m_spStaticDeclaration;
    WdRkCatoonShaderPtr m_spSkinnedShader;
    WdRkCatoonShaderPtr m_spStaticShader;
};

class WdRkToonRegister_v2 : public IJqShader {
    NiDeclareRTTI;

public:
    // Registers the NIF loaders of the settings record and the marker, and makes the
    // marker ("JQTR_IS").
    WdRkToonRegister_v2();
    ~WdRkToonRegister_v2() override;

    // The folder the outline programs are read from.
    void SetShaderFolder(const char* folder) { m_kShaderFolder = folder ? folder : ""; }
    const std::string& GetShaderFolder() const { return m_kShaderFolder; }
    // Holds the shared settings and names them "RTSEV2".
    void SetSettings(WdRkToonExtraData* settings);
    WdRkToonExtraData* GetSettings() const { return m_spSettings; }
    JQTR_ISShader_v2* GetMarker() const { return m_spMarker; }

    // The declarations (static: position, normal, texture set 0; skinned: position,
    // three blend weights, blend indices, normal, texture sets 0 and 1) and the two
    // outline shaders, "WdRkToonNoAni" and "WdRkToonAni".
    void CreateShaders(NiRenderer* renderer) override;
    // A null object is refused, and so is a particle system below a parent; else the
    // marker and the settings are added where absent.
    bool AcceptObject(NiObjectNET* object) override;

private:
    WdRkToonExtraDataPtr m_spSettings;
    JQTR_ISShader_v2Ptr m_spMarker;
    std::string m_kShaderFolder;
};

using IJqShaderPtr = NiPointer<IJqShader>;
using WdRkToonRegister_v2Ptr = NiPointer<WdRkToonRegister_v2>;
