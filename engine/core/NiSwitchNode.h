#pragma once
// A node that shows one child at a time. With "update only active" set (the default),
// only the active child is updated and bounded; the others catch up, with the last
// update's time, when they are next bounded or culled.

#include "engine/core/NiNode.h"

#include <cstdint>

class NiSwitchNode : public NiNode {
    NiDeclareRTTI;

public:
    static constexpr std::uint16_t UPDATE_ONLY_ACTIVE_MASK = 0x0001;

    NiSwitchNode();
    static NiObject* CreateObject();

    // -1 for none.
    void SetIndex(int index) { m_iIndex = index; }
    int GetIndex() const { return m_iIndex; }
    NiAVObject* GetActiveChild() const;
    bool GetUpdateOnlyActiveChild() const { return (m_usSwitchFlags & UPDATE_ONLY_ACTIVE_MASK) != 0; }
    void SetUpdateOnlyActiveChild(bool only);
    std::uint16_t GetSwitchFlags() const { return m_usSwitchFlags; }
    std::uint32_t GetUpdateStamp() const { return m_uiRevisionID; }
    std::uint32_t GetChildStamp(unsigned int index) const { return m_kChildRevisionIDs.GetAt(index); }

    // Brings every child not yet at the current update stamp up to date.
    void CatchUpChildren();

    void AttachChild(NiAVObject* child, bool firstAvailable = false) override;
    NiAVObjectPtr DetachChild(NiAVObject* child) override;
    NiAVObjectPtr DetachChildAt(unsigned int index) override;
    NiAVObjectPtr SetAt(unsigned int index, NiAVObject* child) override;

    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void ComputeWorldBound() override;
    void UpdateModelBound() override;
    void OnVisible(NiCullingProcess& culler) override;
    void UpdateAllControllers(float time) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiSwitchNode* clone, NiCloneContext& context) const;

private:
    // Updates a child left behind by earlier passes with the last pass's time.
    void CatchUp(unsigned int index);
    // After a pass: the active child is current and lends the node its bound.
    void TakeActiveChild(unsigned int index);
    void ForgetMissingActiveChild();
    // The selective and rigid passes with only the active child: the child gets its
    // rigid pass when asked or when it is rigid itself.
    void RunActiveSelectivePass(float time, bool rigid);

    std::uint16_t m_usSwitchFlags = UPDATE_ONLY_ACTIVE_MASK;
    int m_iIndex = -1;
    float m_fSavedTime = 0.0f;
    std::uint32_t m_uiRevisionID = 1;
    NiTArray<std::uint32_t> m_kChildRevisionIDs;
    bool m_bUpdateControllers = true;
};

NiSmartPointer(NiSwitchNode);
