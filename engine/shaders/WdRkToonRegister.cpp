/*
 * Attaches outline shaders to the geometry of a model and prepares skinned meshes for drawing with
 * them. Setup decides once whether the renderer is capable and has the derived class build its
 * shaders; the enabled flag it leaves gates the later calls. ApplyToModel then walks the tree, and
 * AttachToGeometry asks AcceptObject about each geometry before choosing the static or skinned
 * shader. The shader folder must be set before Setup, because CreateShaders reads it, and the
 * settings before a model is applied, because AcceptObject hands them out.
 */
#include "engine/shaders/WdRkToonRegister.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRendererSpecificProperty.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiParticles.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"

NiImplementRootRTTI(IJqShader);
NiImplementRTTI(WdRkToonRegister_v2, IJqShader);

namespace {

// Vertex programs above version 1.0 (vs_1_1 and later).
constexpr std::uint32_t kToonVertexShaderVersion10 = 0xFFFE0100u;

// One vertex element: the shader input register it feeds, the mesh data it comes from and its
// storage format.
struct ToonDeclarationEntry {
    std::uint32_t m_uiRegister;
    std::uint32_t m_uiInput;
    std::uint32_t m_uiType;
};

// Entries are numbered in list order, and the list's length sizes the declaration. Null when the
// declaration can't be created.
NiDX9ShaderDeclaration* MakeToonDeclaration(NiDX9Renderer* renderer,
                                            std::initializer_list<ToonDeclarationEntry> entries) {
    NiDX9ShaderDeclaration* declaration =
        NiDX9ShaderDeclaration::Create(renderer, static_cast<std::uint32_t>(entries.size()), 1);
    if (!declaration) {
        return nullptr;
    }
    std::uint32_t index = 0;
    for (const ToonDeclarationEntry& entry : entries) {
        declaration->SetEntry(index++, entry.m_uiRegister, entry.m_uiInput, entry.m_uiType, 0);
    }
    return declaration;
}

} // namespace

// --- IJqShader ---------------------------------------------------------------------------

IJqShader::IJqShader() = default;

// Defined here because the header only forward-declares the property and declaration classes,
// whose full types the smart pointers need to release them.
IJqShader::~IJqShader() = default;

NiDX9ShaderDeclaration* IJqShader::GetSkinnedDeclaration() const {
    return m_spSkinnedDeclaration;
}

NiDX9ShaderDeclaration* IJqShader::GetStaticDeclaration() const {
    return m_spStaticDeclaration;
}

bool IJqShader::Setup(NiRenderer* renderer) {
    auto* d3d = NiDynamicCast<NiDX9Renderer>(renderer);
    // Version 1.0 itself is refused: 0xFFFE0100 fails the test, while vs_1_1, 0xFFFE0101, passes.
    if (!d3d || d3d->GetVertexShaderVersion() <= kToonVertexShaderVersion10 ||
        (d3d->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0) {
        m_bEnabled = false;
        return false;
    }
    m_bEnabled = true;
    m_spRendererProperty = new NiRendererSpecificProperty;
    CreateShaders(renderer);
    return true;
}

// AcceptObject runs before the shaders are looked at, so a geometry can gain its extra data and
// still get false here because the shader it needs is absent.
bool IJqShader::AttachToGeometry(NiGeometry* geometry, NiRenderer* renderer,
                                 std::uint32_t bonesPerPartition, std::uint32_t bonesPerVertex) {
    if (!m_bEnabled || !geometry || !AcceptObject(geometry)) {
        return false;
    }
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    if (!skin) {
        if (!m_spStaticShader) {
            return false;
        }
        NiShaderFactory::ApplyShader(geometry, m_spStaticShader);
        return true;
    }
    if (!m_spSkinnedShader) {
        return false;
    }
    // Switching skinned shading off skips only the shader; the partition and buffers below are
    // still prepared and the result is still true.
    if (m_bShadeSkinned) {
        NiShaderFactory::ApplyShader(geometry, m_spSkinnedShader);
    }
    // A mesh that already has a partition needs no further preparation, so applying the shading
    // again doesn't rebuild it.
    if (skin->GetSkinPartition()) {
        return true;
    }
    auto* data = NiDynamicCast<NiTriBasedGeomData>(geometry->GetModelData());
    if (data && skin->GetSkinData()) {
        // The smart pointer frees the partition if making it fails, and the skin then stays
        // without one. Both counts are narrowed to a byte, so they must stay below 256 (300 would
        // become 44), and the skinned program has registers for 20 bones at most.
        NiPointer<NiSkinPartition> partition = new NiSkinPartition;
        if (partition->MakePartitions(*data, *skin->GetSkinData(),
                                      static_cast<std::uint8_t>(bonesPerPartition),
                                      static_cast<std::uint8_t>(bonesPerVertex), true)) {
            skin->SetSkinPartition(partition);
        }
    }
    // Set ahead of the precache call, so that the data is already marked as unchanging when its
    // buffers are prepared.
    if (NiGeometryData* model = geometry->GetModelData()) {
        model->SetConsistency(NiGeometryData::STATIC);
    }
    if (auto* d3d = NiDynamicCast<NiDX9Renderer>(renderer)) {
        d3d->PrecacheGeometry(geometry, bonesPerPartition, bonesPerVertex);
    }
    return true;
}

// Recursion goes through ApplyToTree for inner nodes. The result of AttachToGeometry is ignored,
// so one refused geometry doesn't stop its siblings from being shaded.
void IJqShader::WalkChildren(NiNode* node, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                             std::uint32_t bonesPerVertex) {
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        NiAVObject* child = node->GetAt(i);
        if (auto* geometry = NiDynamicCast<NiGeometry>(child)) {
            AttachToGeometry(geometry, renderer, bonesPerPartition, bonesPerVertex);
        } else if (auto* inner = NiDynamicCast<NiNode>(child)) {
            ApplyToTree(inner, renderer, bonesPerPartition, bonesPerVertex);
        }
    }
}

// Called directly, this does neither the final precache nor the property update that ApplyToModel
// adds after its walk.
void IJqShader::ApplyToTree(NiNode* node, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                            std::uint32_t bonesPerVertex) {
    if (m_bEnabled && node) {
        WalkChildren(node, renderer, bonesPerPartition, bonesPerVertex);
    }
}

bool IJqShader::ApplyToModel(NiNode* root, NiRenderer* renderer, std::uint32_t bonesPerPartition,
                             std::uint32_t bonesPerVertex) {
    if (!m_bEnabled || !root) {
        return false;
    }
    WalkChildren(root, renderer, bonesPerPartition, bonesPerVertex);
    // Done once after the walk, when the skinned meshes in the tree have been handed to the
    // renderer.
    if (auto* d3d = NiDynamicCast<NiDX9Renderer>(renderer)) {
        d3d->PerformPrecache();
    }
    root->UpdateProperties();
    return true;
}

// --- WdRkToonRegister_v2 -----------------------------------------------------------------

WdRkToonRegister_v2::WdRkToonRegister_v2() {
    // Removing an earlier entry first lets a second register object be made without leaving two
    // loaders under one name.
    NiStream::UnregisterLoader("WdRkToonExtraData");
    NiStream::RegisterLoader("WdRkToonExtraData", &WdRkToonExtraData::CreateObject);
    NiStream::UnregisterLoader("JQTR_ISShader_v2");
    NiStream::RegisterLoader("JQTR_ISShader_v2", &JQTR_ISShader_v2::CreateObject);
    m_spMarker = new JQTR_ISShader_v2;
    m_spMarker->SetName(JQTR_ISShader_v2::MARKER_NAME);
}

WdRkToonRegister_v2::~WdRkToonRegister_v2() = default;

// Geometry that already carries a record of this name keeps it, as AcceptObject adds one only
// where it is absent; new settings reach only geometry handled afterwards. Null releases the held
// record.
void WdRkToonRegister_v2::SetSettings(WdRkToonExtraData* settings) {
    m_spSettings = settings;
    if (settings) {
        settings->SetName(WdRkToonExtraData::SETTINGS_NAME);
    }
}

// Both shaders are the same class and differ in declaration and name. Position, normal and the
// first texture set use registers 0, 3 and 5 in both layouts; the skinned one adds blend data in 1
// and 2 and a second texture set in 6.
void WdRkToonRegister_v2::CreateShaders(NiRenderer* renderer) {
    auto* d3d = NiDynamicCast<NiDX9Renderer>(renderer);
    using D = NiD3DShaderDeclaration;
    m_spStaticDeclaration = MakeToonDeclaration(d3d, {{0, D::IP_POSITION, D::SPTYPE_FLOAT3},
                                                      {3, D::IP_NORMAL, D::SPTYPE_FLOAT3},
                                                      {5, D::IP_TEXCOORD0, D::SPTYPE_FLOAT2}});
    m_spStaticShader = new WdRkCatoonShader(m_kShaderFolder.c_str());
    m_spStaticShader->SetShaderDecl(m_spStaticDeclaration);
    m_spStaticShader->SetName("WdRkToonNoAni");

    m_spSkinnedDeclaration =
        MakeToonDeclaration(d3d, {{0, D::IP_POSITION, D::SPTYPE_FLOAT3},
                                  {1, D::IP_BLENDWEIGHTS, D::SPTYPE_FLOAT3},
                                  {2, D::IP_BLENDINDICES, D::SPTYPE_UBYTECOLOR},
                                  {3, D::IP_NORMAL, D::SPTYPE_FLOAT3},
                                  {5, D::IP_TEXCOORD0, D::SPTYPE_FLOAT2},
                                  {6, D::IP_TEXCOORD1, D::SPTYPE_FLOAT2}});
    m_spSkinnedShader = new WdRkCatoonShader(m_kShaderFolder.c_str());
    m_spSkinnedShader->SetShaderDecl(m_spSkinnedDeclaration);
    m_spSkinnedShader->SetName("WdRkToonAni");
}

// An object without a parent skips the particle test and gets no marker, but still receives the
// settings. Marker and settings are single shared objects, so changing a settings field affects
// all geometry that carries that record.
bool WdRkToonRegister_v2::AcceptObject(NiObjectNET* object) {
    if (!object) {
        return false;
    }
    const auto* placed = NiDynamicCast<NiAVObject>(object);
    if (placed && placed->GetParent()) {
        if (NiDynamicCast<NiParticles>(object)) {
            return false;
        }
        if (!object->GetExtraData(JQTR_ISShader_v2::MARKER_NAME)) {
            object->AddExtraData(JQTR_ISShader_v2::MARKER_NAME, m_spMarker);
        }
    }
    // The lookup uses the record's current name, so renaming it after models were shaded would
    // make this test miss the copy they already carry.
    if (m_spSettings && !object->GetExtraData(m_spSettings->GetName())) {
        object->AddExtraData(m_spSettings->GetName(), m_spSettings);
    }
    return true;
}
