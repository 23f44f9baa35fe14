#pragma once
// Render states a shader or pass sets for its draws, in two lists: unsaved states are
// simply set, saved states are set with the value in force kept so that the group can
// put it back afterwards. A key lives in one list at most. Groups and their nodes come
// from pools (shaders are rebuilt per geometry) and go back there.

#include "engine/core/NiTObjectPool.h"

#include <cstdint>

class NiDX9Renderer;
class NiD3DRenderState;

class NiD3DRenderStateGroup {
public:
    struct Node {
        std::uint32_t m_uiKey = 0;
        std::uint32_t m_uiValue = 0;
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
    };

    NiD3DRenderStateGroup() = default;
    ~NiD3DRenderStateGroup();
    NiD3DRenderStateGroup(const NiD3DRenderStateGroup&) = delete;
    NiD3DRenderStateGroup& operator=(const NiD3DRenderStateGroup&) = delete;

    // An existing key takes the value and moves to the other list when `save` differs;
    // a new key is pushed at the head of its list.
    void SetRenderState(std::uint32_t key, std::uint32_t value, bool save);
    // Unsaved list first; false when absent.
    bool GetRenderState(std::uint32_t key, std::uint32_t& value, bool& save) const;
    // Unsaved states without saving, then saved states with saving; 0.
    std::uint32_t SetRenderStates();
    // Every saved state goes back to the value saved when it was set; 0.
    std::uint32_t RestoreRenderStates();

    std::uint32_t GetUnsavedCount() const { return m_uiUnsavedCount; }
    std::uint32_t GetSavedCount() const { return m_uiSavedCount; }
    bool GetFromPool() const { return m_bFromPool; }
    void SetFromPool(bool fromPool) { m_bFromPool = fromPool; }

    static NiD3DRenderStateGroup* CreateFromPool();
    // Null does nothing; a group not from the pool is deleted.
    static void ReturnToPool(NiD3DRenderStateGroup* group);

    // Shared state of every group: the renderer and its render-state manager.
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();
    static void SetD3DRenderState(NiD3DRenderState* renderState);

    // Pools of groups and nodes (made on first use when the library did not make them).
    static void CreatePools();
    static void DestroyPools();
    static NiTObjectPool<NiD3DRenderStateGroup>* GetGroupPool();
    static NiTObjectPool<Node>* GetNodePool();

private:
    void FreeNodes();
    Node* Find(std::uint32_t key, bool& saved) const;
    static void Unlink(Node*& head, Node* node);
    static void Push(Node*& head, Node* node);

    bool m_bFromPool = false;
    std::uint32_t m_uiUnsavedCount = 0;
    Node* m_pkUnsaved = nullptr;
    std::uint32_t m_uiSavedCount = 0;
    Node* m_pkSaved = nullptr;
};
