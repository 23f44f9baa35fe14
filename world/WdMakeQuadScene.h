#pragma once
// The quad tree the map's static objects are sorted into, so whole squares of the map can
// be culled or skipped in one test. Its interior nodes are plain nodes named ">"; a quad
// node at depth k covers (grid size >> k) cells, its four quad children in the order low
// x low y, high x low y, low x high y, high x high y. An object goes as deep as its bound
// lets it (at most the maximum level): level L >= 1 means the quad of depth L - 1.

#include "world/WdTourScene.h"

#include "engine/core/NiNode.h"

#include <vector>

class WdMakeQuadScene {
public:
    // The name every quad node carries.
    static constexpr const char* kQuadName = ">";

    void Init(int iMaxLevel, int iGridSize, float fCellSize, NiNode* pkRoot);

    // The level of a box of cells [xa, xb] x [ya, yb]: the depth of the smallest square
    // holding it, at most the maximum level. Coordinates are held within the grid first;
    // with `bStrict` a coordinate outside gives -1 instead.
    int Level(int iXa, int iXb, int iYa, int iYb, bool bStrict) const;
    // The quad node of a level on the path of cell (x, y), making the quads on the way;
    // null for a negative level or without a root, the root for level 0 and 1.
    NiNode* GetNode(int iLevel, int iX, int iY);
    // Hangs the object in the quad its world bound fits; the node it went to, or null
    // (the caller then still owns the object).
    NiNode* Insert(NiAVObject* pkObject);
    // Removes the empty quads made on the way (one pass: a quad emptied by it stays).
    void Optimize();

    // Detaches ">" nodes without children from their parents.
    class Optimizer : public Wd_TourScene {
    public:
        int Visit(NiAVObject* pkObject, void* pvContext) override;
    };

    int GetMaxLevel() const { return m_iMaxLevel; }
    int GetDepth() const { return m_iDepth; }
    int GetGridSize() const { return m_iGridSize; }
    float GetCellSize() const { return m_fCellSize; }
    NiNode* GetRoot() const { return m_pkRoot; }

    // A new quad node: named ">", selective update on, transforms and property
    // controllers off, rigid.
    static NiNode* MakeQuadNode();

private:
    int m_iMaxLevel = 0;
    int m_iDepth = 0;
    int m_iGridSize = 0;
    float m_fCellSize = 0.0f;
    NiNode* m_pkRoot = nullptr; // not owned
};

// Switches off the update of the quads that lie outside a square: each such ">" node with
// its selective-update bit set loses the bit and is appended to the context's list; the
// walk does not go below it. Overlapping quads and other objects are walked into.
class FindCullUpdateNode : public Wd_TourScene {
public:
    struct Context {
        std::vector<NiNodePtr>* m_pkFound = nullptr;
        float m_fCenterX = 0.0f;
        float m_fCenterY = 0.0f;
        float m_fHalfSize = 0.0f;
    };
    // The context is a Context.
    int Visit(NiAVObject* pkObject, void* pvContext) override;
};
