#pragma once
// A small named value attached to a named object (tags of models and windows, user
// properties of modelling tools). The kinds derive from it; the owner keeps its extra
// data sorted by name.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiObject.h"

class NiExtraData : public NiObject {
    NiDeclareRTTI;

public:
    NiExtraData() = default;
    static NiObject* CreateObject();

    // Keeps a copy; a null or empty name leaves none.
    void SetName(const char* name);
    const char* GetName() const { return m_kName.Get(); }

    virtual bool IsStreamable() const { return true; }
    virtual bool IsCloneable() const { return true; }

    // Files before 5.0.0.11 chain the extra data of one owner: each links the next. The
    // link is kept here between the link step and the owner's after-link step, which
    // takes the chain apart.
    NiExtraData* GetChainLink() const { return m_pkChainNext; }
    void ClearChainLink() { m_pkChainNext = nullptr; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The name step of every kind's copy.
    void CopyFieldsInto(NiExtraData* clone, NiCloneContext& context) const;

private:
    NiHeapString m_kName;
    // Not counted: the stream holds every object of the file until the load ends.
    NiExtraData* m_pkChainNext = nullptr;
};

NiSmartPointer(NiExtraData);

// An uninterpreted block of bytes.
class NiBinaryExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiBinaryExtraData() = default;
    explicit NiBinaryExtraData(std::vector<unsigned char> bytes) : m_kBytes(std::move(bytes)) {}
    static NiObject* CreateObject();

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_kBytes.size()); }
    const unsigned char* GetValue() const { return m_kBytes.empty() ? nullptr : m_kBytes.data(); }
    void SetValue(std::vector<unsigned char> bytes) { m_kBytes = std::move(bytes); }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<unsigned char> m_kBytes;
};
