#pragma once
// One visual effect in the world: a clone of an effect scene hung under the position node
// of the effect's own root (the position node carries its place, turn and scale; a camera
// node beside it holds a camera object or a decal), with a start time, a life time and the
// time controllers found in the scene. Besides playing its scene an effect reads two kinds
// of timed cues out of it: sound cues (text keys "AE" + five digits, the ActionEffectInfo
// row, on the node "AEEffNode") and camera-shake cues (text keys naming a shake kind on the
// node "CamEffNode", with a two-digit sibling key giving the shake id). It can carry a
// ground decal, child effects (the trails of its "AfterImg%03d" nodes), a follow-up that
// the effect manager starts when it ends, and a repeating sound.
//
// The effect manager owns every live effect: it attaches the root under the field scene,
// starts it, updates it each frame, asks IsFinished each frame and, once finished, calls
// OnRemove and releases it. An effect that has not been started yet reports unfinished
// (unless stopped): a follow-up waits in the live list until its predecessor ends.

#include "data/DataRow.h"
#include "effects/CDecalEffect.h"
#include "effects/EffectCtrl.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class Char;
class Effect;

// Told when an effect it listens to is destroyed.
class IEffectDestroyMessenger {
public:
    IEffectDestroyMessenger() = default;
    IEffectDestroyMessenger(const IEffectDestroyMessenger&) = delete;
    IEffectDestroyMessenger& operator=(const IEffectDestroyMessenger&) = delete;
    virtual ~IEffectDestroyMessenger() = default;

    virtual void AddDestroyListener(IEffectDestroyMessenger*) {}
    virtual void OnEffectDestroyed(Effect*) {}
    virtual void NotifyDestroyed() {}
};

class Effect : public NiRefObject, public IEffectDestroyMessenger {
    // The root of the effect classes' type tree.
    NiDeclareRootRTTI;

public:
    static constexpr float kNever = FLT_MAX;
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    static constexpr const char* kSoundNode = "AEEffNode";
    static constexpr const char* kShakeNode = "CamEffNode";
    // The shake kinds in the order their lists are registered.
    static constexpr int kShakeKinds[4] = {4, 0, 7, 3};

    // The scene to play (may be null), whether its after-image nodes get trails, and the
    // character the effect belongs to (may be null).
    explicit Effect(NiAVObject* pkScene = nullptr, bool bAfterImage = false,
                    Char* pkOwner = nullptr);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual NiNode* GetNode() const { return m_spRoot; }
    // Makes the node the root and collects its controllers again; null is ignored.
    virtual void SetNode(NiNode* pkRoot);
    virtual EffectCtrl* GetController() { return &m_kCtrl; }
    // Empties the position (camera) node, then hangs the object there when not null.
    virtual void AttachObject(NiAVObject* pkObject);
    virtual void AttachCameraObject(NiAVObject* pkObject);
    virtual void SetTranslate(const NiPoint3& kPoint);
    virtual NiPoint3 GetTranslate() const;
    virtual NiPoint3 GetWorldTranslate() const;
    // Faces the direction keeping the world's up axis.
    virtual void SetRotateAngles(const NiPoint3& kDirection);
    // Turns the position node's second axis onto the direction.
    virtual void SetRotateAnglesAlt(const NiPoint3& kDirection);
    virtual const NiPoint3* GetRotateAngles() const { return &m_kDirection; }
    // A new effect with a deep clone of this one's root, its life and after-image flag.
    virtual NiPointer<Effect> Clone() const;
    virtual void Update(float fTime);
    virtual void Start(float fTime);
    virtual void Stop() { m_bStopped = true; }
    virtual float GetLifeTime() const { return m_fLifeTime; }
    virtual void SetLifeTime(float fSeconds) { m_fLifeTime = fSeconds; }
    virtual bool IsFinished(float fTime) const;
    // Called by the manager just before it removes a finished effect.
    virtual void OnRemove(float) {}
    virtual void SetVisible(bool bVisible);
    virtual void CopyTo(Effect& kOther) const;

    // IEffectDestroyMessenger: the listeners are told once, when the effect is destroyed.
    void AddDestroyListener(IEffectDestroyMessenger* pkListener) override;
    // A listener that goes away before the effect stops listening.
    void RemoveDestroyListener(const IEffectDestroyMessenger* pkListener);
    void NotifyDestroyed() override;

    // Turns the effect into a repeating one: kept alive, the sound played after the first
    // delay and then at every restart (each controller length) until `total` seconds
    // have passed since `now`.
    void SetLoopSound(const char* pcName, float fTotal, float fFirstDelay, float fNow);
    // Builds the trail children of the "AfterImg%03d" nodes (through the trail maker).
    void CollectAfterImages();
    std::uint16_t GetOwnerHandle() const;
    Char* GetOwner() const { return m_pkOwner; }
    // The owner is going away: the effect plays on as one without an owner.
    void ForgetOwner() { m_pkOwner = nullptr; }
    // Under the root, then the position node, then the camera node; null for null.
    NiAVObject* FindObject(const char* pcName) const;
    // Uniform scale of the position node (its absolute value: no mirroring).
    void SetScale(float fScale);

    // The trail effect of an after-image node (AfterImgEff answers it; without a maker an
    // effect gets no trails).
    using TrailMaker = std::function<NiPointer<Effect>(Effect& parent, NiAVObject& node)>;
    static void SetTrailMaker(TrailMaker maker) { GetTrailMaker() = std::move(maker); }
    static TrailMaker& GetTrailMaker();

    NiNode* GetPosNode() const { return m_spPosNode; }
    NiNode* GetCamNode() const { return m_spCamNode; }
    // The scene hung under the position node (the first child), or null.
    NiAVObject* GetScene() const;
    void SetScene(NiAVObject* pkScene) { AttachObject(pkScene); }
    const std::string& GetName() const { return m_kName; }
    void SetName(std::string kName) { m_kName = std::move(kName); }

    float GetStartTime() const { return m_fStartTime; }
    bool IsStarted() const { return m_bStarted; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    void SetKeepAlive(bool bKeep) { m_bKeepAlive = bKeep; }
    bool IsKeepAlive() const { return m_bKeepAlive; }
    // A placed effect that loops lives until it is removed.
    void SetLoop(bool bLoop) { m_bKeepAlive = bLoop; }
    bool IsLooping() const { return m_bKeepAlive; }
    bool IsStopped() const { return m_bStopped; }
    bool IsVisible() const { return m_spRoot && !m_spRoot->GetAppCulled(); }
    bool IsAttachedToScene() const { return m_spRoot && m_spRoot->GetParent() != nullptr; }
    bool HasAfterImage() const { return m_bAfterImage; }

    const std::list<NiPointer<Effect>>& GetChildren() const { return m_kChildren; }
    void AddChild(Effect* pkChild);
    Effect* GetFollowUp() const { return m_pkFollowUp; }
    void SetFollowUp(Effect* pkFollowUp) { m_pkFollowUp = pkFollowUp; }

    // The decal part, laid under the effect at every update while active.
    CDecalEffect& GetDecal() { return m_kDecal; }
    void SetDecalActive(bool bActive);
    bool IsDecalActive() const { return m_bDecal; }

    // Nonzero: the action code the owner must still be playing.
    void SetOwnerActionCode(std::int32_t iCode) { m_iOwnerActionCode = iCode; }
    std::int32_t GetOwnerActionCode() const { return m_iOwnerActionCode; }
    void SetHideable(bool bHideable) { m_bHideable = bHideable; }
    bool IsHideable() const { return m_bHideable; }

    // The abnormal-state effects the manager times to the state's remaining duration.
    void SetTracking(std::int16_t sOwnerHandle, std::int16_t sStateId) {
        m_iTrackKind = 1;
        m_sTrackOwnerHandle = sOwnerHandle;
        m_sTrackSkillId = sStateId;
    }
    std::int32_t GetTrackKind() const { return m_iTrackKind; }
    std::int16_t GetTrackOwnerHandle() const { return m_sTrackOwnerHandle; }
    std::int16_t GetTrackSkillId() const { return m_sTrackSkillId; }
    bool IsTrackStarted() const { return m_bTrackStarted; }
    void SetTrackStarted(bool bStarted) { m_bTrackStarted = bStarted; }
    std::uint16_t GetWeaponEffectId() const { return m_usWeaponEffectId; }
    void SetWeaponEffectId(std::uint16_t usId) { m_usWeaponEffectId = usId; }

    // The cues still due: sound rows by key time, and per shake kind the shake rows.
    using CueList = std::multimap<float, DataRow>;
    const CueList& GetSoundKeys() const { return m_kSoundKeys; }
    const CueList* GetShakeKeys(int iKind) const;

protected:
    // The text keys of the cue nodes.
    void ReadShakeKeys();
    void ReadSoundKeys();
    void UpdateShakeKeys(float fElapsed);
    void UpdateSoundKeys(float fElapsed);
    void UpdateLoopSound(float fTime);

    EffectCtrl m_kCtrl;
    NiNodePtr m_spRoot;
    NiPoint3 m_kDirection{0.0f, 0.0f, 0.0f};
    float m_fStartTime = 0.0f;
    float m_fLifeTime = kNever;
    float m_fLastUpdateTime = -1.0f;
    NiNodePtr m_spPosNode;
    NiNodePtr m_spCamNode;
    bool m_bAfterImage = false;
    std::list<NiPointer<Effect>> m_kChildren;
    bool m_bKeepAlive = false;
    Effect* m_pkFollowUp = nullptr;
    bool m_bStopped = false;
    bool m_bStarted = false;
    CDecalEffect m_kDecal;
    bool m_bDecal = false;
    std::int32_t m_iOwnerActionCode = 0;
    CueList m_kSoundKeys;
    Char* m_pkOwner = nullptr;
    std::map<int, CueList> m_kShakeKeys;
    bool m_bHideable = false;
    std::int32_t m_iTrackKind = 0;
    std::int16_t m_sTrackOwnerHandle = -1;
    std::int16_t m_sTrackSkillId = -1;
    bool m_bTrackStarted = false;
    float m_fLoopTotal = 0.0f;
    float m_fLoopFirstDelay = 0.0f;
    float m_fLoopLastPlay = 0.0f;
    float m_fLoopStart = 0.0f;
    std::string m_kLoopSound;
    std::uint16_t m_usWeaponEffectId = 0xFFFF;
    std::string m_kName;
    std::vector<IEffectDestroyMessenger*> m_kListeners;
};

using EffectPtr = NiPointer<Effect>;
