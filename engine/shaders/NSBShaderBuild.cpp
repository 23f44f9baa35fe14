// The binary shader's side of NSBShader: which implementation the renderer's hardware
// can run, and the NiBinaryShader made from it.

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBUtility.h"
#include "engine/shaders/NiBinaryShader.h"

#include <algorithm>
#include <vector>

namespace {

// A version of 0 asks for none: the lowest version of its kind.
constexpr std::uint32_t kNSBNoPixelVersion = 0xFFFF0000;
// Also stands in for a user version of 0, so a shader that names no user version is compared as
// 0xFFFE0000 against the user range of the caps.
constexpr std::uint32_t kNSBNoVertexVersion = 0xFFFE0000;

// A requirement's versions once zeros are replaced. Comparisons with the caps use these and not
// the raw fields, since a raw 0 would fall below any non-zero minimum.
struct NSBRequiredVersions {
    std::uint32_t m_uiPS;
    std::uint32_t m_uiVS;
    std::uint32_t m_uiUser;
};

NSBRequiredVersions GetNSBRequiredVersions(const NSBHardwareRequirements& requirements) {
    return {requirements.m_uiPSVersion ? requirements.m_uiPSVersion : kNSBNoPixelVersion,
            requirements.m_uiVSVersion ? requirements.m_uiVSVersion : kNSBNoVertexVersion,
            requirements.m_uiUserVersion ? requirements.m_uiUserVersion : kNSBNoVertexVersion};
}

} // namespace

void NSBShader::GetShaderCaps(NiDX9Renderer* renderer, NSBShaderCaps& caps) {
    caps = NSBShaderCaps{};
    // Without a renderer the caps stay all zero. No required version is ever 0 after the
    // replacement above, so CheckImplementation then refuses every implementation.
    if (!renderer) {
        return;
    }
    const NiDX9Renderer::ShaderCaps& source = renderer->GetShaderCaps();
    caps.m_uiMaxPSVersion = source.m_uiMaxPixelShaderVersion;
    caps.m_uiMinPSVersion = source.m_uiMinPixelShaderVersion;
    // The current version is capped at the maximum: a current 0xFFFF0300 with a maximum of
    // 0xFFFF0200 becomes 0xFFFF0200. The vertex and user versions below follow the same rule.
    caps.m_uiPSVersion = std::min(source.m_uiPixelShaderVersion, caps.m_uiMaxPSVersion);
    caps.m_uiMaxVSVersion = source.m_uiMaxVertexShaderVersion;
    caps.m_uiMinVSVersion = source.m_uiMinVertexShaderVersion;
    caps.m_uiVSVersion = std::min(source.m_uiVertexShaderVersion, caps.m_uiMaxVSVersion);
    caps.m_uiMaxUserVersion = source.m_uiMaxUserVersion;
    caps.m_uiMinUserVersion = source.m_uiMinUserVersion;
    caps.m_uiUserVersion = std::min(source.m_uiUserVersion, caps.m_uiMaxUserVersion);
    caps.m_uiPlatform = source.m_uiPlatform;
    caps.m_bSoftwareVP = renderer->GetSWVertexCapable();
}

// Tests run from platform to pixel, vertex and user version, and the first that fails gives 0.
// GetBestImplementation reads the software mark set here, so this has to run on an implementation
// before its mark is consulted.
std::uint32_t NSBShader::CheckImplementation(NSBImplementation* implementation,
                                             const NSBShaderCaps& caps) {
    if (!implementation) {
        return 0;
    }
    const NSBHardwareRequirements requirements = implementation->GetEffectiveRequirements();
    const NSBRequiredVersions required = GetNSBRequiredVersions(requirements);
    // Flags of 0 accept every platform; otherwise one shared bit is enough. Flags 0x6 pass on
    // platform 0x4 and fail on platform 0x1.
    if (requirements.m_uiPlatformFlags != 0 &&
        (requirements.m_uiPlatformFlags & caps.m_uiPlatform) == 0) {
        return 0;
    }
    if (required.m_uiPS > caps.m_uiMaxPSVersion) {
        return 0;
    }
    // An implementation that demands software processing skips the comparison with the maximum
    // vertex version, because the device's limit does not decide there. The minimum is still
    // tested further down.
    if (requirements.m_bSoftwareVPRequired) {
        if (!caps.m_bSoftwareVP) {
            return 0;
        }
        implementation->SetSoftwareVP(true);
    } else if (required.m_uiVS > caps.m_uiMaxVSVersion) {
        // The vertex version is beyond the device, so software processing is the only way left:
        // the implementation must accept it and the device must offer it.
        if (!requirements.m_bSoftwareVPAcceptable || !caps.m_bSoftwareVP) {
            return 0;
        }
        implementation->SetSoftwareVP(true);
    }
    // The lower bounds hold for software processing too. The user version has both its limits
    // tested here, as it has no software way round.
    if (required.m_uiPS < caps.m_uiMinPSVersion || required.m_uiVS < caps.m_uiMinVSVersion ||
        required.m_uiUser > caps.m_uiMaxUserVersion ||
        required.m_uiUser < caps.m_uiMinUserVersion) {
        return 0;
    }
    // Compared with the capped current versions, not the maximums. One differing version of the
    // three is enough to make the result 1.
    const bool exact = required.m_uiPS == caps.m_uiPSVersion &&
                       required.m_uiVS == caps.m_uiVSVersion &&
                       required.m_uiUser == caps.m_uiUserVersion;
    return exact ? 2 : 1;
}

NSBImplementation* NSBShader::GetBestImplementation(NiDX9Renderer* renderer) {
    NSBShaderCaps caps;
    GetShaderCaps(renderer, caps);
    return GetBestImplementation(caps);
}

// Works in two rounds. The first keeps what CheckImplementation accepts, judged by the maximum
// versions, and sets the software marks; the second returns the first of those that also fits the
// current versions. Index order decides, so a later implementation with higher versions is not
// weighed against an earlier one that fits.
NSBImplementation* NSBShader::GetBestImplementation(const NSBShaderCaps& caps) {
    std::vector<NSBImplementation*> usable;
    for (std::uint32_t i = 0; i < m_kImplementations.GetSize(); ++i) {
        NSBImplementation* implementation = m_kImplementations.GetAt(i);
        if (implementation && CheckImplementation(implementation, caps) != 0) {
            usable.push_back(implementation);
        }
    }
    for (NSBImplementation* implementation : usable) {
        const NSBRequiredVersions required =
            GetNSBRequiredVersions(implementation->GetEffectiveRequirements());
        // Stricter than the check before it: with a maximum of 0xFFFF0300 and a current version of
        // 0xFFFF0200, an implementation needing 0xFFFF0300 is usable but passed over here.
        const bool pixel =
            required.m_uiPS >= caps.m_uiMinPSVersion && required.m_uiPS <= caps.m_uiPSVersion;
        const bool user = required.m_uiUser >= caps.m_uiMinUserVersion &&
                          required.m_uiUser <= caps.m_uiUserVersion;
        // A vertex version above the current one still fits when the implementation was marked for
        // software processing and the device can do it.
        const bool vertex =
            required.m_uiVS >= caps.m_uiMinVSVersion &&
            (required.m_uiVS <= caps.m_uiVSVersion ||
             (caps.m_bSoftwareVP && implementation->GetSoftwareVP()));
        if (pixel && user && vertex) {
            return implementation;
        }
    }
    NiShaderFactory::ReportError(1, false, "* ERROR: Unable to find usable implementation for %s\n",
                                 m_kName.Get() ? m_kName.Get() : "");
    return nullptr;
}

// The caller owns the shader returned. The global constants are registered only while it is being
// set up: each way out after the registration releases them again, through `fail` or at the end.
NiBinaryShader* NSBShader::GetD3DShader(NiDX9Renderer* renderer, std::uint32_t requested) {
    const char* name = m_kName.Get() ? m_kName.Get() : "";
    NSBShaderCaps caps;
    GetShaderCaps(renderer, caps);

    NSBImplementation* implementation = nullptr;
    // BEST_IMPLEMENTATION, an index past the array and an empty slot all leave the pointer null,
    // which leads to the search for the best one below.
    if (requested != BEST_IMPLEMENTATION && requested < m_kImplementations.GetSize()) {
        implementation = m_kImplementations.GetAt(requested);
        if (implementation && CheckImplementation(implementation, caps) == 0) {
            ShaderDebugMessage("NSBShader::GetD3DShader - %s - Requested implementation (%d) "
                               "invalid on operating hardware.\n",
                               name, static_cast<int>(requested));
            implementation = nullptr;
        }
    }
    if (!implementation) {
        implementation = GetBestImplementation(caps);
    }
    if (!implementation) {
        ShaderDebugMessage("NSBShader::GetD3DShader - %s - Unable to find valid implementation "
                           "for hardware.\n",
                           name);
        return nullptr;
    }

    // The implementation's class name selects the type to create; when the create function gives
    // null, a plain NiBinaryShader is used.
    NiBinaryShader* shader = GetCreateBinaryShaderFunction()(implementation->GetClassName());
    if (!shader) {
        shader = new NiBinaryShader;
    }
    shader->SetD3DRenderer(renderer);
    shader->SetName(m_kName.Get());
    // Passes on the number as requested, not the index finally chosen. After a request for the
    // best one this is 0xFFFFFFFF.
    shader->SetImplementation(requested);

    shader->SetShaderUserDefinedDataSet(m_spUserData);
    shader->SetImplementationUserDefinedDataSet(implementation->GetUserDefinedDataSet());
    for (std::uint32_t i = 0; i < implementation->GetPassCount(); ++i) {
        // A pass that comes back null is skipped, and the others keep their own index.
        if (NSBPass* pass = implementation->GetPass(i, false)) {
            shader->SetPassUserDefinedDataSet(i, pass->GetUserDefinedDataSet());
        }
    }

    // A global that is missing or is no matrix is only logged; the shader is still built.
    if (!RegisterTextureStageGlobals(renderer, implementation)) {
        ShaderDebugMessage("NSBShader::GetD3DShader - %s - Failed to register global texture "
                           "stage variables.\n",
                           name);
    }
    // Shared exit for failures once the shader exists: it releases the globals and deletes the
    // shader, which nobody else has been given. The trace text must hold exactly one %s, filled
    // with the shader's name.
    const auto fail = [&](const char* trace) -> NiBinaryShader* {
        ShaderDebugMessage(trace, name);
        ReleaseTextureStageGlobals(renderer, implementation);
        delete shader;
        return nullptr;
    };
    if (!implementation->SetupNiBinaryShader(*shader, GetShaderDesc())) {
        return fail("NSBShader::GetD3DShader - %s - Failed to setup the binary shader.\n");
    }
    // Stays null when the implementation names no packing definition, and SetShaderDecl is then
    // called with null.
    NiD3DShaderDeclaration* declaration = nullptr;
    if (const char* packing = implementation->GetPackingDef()) {
        // Looks up without creating, so an unknown name ends in failure instead of adding a new
        // definition to this shader.
        NSBPackingDef* definition = GetPackingDef(packing, false);
        if (!definition) {
            return fail("NSBShader::GetD3DShader - %s - Failed to find packing definition for "
                        "implementation.\n");
        }
        declaration = definition->GetShaderDeclaration(renderer);
        if (!declaration) {
            return fail("NSBShader::GetD3DShader - %s - Failed to convert packing definition to "
                        "NiD3DShaderDeclaration.\n");
        }
    }
    shader->SetShaderDecl(declaration);
    if (!ReleaseTextureStageGlobals(renderer, implementation)) {
        ShaderDebugMessage("NSBShader::GetD3DShader - %s - Failed to release global texture "
                           "stage variables.\n",
                           name);
    }
    return shader;
}

// Registering and releasing share this walk, so both visit the same stages in the same order. A
// global named by two stages is visited twice in each, which keeps the two counts equal. A null
// implementation has nothing to visit and gives true.
template <class F>
bool NSBShader::ForEachGlobalStage(NSBImplementation* implementation, F&& function) {
    bool allFound = true;
    for (std::uint32_t p = 0; implementation && p < implementation->GetPassCount(); ++p) {
        NSBPass* pass = implementation->GetPass(p, false);
        for (std::uint32_t s = 0; pass && s < pass->GetStageCount(); ++s) {
            const NSBTextureStage* stage = pass->GetStage(s, false);
            // Only the source bits of the flags are compared; the mask removes the rest, which
            // would otherwise spoil the equality test.
            const std::uint32_t source =
                stage ? stage->GetTextureTransformFlags() & NiD3DTextureStage::TT_SOURCE_MASK : 0;
            if (source != NiD3DTextureStage::TT_SOURCE_GLOBAL) {
                continue;
            }
            NSBAttributeDesc* attribute =
                m_kGlobalAttributes.GetAttributeByName(stage->GetGlobalName());
            float matrix[16] = {};
            // Only a 4 x 4 matrix can serve as a texture transform.
            if (!attribute || !attribute->GetValue_Matrix4(matrix)) {
                // One missing global makes the result false but does not stop the walk, so the
                // remaining stages are still handled.
                allFound = false;
                continue;
            }
            function(*attribute, matrix);
        }
    }
    return allFound;
}

bool NSBShader::RegisterTextureStageGlobals(NiDX9Renderer*, NSBImplementation* implementation) {
    return ForEachGlobalStage(implementation, [](const NSBAttributeDesc& attribute,
                                                 const float* matrix) {
        // 64 is the size in bytes of the matrix, 16 floats of 4 bytes. The matrix is a local of
        // the walk, so the pointer is valid only during this call.
        RegisterGlobalShaderConstant(attribute.GetName(), attribute.GetType(), 64, matrix);
    });
}

bool NSBShader::ReleaseTextureStageGlobals(NiDX9Renderer*, NSBImplementation* implementation) {
    // Needs only the name, but the walk still reads the matrix, so exactly the attributes that
    // qualified for registration are released.
    return ForEachGlobalStage(implementation, [](const NSBAttributeDesc& attribute,
                                                 const float*) {
        ReleaseGlobalShaderConstant(attribute.GetName());
    });
}
