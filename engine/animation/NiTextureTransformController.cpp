/*
 * Writes the value of a float interpolator into one member of a texture map's transform. The
 * shader flag, map index and member say what is animated; the map pointer and the controller id
 * are derived from them on demand and kept. Update and GetTargetFloatValue both reach the map
 * through FindAffectedMap, so the setters must drop the kept values whenever the choice or the
 * target makes them stale.
 */
#include "engine/animation/NiTextureTransformController.h"

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiTextureTransform.h"

#include <cstdio>

NiImplementRTTI(NiTextureTransformController, NiFloatInterpController);

namespace {

// Indexed by the member number, so the order must follow TransformMember: TT_ROTATE is 2 and takes
// the third name. These names become part of the controller id.
const char* const kTextureTransformMemberNames[] = {"TT_TRANSLATE_U", "TT_TRANSLATE_V",
                                                    "TT_ROTATE", "TT_SCALE_U", "TT_SCALE_V"};
constexpr std::uint32_t kTextureTransformMemberCount = 5;

} // namespace

NiTextureTransformController::~NiTextureTransformController() = default;

void NiTextureTransformController::SetAffectedMap(bool shaderMap, std::uint32_t index,
                                                  std::uint32_t member) {
    m_bShaderMap = shaderMap;
    m_uiMapIndex = index;
    m_eMember = member;
    // Both kept values depend on the fields just set. An old pointer would make FindAffectedMap go
    // on answering with the former map, and an old id would go on naming it.
    m_pkCachedMap = nullptr;
    m_kControllerID.Set(nullptr);
}

bool NiTextureTransformController::SetAffectedMap(NiTexturingProperty::Map* map,
                                                  NiTexturingProperty* property) {
    m_pkCachedMap = map;
    // With the cached pointer now null, the next FindAffectedMap goes back to the stored flag and
    // index, which are left as they were.
    if (!map) {
        m_kControllerID.Set(nullptr);
        return true;
    }
    // The property counts only while there is no target; an existing target is kept and searched
    // instead.
    if (property && !GetTarget()) {
        SetTarget(property);
        // SetTarget clears the cached map when the target changes, so the pointer has to be stored
        // again.
        m_pkCachedMap = map;
    }
    auto* target = NiDynamicCast<NiTexturingProperty>(GetTarget());
    if (!target) {
        return false;
    }
    const NiTexturingProperty::NiMapArray& maps = target->GetMaps();
    for (unsigned int i = 0; i < maps.GetSize(); ++i) {
        // Slots are compared by pointer, so a map with equal contents in another slot does not
        // match. An empty slot cannot match either, as map is not null here.
        if (maps.GetAt(i) == map) {
            m_bShaderMap = false;
            m_uiMapIndex = i;
            m_kControllerID.Set(nullptr);
            return true;
        }
    }
    for (unsigned int i = 0; i < target->GetShaderArrayCount(); ++i) {
        if (target->GetShaderMap(i) == map) {
            m_bShaderMap = true;
            m_uiMapIndex = i;
            m_kControllerID.Set(nullptr);
            return true;
        }
    }
    return false;
}

// A null result is not remembered as an answer: the next call looks again, so a map put into the
// slot later is still found.
NiTexturingProperty::Map* NiTextureTransformController::FindAffectedMap() {
    if (m_pkCachedMap) {
        return m_pkCachedMap;
    }
    const auto* target = NiDynamicCast<NiTexturingProperty>(GetTarget());
    if (!target) {
        return nullptr;
    }
    if (m_bShaderMap) {
        m_pkCachedMap = target->GetShaderMap(m_uiMapIndex);
    } else if (m_uiMapIndex < target->GetMaps().GetSize()) {
        m_pkCachedMap = target->GetMap(m_uiMapIndex);
    }
    return m_pkCachedMap;
}

void NiTextureTransformController::Update(float time) {
    float value = 0.0f;
    // The interpolator is asked first; without a value to write, neither the map nor its transform
    // is touched.
    if (!UpdateFloatValue(time, value)) {
        return;
    }
    NiTexturingProperty::Map* map = FindAffectedMap();
    if (!map) {
        return;
    }
    NiTextureTransform* transform = map->GetTextureTransform();
    if (!transform) {
        // Starts from no translation, no rotation and scale 1, so the members this controller does
        // not animate have no effect.
        transform = new NiTextureTransform(NiPoint2(0.0f, 0.0f), 0.0f, NiPoint2(1.0f, 1.0f),
                                           NiPoint2(0.5f, 0.5f), 0);
        map->SetTextureTransform(transform);
    }
    // Translation and scale are set as pairs, so the other axis has to be read back first:
    // TT_TRANSLATE_U with value 0.25 turns (0.1, 0.5) into (0.25, 0.5).
    const NiPoint2 translate = transform->GetTranslate();
    const NiPoint2 scale = transform->GetScale();
    switch (m_eMember) {
    case TT_TRANSLATE_U:
        transform->SetTranslate(NiPoint2(value, translate.y));
        break;
    case TT_TRANSLATE_V:
        transform->SetTranslate(NiPoint2(translate.x, value));
        break;
    case TT_ROTATE:
        transform->SetRotate(value);
        break;
    case TT_SCALE_U:
        transform->SetScale(NiPoint2(value, scale.y));
        break;
    case TT_SCALE_V:
        transform->SetScale(NiPoint2(scale.x, value));
        break;
    default:
        break;
    }
}

void NiTextureTransformController::SetTarget(NiObjectNET* target) {
    // Must be compared before the base class stores the new target. The cached map belongs to the
    // old one; the id can stay, as it is built from the flag, index and member alone.
    if (target != GetTarget()) {
        m_pkCachedMap = nullptr;
    }
    NiFloatInterpController::SetTarget(target);
}

const char* NiTextureTransformController::GetControllerID() const {
    if (!m_kControllerID.Get()) {
        // Room for the longest id: a sign and ten digits for the index and the longest member name
        // come to 28 characters. Base map 2 with TT_ROTATE gives "0-2-TT_ROTATE".
        char text[50];
        if (m_eMember < kTextureTransformMemberCount) {
            std::snprintf(text, sizeof(text), "%d-%d-%s", m_bShaderMap ? 1 : 0,
                          static_cast<int>(m_uiMapIndex), kTextureTransformMemberNames[m_eMember]);
        } else {
            // No file or setter makes one; the id still tells it apart.
            std::snprintf(text, sizeof(text), "%d-%d-TT_%u", m_bShaderMap ? 1 : 0,
                          static_cast<int>(m_uiMapIndex), m_eMember);
        }
        m_kControllerID.Set(text);
    }
    return m_kControllerID.Get();
}

bool NiTextureTransformController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiTexturingProperty::ms_RTTI, target);
}

void NiTextureTransformController::GetTargetFloatValue(float& value) const {
    // The lookup may fill the map cache, hence the cast in a const method.
    NiTexturingProperty::Map* map = const_cast<NiTextureTransformController*>(this)->FindAffectedMap();
    if (!map) {
        // The caller's value stays as it was when no map is found, so it should be initialised
        // before the call.
        return;
    }
    const NiTextureTransform* transform = map->GetTextureTransform();
    if (!transform) {
        value = 0.0f;
        return;
    }
    switch (m_eMember) {
    case TT_TRANSLATE_U:
        value = transform->GetTranslate().x;
        break;
    case TT_TRANSLATE_V:
        value = transform->GetTranslate().y;
        break;
    case TT_ROTATE:
        value = transform->GetRotate();
        break;
    case TT_SCALE_U:
        value = transform->GetScale().x;
        break;
    case TT_SCALE_V:
        value = transform->GetScale().y;
        break;
    default:
        break;
    }
}

NiObject* NiTextureTransformController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTextureTransformController;
    // The cached map and the id are not copied: the pointer names a map of this controller's
    // target, and the clone has to find the one of its own.
    CopyFieldsInto(clone, context);
    clone->m_uiReserved = m_uiReserved;
    clone->m_bShaderMap = m_bShaderMap;
    clone->m_uiMapIndex = m_uiMapIndex;
    clone->m_eMember = m_eMember;
    return clone;
}

bool NiTextureTransformController::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Same order as in SaveBinary, with the older files' data link last. The chain stops at the
    // first failed read.
    return NiFloatInterpController::LoadBinary(stream) && stream.ReadBool(m_bShaderMap) &&
           in.ReadUInt32(m_uiMapIndex) && in.ReadUInt32(m_eMember) &&
           NiLoadLegacyDataLink(stream);
}

void NiTextureTransformController::ResolveLinks(NiStream& stream) {
    // The base class goes first because its links were read before the legacy data link.
    NiFloatInterpController::ResolveLinks(stream);
    NiResolveLegacyInterpolator<NiFloatInterpolator, NiFloatData>(stream, this);
}

bool NiTextureTransformController::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiFloatInterpController::SaveBinary(stream) && stream.WriteBool(m_bShaderMap) &&
           out.WriteUInt32(m_uiMapIndex) && out.WriteUInt32(m_eMember);
}

bool NiTextureTransformController::EqualsObject(const NiObject* other) const {
    if (!NiFloatInterpController::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiTextureTransformController*>(other);
    // The cached map and the id are left out, since they may be filled on one side and not yet on
    // the other.
    return m_uiReserved == theirs->m_uiReserved && m_bShaderMap == theirs->m_bShaderMap &&
           m_uiMapIndex == theirs->m_uiMapIndex && m_eMember == theirs->m_eMember;
}

void NiTextureTransformController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTextureTransformController"));
    strings.push_back(NiMakeDebugBool("m_bShaderMap", m_bShaderMap));
    strings.push_back(NiMakeDebugUInt("m_uiMapIndex", m_uiMapIndex));
    strings.push_back(NiMakeDebugUInt("m_eMember", m_eMember));
}
