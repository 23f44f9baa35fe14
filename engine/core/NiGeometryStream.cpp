// Geometry in NIF files, cloning, equality and debug strings.

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiStream.h"

// Clones, loads, saves and compares a geometry along with its model data, skin and shader. Cloning
// runs in two passes: this one hands the clone the same model data, and FinishClone finds the
// clone in the context's map and gives it a skin and a shader. Loading is staged too: LoadBinary
// reads two link ids and the shader reference, ResolveLinks fetches the objects in the same order,
// and AfterResolveLinks checks the skin and swaps a plain shader through the factory.
void NiGeometry::CopyFieldsInto(NiGeometry* clone, NiCloneContext& context) const {
    clone->SetModelData(m_spModelData);
    NiAVObject::CopyFieldsInto(clone, context);
}

void NiGeometry::FinishClone(NiCloneContext& context) {
    NiAVObject::FinishClone(context);
    NiObject* found = nullptr;
    // Without an entry in the map there is no clone to complete, so this geometry adds nothing
    // more.
    if (!context.m_kCloneMap.Lookup(this, found) || !found) {
        return;
    }
    auto* clone = static_cast<NiGeometry*>(found);
    if (m_spSkinInstance) {
        NiObject* skinClone = nullptr;
        // A skin already in the map was cloned earlier in this run and is reused. A new one is
        // stored in the clone before its own FinishClone runs, so it has an owner by then.
        if (!context.m_kCloneMap.Lookup(m_spSkinInstance, skinClone)) {
            skinClone = m_spSkinInstance->MakeClone(context);
            clone->m_spSkinInstance = static_cast<NiSkinBinding*>(skinClone);
            m_spSkinInstance->FinishClone(context);
        } else {
            clone->m_spSkinInstance = static_cast<NiSkinBinding*>(skinClone);
        }
    }
    if (m_spShader) {
        // The test is for the exact class, since a derived shader holds more than a name and an
        // implementation. Derived ones are applied to the clone by the factory.
        if (IsExactKindOf(NiGetRTTI(NiShader), static_cast<const NiShader*>(m_spShader))) {
            clone->m_spShader =
                new NiShader(m_spShader->GetName(), m_spShader->GetImplementation());
        } else {
            NiShaderFactory::ApplyShaderByName(clone, m_spShader->GetName(),
                                               m_spShader->GetImplementation());
        }
    }
}

bool NiGeometry::LoadBinary(NiStream& stream) {
    // The two ids are the model data and then the skin; ResolveLinks depends on that order.
    if (!NiAVObject::LoadBinary(stream) || !stream.ReadLinkId() || !stream.ReadLinkId()) {
        return false;
    }
    if (stream.GetFileVersion() >= NiStream::GetVersion(5, 0, 0, 21)) {
        bool hasShader = false;
        if (!stream.ReadBool(hasShader)) {
            return false;
        }
        if (hasShader) {
            bool ok = false;
            m_spShader = NiShader::LoadReference(stream, ok);
            // Success is judged by the flag and not by the pointer, so a null shader with the flag
            // set is accepted.
            if (!ok) {
                return false;
            }
        }
    }
    return true;
}

void NiGeometry::ResolveLinks(NiStream& stream) {
    NiAVObject::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* data = NiDynamicCast<NiGeometryData>(linked);
    // An absent link is fine. Data of the wrong class, or refused by AcceptsModelData, is dropped,
    // but the method goes on so that the skin's link is still taken.
    if (linked && (!data || !AcceptsModelData(data))) {
        stream.MarkDamaged("geometry links model data of another kind");
        data = nullptr;
    }
    m_spModelData = data;
    linked = stream.TakeNextLinkedObject();
    auto* skin = NiDynamicCast<NiSkinBinding>(linked);
    if (linked && !skin) {
        stream.MarkDamaged("geometry links a skin of another kind");
    }
    m_spSkinInstance = skin;
}

void NiGeometry::AfterResolveLinks(NiStream& stream) {
    NiAVObject::AfterResolveLinks(stream);
    // Runs after both links are in place, because the check needs the skin and its geometry
    // together. A misfit marks the stream and leaves the skin attached.
    if (m_spSkinInstance && !m_spSkinInstance->FitsGeometry(*this)) {
        stream.MarkDamaged("skin names vertices or bones outside its geometry");
    }
    NiShader* shader = m_spShader;
    if (shader && IsExactKindOf(NiGetRTTI(NiShader), shader)) {
        // The factory may replace this object's shader while the loaded one is read.
        NiShaderPtr loaded = shader;
        // Holds a reference for the length of the call, so that one taken and dropped inside the
        // factory cannot bring this object's count to zero.
        NiGeometryPtr self = this;
        NiShaderFactory::ApplyShaderByName(this, loaded->GetName(), loaded->GetImplementation());
    }
}

bool NiGeometry::RegisterForSaving(NiStream& stream) {
    if (!NiAVObject::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spModelData) {
        m_spModelData->RegisterForSaving(stream);
    }
    if (m_spSkinInstance) {
        m_spSkinInstance->RegisterForSaving(stream);
    }
    return true;
}

bool NiGeometry::SaveBinary(NiStream& stream) {
    // A shader without a name is saved as no shader, since loading finds shaders by name.
    const bool hasShader = m_spShader && m_spShader->GetName();
    return NiAVObject::SaveBinary(stream) && stream.SaveLinkID(m_spModelData) &&
           stream.SaveLinkID(m_spSkinInstance) && stream.WriteBool(hasShader) &&
           (!hasShader || NiShader::SaveReference(stream, m_spShader));
}

// Skin and model data are compared by content, not by address. The shader is left out, so
// geometries differing only in shader are equal here.
bool NiGeometry::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    const auto* geometry = static_cast<const NiGeometry*>(other);
    const NiObject* mySkin = m_spSkinInstance;
    const NiObject* theirSkin = geometry->m_spSkinInstance;
    if ((mySkin == nullptr) != (theirSkin == nullptr) ||
        (mySkin && !mySkin->EqualsObject(theirSkin))) {
        return false;
    }
    const NiObject* myData = m_spModelData;
    const NiObject* theirData = geometry->m_spModelData;
    return (myData == nullptr) == (theirData == nullptr) &&
           (!myData || myData->EqualsObject(theirData));
}

void NiGeometry::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiGeometry"));
}
