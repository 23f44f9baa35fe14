#pragma once
// One visual effect in the world: a clone of an effect scene hung under a position node of
// the effect's own root, which carries its place, turn and scale. So far the effects bound
// to a node (item effects, the mini-monster marks: the root hangs below the node while the
// effect is attached to the scene) and the effects placed in the world by the server
// (named, with their loop flag). Timing and chaining come with the effect list's own work.

#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <string>

class Effect : public NiRefObject {
    // The root of the effect classes' type tree.
    NiDeclareRootRTTI;

public:
    Effect();
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    NiNode* GetNode() const { return m_spRoot; }
    NiNode* GetPosNode() const { return m_spPosNode; }
    // The effect's scene goes under the position node (replacing an earlier one).
    void SetScene(NiAVObject* scene);
    NiAVObject* GetScene() const { return m_spScene; }
    // The node the effect follows; held, so that a hidden effect can come back to it.
    void SetAttachNode(NiNode* node) { m_spAttachNode = node; }
    NiNode* GetAttachNode() const { return m_spAttachNode; }

    const std::string& GetName() const { return m_kName; }
    void SetName(std::string kName) { m_kName = std::move(kName); }
    bool IsLooping() const { return m_bLoop; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }

    void Start(float time);
    bool IsStarted() const { return m_bStarted; }
    float GetStartTime() const { return m_fStartTime; }
    void SetKeepAlive(bool keep) { m_bKeepAlive = keep; }
    bool IsKeepAlive() const { return m_bKeepAlive; }
    void SetVisible(bool visible);
    bool IsVisible() const { return !m_spRoot->GetAppCulled(); }

    // Hangs the root below the attach node / takes it out of its parent.
    void AttachToScene();
    void DetachFromScene();
    bool IsAttachedToScene() const { return m_spRoot->GetParent() != nullptr; }

private:
    NiNodePtr m_spRoot;
    NiNodePtr m_spPosNode;
    NiAVObjectPtr m_spScene;
    NiNodePtr m_spAttachNode;
    std::string m_kName;
    float m_fStartTime = 0.0f;
    bool m_bStarted = false;
    bool m_bLoop = false;
    bool m_bKeepAlive = false;
};

using EffectPtr = NiPointer<Effect>;
