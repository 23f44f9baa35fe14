#pragma once
// Finds the objects of a scene by name, so that animation can reach its targets. The
// default palette remembers what it found and searches its scene on a miss.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiTStringMap.h"

class NiAVObjectPalette : public NiObject {
    NiDeclareRTTI;

public:
    virtual NiAVObject* GetAVObject(const char* name) = 0;
    // Registers (replacing) a name; a null object removes it.
    virtual void SetAVObject(const char* name, NiAVObject* object) = 0;

    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

class NiDefaultAVObjectPalette : public NiAVObjectPalette {
    NiDeclareRTTI;

public:
    explicit NiDefaultAVObjectPalette(NiAVObject* scene = nullptr) : m_pkScene(scene) {}
    static NiObject* CreateObject();

    NiAVObject* GetAVObject(const char* name) override;
    void SetAVObject(const char* name, NiAVObject* object) override;
    void SetScene(NiAVObject* scene) { m_pkScene = scene; }
    NiAVObject* GetScene() const { return m_pkScene; }
    unsigned int GetCount() const { return m_kHash.GetCount(); }
    // Forgets every name whose object is neither `root` nor below it (every name when
    // `root` is null): what a file names elsewhere, nothing keeps alive for the palette.
    void KeepOnlyWithin(const NiAVObject* root);

    NiObject* MakeClone(NiCloneContext& context) override;
    void FinishClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    // A file's names of objects outside its scene (when it has one) are dropped.
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Objects are not counted: the scene owns them.
    NiTStringPointerMap<NiAVObject*> m_kHash{37, true};
    NiAVObject* m_pkScene;
};

NiSmartPointer(NiDefaultAVObjectPalette);
