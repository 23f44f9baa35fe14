// The head of a player: the face (the body's own or an attached face model with its own
// eyes) with its face and eye textures, the eye blinking, up to six hair parts and the
// hair colour.
#include "actors/ActorModelCache.h"
#include "actors/CharShape.h"
#include "actors/ResetTexture.h"
#include "data/ActorTables.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "world/WdTourScene.h"

#include <string>
#include <vector>

namespace {

// HairInfo.zrn: per part the model flag byte, then the 32-byte model or node name and the
// 32-byte texture name behind it.
constexpr std::size_t kFaceHairFlag[CharShape::kHairPartCount] = {90, 155, 220, 293, 358, 423};
// A part's record takes 1 + 32 + 32 = 65 bytes: part 0 has its flag at 90, its name at 91 and its
// texture at 123, so part 1 starts at 155.
constexpr std::size_t kFaceHairText = 32;
// Two 32-bit part numbers that fill the gap between part 2, which ends at byte 284, and part 3,
// which starts at 293. They count parts from 1.
constexpr std::size_t kFaceHairOwnTexture[2] = {285, 289};
constexpr std::size_t kFaceHairColorName = 46;
constexpr std::uint32_t kFaceMapClamp = 3;
constexpr std::uint32_t kFaceMapFilter = 2;

// Collects the objects whose names contain "#Hair"; a match is not searched further.
class FindHairNode : public Wd_TourScene {
public:
    int Visit(NiAVObject* object, void*) override {
        const char* name = object->GetName();
        // Unnamed objects never match but are still searched below. Stopping at a match is enough
        // for ClearHair, because hiding an object also hides everything under it.
        if (name && std::string_view(name).find("#Hair") != std::string_view::npos) {
            m_kFound.push_back(object);
            return SKIP;
        }
        return DESCEND;
    }
    const std::vector<NiAVObject*>& GetFound() const { return m_kFound; }

private:
    std::vector<NiAVObject*> m_kFound;
};

// Every geometry below an object, not descending below a geometry.
class FindGeometry : public Wd_TourScene {
public:
    int Visit(NiAVObject* object, void*) override {
        if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
            m_kFound.push_back(geometry);
            return SKIP;
        }
        return DESCEND;
    }
    void Collect(NiAVObject* start) {
        // The traversal starts from a node, so a start object that is itself a geometry has to be
        // recorded here.
        if (auto* geometry = NiDynamicCast<NiGeometry>(start)) {
            m_kFound.push_back(geometry);
        } else {
            Traverse(NiDynamicCast<NiNode>(start), nullptr, nullptr);
        }
    }
    const std::vector<NiGeometry*>& GetFound() const { return m_kFound; }

private:
    std::vector<NiGeometry*> m_kFound;
};

// Searches by the id in byte 0, as the id is not the row's index. The first match wins, and a
// missing table or id gives an empty row that tests false.
DataRow FaceFindHairRow(std::uint8_t hairId) {
    const HairInfoTab* table = HairInfoTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U8(0) == hairId) {
            return row;
        }
    }
    return DataRow();
}

bool FaceIsNone(std::string_view name) {
    return name.empty() || name == "-";
}

// The map of a slot, made (texture-coordinate set 0, clamp 3, filter 2) when missing.
NiTexturingProperty::Map* FaceEnsureMap(NiTexturingProperty& property, unsigned int slot) {
    NiTexturingProperty::Map* map = property.GetMap(slot);
    if (!map) {
        map = new NiTexturingProperty::Map(nullptr, 0, kFaceMapClamp, kFaceMapFilter);
        property.SetMap(slot, map);
    }
    return map;
}

} // namespace

// Runs one of two ways: a face model number other than 0 hides the body's face and hangs a model
// at the face link, while 0 empties that link and shows the body's face again. If the model cannot
// be had, the function returns with the body's face already hidden.
void CharShape::ApplyFace() {
    ActorModelCache* cache = ActorModelCache::GetInstance();
    // Both textures are chosen by the face texture number, whichever face is used. Either may be
    // null: ApplyEyeTexture then leaves the eyes alone, but the face functions hand the null on to
    // ResetTexture.
    NiTexture* faceTexture =
        cache ? cache->GetFaceTexture(m_ucClassId, m_ucGender, m_ucFaceTextureNumber) : nullptr;
    NiTexture* eyeTexture =
        cache ? cache->GetEyeTexture(m_ucClassId, m_ucGender, m_ucFaceTextureNumber) : nullptr;
    if (m_ucFaceModelNumber != 0) {
        if (m_pkBodyFaceNode) {
            m_pkBodyFaceNode->SetAppCulled(true);
        }
        // Holds the loaded tree until the end of the branch, since the face group and the eyes are
        // both looked up in it.
        NiPointer<NiNode> clone =
            cache ? cache->GetFaceModel(m_ucClassId, m_ucGender, m_ucFaceModelNumber) : nullptr;
        if (!clone) {
            return;
        }
        SetFaceModel(NiDynamicCast<NiNode>(clone->GetObjectByName("LODGroup01")));
        // The face texture is applied to the link as a whole, so this comes before SetEyeNode
        // hangs the eyes there. In the other order the eyes would be among the objects it is
        // applied to.
        ApplyNodeTexture(GetLink(LINK_FACE), faceTexture);
        SetEyeNode(clone->GetObjectByName("EyeShape"));
        ApplyEyeTexture(m_pkFaceEyeNode, eyeTexture);
        return;
    }
    if (!m_pkBodyFaceNode) {
        return;
    }
    m_pkBodyFaceNode->SetAppCulled(false);
    if (NiNode* faceLink = GetLink(LINK_FACE)) {
        // Removing the last entry each time shortens the array, which is what brings the count to
        // 0 and ends the loop.
        while (faceLink->GetArrayCount() > 0) {
            faceLink->DetachChildAt(faceLink->GetArrayCount() - 1);
        }
        faceLink->Update(0.0f, true);
        // The attached eyes went with the link's children. With the pointer cleared, SetEyeState
        // falls back on the body's own eyes.
        m_pkFaceEyeNode = nullptr;
    }
    // Must be set before ApplyFaceTexture, which works on m_spFaceModel and not on a node passed
    // in.
    m_spFaceModel = m_pkBodyFaceNode;
    ApplyFaceTexture(faceTexture);
    ApplyEyeTexture(m_pkBodyEyeNode, eyeTexture);
}

// The face model is recorded only when it could be attached; after a failure m_spFaceModel still
// names the earlier face.
bool CharShape::SetFaceModel(NiNode* node) {
    const bool attached = AttachToLink(LINK_FACE, node, 0);
    if (attached) {
        m_spFaceModel = node;
    }
    return attached;
}

// Moves the eyes of a face model to the face link and makes them the current ones. Without body
// eyes, a new node or the link nothing is moved, though the tree counter has already gone up.
void CharShape::SetEyeNode(NiAVObject* node) {
    ++m_uiTreeChanges;
    NiNode* faceLink = GetLink(LINK_FACE);
    if (!m_pkBodyEyeNode || !node || !faceLink) {
        return;
    }
    // Both the body's eyes and any eyes attached earlier are hidden, so that two pairs are not
    // drawn over each other.
    m_pkBodyEyeNode->SetAppCulled(true);
    if (m_pkFaceEyeNode) {
        m_pkFaceEyeNode->SetAppCulled(true);
    }
    // Detaching drops the parent's reference, which may be the last one. This pointer keeps the
    // node alive until the face link holds it.
    NiAVObjectPtr keep = node;
    if (NiNode* parent = node->GetParent()) {
        parent->DetachChild(node);
    }
    faceLink->AttachChild(node);
    faceLink->Update(0.0f, false);
    faceLink->UpdateProperties();
    faceLink->UpdateEffects();
    m_pkFaceEyeNode = node;
}

// Reaches only the direct children of the eye node. The result is true as soon as both arguments
// exist, even if no child had a texturing property to change.
bool CharShape::ApplyEyeTexture(NiAVObject* node, NiTexture* texture) {
    if (!node || !texture) {
        return false;
    }
    if (auto* eyes = NiDynamicCast<NiNode>(node)) {
        for (unsigned int i = 0; i < eyes->GetArrayCount(); ++i) {
            NiAVObject* child = eyes->GetAt(i);
            auto* texturing = child ? static_cast<NiTexturingProperty*>(
                                          child->GetProperty(NiProperty::TEXTURING))
                                    : nullptr;
            if (texturing) {
                texturing->SetBaseTexture(texture);
            }
        }
    }
    return true;
}

bool CharShape::ApplyFaceTexture(NiTexture* texture) {
    auto* face = NiDynamicCast<NiNode>(m_spFaceModel.Get());
    if (!face) {
        return false;
    }
    ResetTexture::Apply(face, texture);
    return true;
}

bool CharShape::ApplyNodeTexture(NiNode* node, NiTexture* texture) {
    if (!node) {
        return false;
    }
    ResetTexture::Apply(node, texture);
    return true;
}

void CharShape::SetEyeState(std::uint8_t flags) {
    if (m_ucClassId == 0 || m_ucFaceHidden || flags == m_ucEyeFlags) {
        return;
    }
    // Attached eyes come first, because SetEyeNode hid the body's pair when it hung them up.
    NiAVObject* eye = m_pkFaceEyeNode ? m_pkFaceEyeNode : m_pkBodyEyeNode;
    if (!eye) {
        return;
    }
    // Stored only once a node is found. A call made before the eyes exist is thus not remembered,
    // and the same flags still take effect later.
    m_ucEyeFlags = flags;
    // The eyes show when bit 0x01 or bit 0x10 is set: flags 0x10 show them, while 0x00 and 0x02
    // hide them.
    eye->SetAppCulled((flags & 0x11) == 0);
    // Only the eyes' shown flag changed: their own subtree is brought up to date, not the
    // whole character beside them. The bounds above stay as they are: a hidden object's
    // bound counts in its parent's all the same, and walking up would merge the bounds of
    // every char under the scene's root for each blink.
    eye->UpdateDownPass(0.0f, false);
}

// An id without a row leaves the present hair as it is, because the row is looked up before
// ClearHair runs.
void CharShape::SetHair(std::uint8_t hairId) {
    const DataRow row = FaceFindHairRow(hairId);
    if (!row) {
        return;
    }
    // Must be stored before ApplyHairColor at the end, which finds the hair row again through
    // m_ucHairId.
    m_ucHairId = hairId;
    ClearHair();
    for (int part = 0; part < kHairPartCount; ++part) {
        const std::size_t flag = kFaceHairFlag[part];
        // For part 1 the flag is at 155, so the name is read from 156 and the texture name from
        // 156 + 32 = 188.
        LoadHairPart(part, row.U8(0), row.U8(flag) != 0, row.Text(flag + 1, kFaceHairText),
                     row.Text(flag + 1 + kFaceHairText, kFaceHairText));
    }
    // The colour comes last since it is applied to the parts that the loop has just put in
    // m_aspHairParts.
    ApplyHairColor(m_ucHairColor);
}

// A part is either a separate model hung at the hair link or a node the body already has, which
// only needs showing. Both end up in m_aspHairParts, where ApplyHairColor finds them.
void CharShape::LoadHairPart(int part, std::uint8_t hairId, bool isModel, std::string_view name,
                             std::string_view textureName) {
    if (FaceIsNone(name) || part < 0 || part >= kHairPartCount) {
        return;
    }
    ActorModelCache* cache = ActorModelCache::GetInstance();
    if (isModel) {
        NiPointer<NiNode> model =
            cache ? cache->GetHairModel(m_ucClassId, m_ucGender, hairId,
                                        static_cast<std::uint8_t>(part), name, textureName)
                  : nullptr;
        if (model) {
            AttachToLink(LINK_HAIR, model, 0);
            m_aspHairParts[part] = static_cast<NiNode*>(model);
        }
        return;
    }
    // Built by appending: g++ 12 at -O3 reports a false overlap for "#" + std::string.
    std::string nodeName("#");
    // The body's own hair nodes carry a leading "#", which the table leaves out: the name Hair01
    // is looked up as #Hair01.
    nodeName.append(name);
    NiAVObject* node = m_pkBodyRoot ? m_pkBodyRoot->GetObjectByName(nodeName.c_str()) : nullptr;
    if (!node) {
        return;
    }
    m_aspHairParts[part] = node;
    // Undoes the hiding by ClearHair, which SetHair calls before it loads the parts.
    node->SetAppCulled(false);
    auto* hairNode = NiDynamicCast<NiNode>(node);
    if (!FaceIsNone(textureName) && cache && hairNode) {
        cache->ApplyPartTexture(hairNode, m_ucGender, m_ucClassId, textureName);
    }
}

// Hair nodes of the body are only hidden, since another style may show them again, while attached
// hair models are taken off the link.
void CharShape::ClearHair() {
    if (auto* root = NiDynamicCast<NiNode>(m_pkBodyRoot)) {
        FindHairNode finder;
        finder.Traverse(root, nullptr, nullptr);
        for (NiAVObject* hair : finder.GetFound()) {
            hair->SetAppCulled(true);
        }
    }
    if (NiNode* hairLink = GetLink(LINK_HAIR)) {
        // Counts down so that a removal does not disturb the entries still to be visited: with 3
        // children it visits 2, 1 and 0. Children with other names stay at the link.
        for (unsigned int i = hairLink->GetArrayCount(); i-- > 0;) {
            NiAVObject* child = hairLink->GetAt(i);
            const char* name = child ? child->GetName() : nullptr;
            if (name && std::string_view(name) == "HairPartsNode") {
                hairLink->DetachChildAt(i);
            }
        }
        hairLink->Update(0.0f, true);
    }
    // Parts the next style does not use must be null, or ApplyHairColor would go on colouring the
    // old ones.
    for (NiAVObjectPtr& part : m_aspHairParts) {
        part = nullptr;
    }
}

bool CharShape::ApplyHairColor(std::uint8_t color) {
    const HairColorInfoTab* colors = HairColorInfoTab::GetInstance();
    // The colour is a row index here, unlike the hair id, which is searched for. A colour without
    // a row returns false and changes nothing.
    const DataRow colorRow = colors ? colors->GetRow(color) : DataRow();
    if (!colorRow) {
        return false;
    }
    const DataRow hairRow = FaceFindHairRow(m_ucHairId);
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiTexture* detail =
        cache ? cache->GetHairDetailTexture(colorRow.U8(0), colorRow.Text(kFaceHairColorName, kFaceHairText))
              : nullptr;
    for (int i = 0; i < kHairPartCount; ++i) {
        NiAVObject* part = m_aspHairParts[i];
        if (!part) {
            continue;
        }
        // The row's numbers count from 1, so a value of 3 marks index 2 and a value of 0 marks no
        // part.
        const bool ownTexture =
            hairRow && (hairRow.U32(kFaceHairOwnTexture[0]) == static_cast<std::uint32_t>(i + 1) ||
                        hairRow.U32(kFaceHairOwnTexture[1]) == static_cast<std::uint32_t>(i + 1));
        FindGeometry finder;
        finder.Collect(part);
        for (NiGeometry* geometry : finder.GetFound()) {
            auto* texturing =
                static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            if (!texturing) {
                continue;
            }
            if (detail && ownTexture) {
                // A part with its own texture shows it as the base map, so the detail map that
                // would lay the hair colour over it is removed first.
                texturing->SetMap(NiTexturingProperty::DETAIL_INDEX, nullptr);
                texturing->UpdateHasMapsFlag(nullptr);
                NiTexture* own = cache->GetHairPartTexture(hairRow, m_ucClassId, m_ucGender, i + 1);
                FaceEnsureMap(*texturing, NiTexturingProperty::BASE_INDEX)->SetTexture(own);
            } else if (detail) {
                // For the other parts the colour is a detail texture on top of the base map, which
                // stays untouched.
                NiTexturingProperty::Map* map =
                    FaceEnsureMap(*texturing, NiTexturingProperty::DETAIL_INDEX);
                map->SetTexture(detail);
                texturing->UpdateHasMapsFlag(map);
            } else if (NiTexturingProperty::Map* map =
                           texturing->GetMap(NiTexturingProperty::DETAIL_INDEX)) {
                // Without a colour texture the map itself stays, but its texture is dropped so
                // that an earlier colour does not linger.
                map->SetTexture(nullptr);
            }
        }
        part->UpdateProperties();
    }
    return true;
}
