#pragma once
// One visual effect in the world: a clone of an effect scene hung under a position node of
// the effect's own root. So far the effects bound to a node (item effects, the mini-monster
// marks): the root hangs below the node while the effect is attached to the scene.

#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

class Effect : public NiRefObject {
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

    void Start(float time);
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
    float m_fStartTime = 0.0f;
    bool m_bKeepAlive = false;
};

using EffectPtr = NiPointer<Effect>;
