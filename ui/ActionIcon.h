#pragma once
// The icon of an action or emote (ActionViewInfo.zrn), and the animated icon whose
// texturing comes from a small icon scene ("Icon\<name>.nif") instead of an atlas cell;
// the animated icon's owner places and updates its picture itself.

#include "ui/IconWin.h"

#include <cstdint>

class ActionIcon : public IconWin {
public:
    ActionIcon();

    static ActionIcon* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    virtual bool Create(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // The row's picture, shown and enabled; without a row the icon is cleared, hidden
    // and disabled.
    void SetAction(std::uint16_t usId);
};

NiSmartPointer(ActionIcon);

class AniIconWin : public IconWin {
public:
    AniIconWin() = default;

    static AniIconWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    static AniIconWin* NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                NiNode* pkParent);
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        NiNode* pkParent);

    // The picture comes from the scene, not an atlas.
    void SetPicture(NiTexture*, std::int32_t, std::uint32_t, std::uint32_t) override {}
    // The texturing of the icon scene's node "Box" replaces the picture's; null removes it.
    bool SetAnimTexture(const char* pcName);
    NiScreenElements* GetAnimNode() const { return m_spPicture; }
};

NiSmartPointer(AniIconWin);

// The texturing property of the node "Box" of the icon scene "Icon\<name>.nif" in the
// menu folder, cached by name; null when the scene, the node or its texturing is missing
// (a miss is tried again next time).
NiTexturingProperty* GetIconTexturingProperty(const char* pcName);
// Drops the cache (at the window framework's shut-down).
void ReleaseIconTexturingProperties();
