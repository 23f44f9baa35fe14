#pragma once
// One live effect: a clone of an effect scene placed in the world, with its loop flag and
// whether it runs. So far what the effect objects placed by the server need; timing,
// chaining and attachment come with the effect list's own work.

#include "engine/core/NiNode.h"
#include "engine/core/NiRefObject.h"

#include <string>

class Effect : public NiRefObject {
public:
    Effect(NiNode* pkNode, std::string kName) : m_spNode(pkNode), m_kName(std::move(kName)) {}

    NiNode* GetNode() const { return m_spNode; }
    const std::string& GetName() const { return m_kName; }
    bool IsLooping() const { return m_bLoop; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }
    bool IsStarted() const { return m_bStarted; }
    void SetStarted(bool bStarted) { m_bStarted = bStarted; }

private:
    NiNodePtr m_spNode;
    std::string m_kName;
    bool m_bLoop = false;
    bool m_bStarted = false;
};
NiSmartPointer(Effect);
