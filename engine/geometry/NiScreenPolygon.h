#pragma once
// An older standalone 2D polygon with its own render state: vertices, optional texture
// coordinates and colours, and one property per property type.

#include "engine/core/NiColor.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPropertyState.h"

#include <cstdint>

class NiScreenPolygon : public NiObject {
    NiDeclareRTTI;

public:
    NiScreenPolygon();
    // Copies the arrays (textures and colours may be null) and makes a default state.
    NiScreenPolygon(std::uint16_t vertexCount, const NiPoint3* vertices, const NiPoint2* textures,
                    const NiColorA* colors);
    ~NiScreenPolygon() override;

    static NiObject* CreateObject();

    std::uint16_t GetVertexCount() const { return m_usVertices; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint2* GetTextures() const { return m_pkTexture; }
    NiColorA* GetColors() const { return m_pkColor; }
    NiPropertyState* GetPropertyStateOfPolygon() const { return m_spPropertyState; }
    void SetProperty(NiProperty* property) { m_spPropertyState->SetProperty(property); }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The clone's property state is a copy: the same property objects.
    void CopyFieldsInto(NiScreenPolygon* clone, NiCloneContext& context) const;

private:
    NiPropertyStatePtr m_spPropertyState;
    std::uint16_t m_usVertices = 0;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint2* m_pkTexture = nullptr;
    NiColorA* m_pkColor = nullptr;
};

NiSmartPointer(NiScreenPolygon);
