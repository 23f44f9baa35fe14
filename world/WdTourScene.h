#pragma once
// Walks below a node, handing every object of a chosen class to a visitor. The visitor's
// answer steers the walk: 1 goes on and descends into the object when it is a node, -1
// goes on without descending, 0 stops the whole walk. The node the walk starts from is
// never visited itself.

class NiAVObject;
class NiNode;
class NiRTTI;

class Wd_TourScene {
public:
    enum : int { STOP = 0, DESCEND = 1, SKIP = -1 };
    using Callback = int (*)(NiAVObject* pkObject, void* pvContext);

    Wd_TourScene() = default;
    explicit Wd_TourScene(Callback pfnCallback) : m_pfnCallback(pfnCallback) {}
    virtual ~Wd_TourScene() = default;

    // The base hands the object to the callback; without one it logs that and stops.
    virtual int Visit(NiAVObject* pkObject, void* pvContext);

    // False when the node is null or a visitor stopped the walk.
    bool Traverse(NiNode* pkNode, const NiRTTI* pkType, void* pvContext);

    void SetCallback(Callback pfnCallback) { m_pfnCallback = pfnCallback; }
    // -1 outside a walk; the level being walked during one (0 for the start node's children).
    int GetDepth() const { return m_iDepth; }

private:
    Callback m_pfnCallback = nullptr;
    int m_iDepth = -1;
};
