#pragma once
// The cartoon shading of actor models. Every geometry of a model gets one of the named
// skinning shaders ("FxSkinningBaseMap", "FxSkinningHairDetailMap" and their outline
// variants) from the global shader factory, or the toon register's own shader for
// unskinned geometry and geometry with extra maps. Effect parts (below nodes carrying
// "#EF" extra data) and "NOOUTLINE" subtrees always get the non-outline names. One
// process-wide instance holds the outline switch all actors share.

#include "world/WdTourScene.h"

#include <string>
#include <vector>

class IJqShader;
class NiAVObject;
class NiCamera;
class NiGeometry;
class NiNode;
class NiShader;
class WdRkToonExtraData;

// Collects every geometry below a node, in walk order.
class FindChildGeometry : public Wd_TourScene {
public:
    // Empties the list and walks below the node (not the node itself).
    void Collect(NiNode* pkNode);
    int Visit(NiAVObject* pkObject, void* pvContext) override;
    const std::vector<NiGeometry*>& GetGeometry() const { return m_kGeometry; }

private:
    std::vector<NiGeometry*> m_kGeometry;
};

// Collects the effect nodes below a node: for a node with "#EF" extra data and a name,
// every node below it whose name contains that name (objects that are not nodes give a
// null entry); and every node named exactly "NOOUTLINE".
class Find_EF_ExtraData : public Wd_TourScene {
public:
    void Collect(NiNode* pkNode);
    int Visit(NiAVObject* pkObject, void* pvContext) override;
    const std::vector<NiNode*>& GetNodes() const { return m_kNodes; }

private:
    std::vector<NiNode*> m_kNodes;
};

class CarToonShader {
public:
    static constexpr const char* kBaseOutline = "FxSkinningBaseMapWithOutLine";
    static constexpr const char* kDetailOutline = "FxSkinningDMWithOutLine";
    static constexpr const char* kBasePlain = "FxSkinningBaseMap";
    static constexpr const char* kDetailPlain = "FxSkinningHairDetailMap";
    // The outline width of the game world; screens with a width of their own put it back.
    static constexpr float kGameOutlineWidth = 0.00175f;

    // Made on first use: the outline is on when its shader exists.
    static CarToonShader& GetInstance();

    CarToonShader();
    virtual ~CarToonShader() = default;
    CarToonShader(const CarToonShader&) = delete;
    CarToonShader& operator=(const CarToonShader&) = delete;

    // False only when the outline was asked for and its shader is missing (the
    // non-outline names stay and the switch is unchanged). Geometry is not touched.
    bool SetOutline(bool bOn);
    bool IsOutline() const { return m_bOutline; }
    const std::string& GetBaseShaderName() const { return m_kBaseShaderName; }
    const std::string& GetDetailShaderName() const { return m_kDetailShaderName; }

    // Shades every geometry below the node, then re-shades the effect parts; true.
    bool Apply(NiNode* pkNode);
    // The same with the non-outline names; the outline switch is kept.
    bool ApplyPlain(NiNode* pkNode);
    // The per-geometry steps of Apply (see the source for the rules).
    bool ApplyToGeometry(NiGeometry* pkGeometry);
    bool ApplyToEffectGeometry(NiGeometry* pkGeometry);

    // The toon register used for unskinned geometry and geometry with extra maps; null
    // (the default) means the application's register made at start-up.
    void SetToonRegister(IJqShader* pkRegister) { m_pkToonRegister = pkRegister; }
    IJqShader* GetToonRegister() const;

    // The outline settings every toon-shaded geometry shares (the outline pass reads them);
    // null (the default) means the application's settings made at start-up.
    void SetToonSettings(WdRkToonExtraData* pkSettings) { m_pkToonSettings = pkSettings; }
    WdRkToonExtraData* GetToonSettings() const;
    // The camera whose distance scales the outline, and the outline width per unit of that
    // distance. Without settings the setters do nothing and the getters answer null and 0.
    NiCamera* GetCamera() const;
    void SetCamera(NiCamera* pkCamera);
    float GetOutlineWidth() const;
    void SetOutlineWidth(float fWidth);

    // Helpers shared with the glow controller.
    static NiShader* FindShader(const char* pcName);
    static bool IsSkinned(const NiGeometry* pkGeometry);

private:
    void SetNames(bool bOutline);
    bool AttachNamed(NiGeometry* pkGeometry, const char* pcName);

    std::string m_kBaseShaderName;
    std::string m_kDetailShaderName;
    bool m_bOutline = false;
    IJqShader* m_pkToonRegister = nullptr;
    WdRkToonExtraData* m_pkToonSettings = nullptr;
};
