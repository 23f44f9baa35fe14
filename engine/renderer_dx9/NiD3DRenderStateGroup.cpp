/*
 * Holds a set of device render states as key/value nodes in two doubly linked lists and applies or
 * undoes them through one render-state manager shared by all groups. SetRenderState fills the
 * lists, SetRenderStates passes them to the manager, and RestoreRenderStates later reverts the
 * saved ones. Groups and nodes are taken from two pools kept at file level and made on first use.
 * Until the shared manager has been set, applying and restoring do nothing and still return 0.
 */
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"

#include "engine/renderer_dx9/NiD3DRenderState.h"

namespace {
NiDX9Renderer* g_pkGroupRenderer = nullptr;
NiD3DRenderState* g_pkGroupRenderState = nullptr;
NiTObjectPool<NiD3DRenderStateGroup>* g_pkGroupPool = nullptr;
NiTObjectPool<NiD3DRenderStateGroup::Node>* g_pkNodePool = nullptr;
} // namespace

NiD3DRenderStateGroup::~NiD3DRenderStateGroup() {
    FreeNodes();
}

void NiD3DRenderStateGroup::CreatePools() {
    if (!g_pkGroupPool) {
        g_pkGroupPool = new NiTObjectPool<NiD3DRenderStateGroup>(8);
    }
    if (!g_pkNodePool) {
        g_pkNodePool = new NiTObjectPool<Node>(16);
    }
}

void NiD3DRenderStateGroup::DestroyPools() {
    // The group pool goes first: a group destroyed with it runs FreeNodes, which hands its nodes
    // to the node pool, so that pool must still exist.
    NiTObjectPool<NiD3DRenderStateGroup>::Destroy(g_pkGroupPool);
    NiTObjectPool<Node>::Destroy(g_pkNodePool);
}

NiTObjectPool<NiD3DRenderStateGroup>* NiD3DRenderStateGroup::GetGroupPool() {
    CreatePools();
    return g_pkGroupPool;
}

NiTObjectPool<NiD3DRenderStateGroup::Node>* NiD3DRenderStateGroup::GetNodePool() {
    CreatePools();
    return g_pkNodePool;
}

void NiD3DRenderStateGroup::SetD3DRenderer(NiDX9Renderer* renderer) {
    g_pkGroupRenderer = renderer;
}
NiDX9Renderer* NiD3DRenderStateGroup::GetD3DRenderer() {
    return g_pkGroupRenderer;
}
void NiD3DRenderStateGroup::SetD3DRenderState(NiD3DRenderState* renderState) {
    g_pkGroupRenderState = renderState;
}

// `saved` is written only on a hit, so a caller that reads it after a miss sees whatever it held
// before.
NiD3DRenderStateGroup::Node* NiD3DRenderStateGroup::Find(std::uint32_t key, bool& saved) const {
    for (Node* node = m_pkUnsaved; node; node = node->m_pkNext) {
        if (node->m_uiKey == key) {
            saved = false;
            return node;
        }
    }
    for (Node* node = m_pkSaved; node; node = node->m_pkNext) {
        if (node->m_uiKey == key) {
            saved = true;
            return node;
        }
    }
    return nullptr;
}

// A node without a predecessor is taken to be the head, so `head` must belong to the list that
// holds the node; with the other list's head, that list would be overwritten.
void NiD3DRenderStateGroup::Unlink(Node*& head, Node* node) {
    if (node->m_pkPrev) {
        node->m_pkPrev->m_pkNext = node->m_pkNext;
    } else {
        head = node->m_pkNext;
    }
    if (node->m_pkNext) {
        node->m_pkNext->m_pkPrev = node->m_pkPrev;
    }
    node->m_pkNext = node->m_pkPrev = nullptr;
}

void NiD3DRenderStateGroup::Push(Node*& head, Node* node) {
    node->m_pkPrev = nullptr;
    node->m_pkNext = head;
    if (head) {
        head->m_pkPrev = node;
    }
    head = node;
}

void NiD3DRenderStateGroup::SetRenderState(std::uint32_t key, std::uint32_t value, bool save) {
    bool saved = false;
    Node* node = Find(key, saved);
    if (node) {
        node->m_uiValue = value;
        // The node is moved, not copied, which keeps a key in one list only. With counts of 2
        // unsaved and 0 saved, setting an unsaved key again with `save` true leaves 1 and 1.
        if (saved != save) {
            if (saved) {
                Unlink(m_pkSaved, node);
                --m_uiSavedCount;
                Push(m_pkUnsaved, node);
                ++m_uiUnsavedCount;
            } else {
                Unlink(m_pkUnsaved, node);
                --m_uiUnsavedCount;
                Push(m_pkSaved, node);
                ++m_uiSavedCount;
            }
        }
        return;
    }
    node = GetNodePool()->Take();
    node->m_uiKey = key;
    node->m_uiValue = value;
    if (save) {
        Push(m_pkSaved, node);
        ++m_uiSavedCount;
    } else {
        Push(m_pkUnsaved, node);
        ++m_uiUnsavedCount;
    }
}

bool NiD3DRenderStateGroup::GetRenderState(std::uint32_t key, std::uint32_t& value,
                                           bool& save) const {
    const Node* node = Find(key, save);
    if (!node) {
        return false;
    }
    value = node->m_uiValue;
    return true;
}

std::uint32_t NiD3DRenderStateGroup::SetRenderStates() {
    if (!g_pkGroupRenderState) {
        return 0;
    }
    for (const Node* node = m_pkUnsaved; node; node = node->m_pkNext) {
        g_pkGroupRenderState->SetRenderState(node->m_uiKey, node->m_uiValue, false);
    }
    for (const Node* node = m_pkSaved; node; node = node->m_pkNext) {
        g_pkGroupRenderState->SetRenderState(node->m_uiKey, node->m_uiValue, true);
    }
    return 0;
}

std::uint32_t NiD3DRenderStateGroup::RestoreRenderStates() {
    if (!g_pkGroupRenderState) {
        return 0;
    }
    // Only the key is passed, because the node holds the value that was set and not the one to go
    // back to. Unsaved states are left as they are.
    for (const Node* node = m_pkSaved; node; node = node->m_pkNext) {
        g_pkGroupRenderState->RevertRenderState(node->m_uiKey);
    }
    return 0;
}

void NiD3DRenderStateGroup::FreeNodes() {
    for (Node** head : {&m_pkUnsaved, &m_pkSaved}) {
        // The head moves on before the node is wiped, since the wipe clears m_pkNext. The wipe
        // also keeps old keys and links out of the pool.
        while (Node* node = *head) {
            *head = node->m_pkNext;
            *node = Node{};
            if (g_pkNodePool) {
                g_pkNodePool->Return(node);
            }
        }
    }
    m_uiUnsavedCount = 0;
    m_uiSavedCount = 0;
}

NiD3DRenderStateGroup* NiD3DRenderStateGroup::CreateFromPool() {
    return GetGroupPool()->Take();
}

void NiD3DRenderStateGroup::ReturnToPool(NiD3DRenderStateGroup* group) {
    if (!group) {
        return;
    }
    // The nodes are given up before the group is, so a pooled group goes back with empty lists and
    // zero counts.
    group->FreeNodes();
    if (!group->m_bFromPool) {
        delete group;
        return;
    }
    if (g_pkGroupPool) {
        g_pkGroupPool->Return(group);
    }
}
