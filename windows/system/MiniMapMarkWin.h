#pragma once
// The windows that mark a point on a map picture: the main character's arrow, NPCs,
// party and expedition members, guild-tournament scan points, kingdom-quest team members
// and timed map marks. The minimap and the full map make them under their map area; a
// mark's position is its window's local translation (its z never changes), and its
// picture is a sprite child centred on that position.

#include "game/Party.h"
#include "ui/RkSprData.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <functional>

class RkWinSpr;

class MiniMapMarkWin : public RkWin {
public:
    // False without sprite data: the mark is then not made.
    virtual bool Create(float x, float y, RkSprData* pkData, NiNode* pkParent);
    using RkWin::Create;

    RkWinSpr* GetSprite() const { return m_pkSprite; }
    // Moves the mark, keeping its z.
    void MoveTo(float x, float y);
    float GetMarkX() const { return GetTranslate().x; }
    float GetMarkY() const { return GetTranslate().y; }
    // Whether the screen point lies on the picture centred on the mark.
    bool HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) override;
    // Turned to face along the heading (the map itself never turns): y and z negated.
    void TurnToHeading(const NiPoint3& kHeading);
    // Whether the mouse lies in the box of the mark's size centred on it.
    bool IsMouseOver() const;

protected:
    RkWinSpr* m_pkSprite = nullptr;
};

// Takes the mark off its map and destroys it through the window manager.
void DestroyMapMark(MiniMapMarkWin* pkMark);

// Makes a mark of kind T: registered, created at (x, y), OnCreate; null on failure.
template <class T> T* NewMapMark(float x, float y, RkSprData* pkData, NiNode* pkParent);

class MainCharMarkWin : public MiniMapMarkWin {
public:
    static MainCharMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
};

// What the marks ask of the quest windows: the kind of the quest marker an NPC shows to
// a player of the level (the quest status it stands for; 0 none). The client installs it.
// The full map's quest list and quest marks read the quest tracker through the source it
// gives (null: no tracker).
class QuestMapSource;
struct MapMarkHooks {
    std::function<std::int32_t(std::uint16_t usNpc, std::int32_t iLevel)> m_kNpcQuestKind;
    std::function<QuestMapSource*()> m_kQuestSource;
};
MapMarkHooks& GetMapMarkHooks();

// The navigator's walk to a marked place: the information window's line naming it (second
// table's 0x9F9CD2DC, yellow), then the walk from the main character's place on the
// current map. Nothing without a navigator or a main character.
void StartMarkNavigation(const NiPoint3& kTarget, const char* pcTargetMap, std::uint16_t usTargetId,
                         const char* pcName);
inline constexpr std::uint32_t kMarkNavigationText2 = 0x9F9CD2DC;

// The picture node of a guild-tournament scan point for the own guild: "ForceRed" for the
// match's second guild, "ForceBlue" for its first; null for a player of neither (or none).
const char* ScanMarkSpriteName();

// An NPC on the map by its actor handle, with the rectangle its quest icons must stay in.
// On the full map it carries the four quest-state icons over it, a highlight while the
// mouse is on it, and a click walks the player to the NPC.
class NpcMarkWin : public MiniMapMarkWin {
public:
    static constexpr int kIconCount = 4;
    static NpcMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    // With the icons (four sprite data, or null for none) and the highlight (or null).
    static NpcMarkWin* New(float x, float y, RkSprData* pkData, RkSprData* const* ppIcons,
                           NiNode* pkParent, RkSprData* pkHighlight);
    virtual bool CreateEx(float x, float y, RkSprData* pkData, RkSprData* const* ppIcons,
                          NiNode* pkParent, RkSprData* pkHighlight);
    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // The icon (0-3) of a quest marker kind: 6 -> 0; 4, 5, 20 -> 1; 8 -> 2; 9 -> 3; else -1.
    static int QuestIcon(std::int32_t iKind);

    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetClipRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        m_aiClip[0] = l;
        m_aiClip[1] = t;
        m_aiClip[2] = r;
        m_aiClip[3] = b;
        m_bClipSet = true;
    }
    bool IsClipSet() const { return m_bClipSet; }
    // Whether the rectangle (window coordinates of the mark's parent) lies strictly inside
    // the clip rectangle; always true while none is set.
    bool IsInsideClip(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) const;
    bool HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) override;
    RkWinSpr* GetIcon(int i) const { return m_apIcons[static_cast<std::size_t>(i & 3)]; }
    RkWinSpr* GetHighlight() const { return m_pkHighlight; }

private:
    std::uint16_t m_usHandle = 0xFFFF;
    std::int32_t m_aiClip[4] = {};
    bool m_bClipSet = false;
    std::array<RkWinSpr*, kIconCount> m_apIcons{};
    RkWinSpr* m_pkHighlight = nullptr;
};

// A party or expedition member by name; the member's record gives its place while its
// actor is out of sight.
class PartyMarkWin : public MiniMapMarkWin {
public:
    static PartyMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    void SetMember(const CharName& kName) { m_kName = kName; }
    const CharName& GetMember() const { return m_kName; }

private:
    CharName m_kName{};
};

class RaidMarkWin : public PartyMarkWin {
public:
    static RaidMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
};

class GTIScanMarkWin : public MiniMapMarkWin {
public:
    static GTIScanMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    void SetPoint(std::uint32_t x, std::uint32_t y) {
        m_uiX = x;
        m_uiY = y;
    }
    std::uint32_t GetPointX() const { return m_uiX; }
    std::uint32_t GetPointY() const { return m_uiY; }

private:
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
};

class KQTeamMarkWin : public MiniMapMarkWin {
public:
    static KQTeamMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    std::uint16_t GetHandle() const { return m_usHandle; }

private:
    std::uint16_t m_usHandle = 0xFFFF;
};

// A fixed point that disappears after its time.
class MapMarkWin : public MiniMapMarkWin {
public:
    static MapMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    void SetPoint(float x, float y) {
        m_fX = x;
        m_fY = y;
    }
    float GetPointX() const { return m_fX; }
    float GetPointY() const { return m_fY; }
    void SetExpiry(double dTime) { m_dExpiry = dTime; }
    double GetExpiry() const { return m_dExpiry; }
    bool IsExpired(double dTime) const { return dTime > m_dExpiry; }

private:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    double m_dExpiry = 0.0;
};

// A tracked quest's target on the full map: the quest and the monster it marks and the
// monster's place. A ring beside it (in the mark's parent, so it may be larger than the
// mark) shows while the mouse is on the mark; a click walks the player to the monster's
// first place.
class QuestHelperMarkWin : public MiniMapMarkWin {
public:
    static QuestHelperMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent,
                                   RkSprData* pkHighlight);
    virtual bool CreateEx(float x, float y, RkSprData* pkData, NiNode* pkParent, RkSprData* pkHighlight);
    void ProcessInput(bool& bTook) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnClose() override;
    void OnDestroy() override;

    void SetQuest(std::uint16_t usQuest) { m_usQuest = usQuest; }
    std::uint16_t GetQuest() const { return m_usQuest; }
    void SetMob(std::uint16_t usMob) { m_usMob = usMob; }
    std::uint16_t GetMob() const { return m_usMob; }
    void SetPoint(float x, float y) {
        m_fX = x;
        m_fY = y;
    }
    float GetPointX() const { return m_fX; }
    float GetPointY() const { return m_fY; }
    RkWinSpr* GetHighlight() const { return m_pkHighlight; }

private:
    void DropHighlight();

    std::uint16_t m_usQuest = 0xFFFF;
    std::uint16_t m_usMob = 0xFFFF;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    RkWinSpr* m_pkHighlight = nullptr;
};

// The area where a tracked quest's monster lives: a picture of its own sprite data (it is
// stretched to the area), whose top-left corner is the mark's position.
class MobAreaMarkWin : public MiniMapMarkWin {
public:
    static MobAreaMarkWin* New(float x, float y, RkSprData* pkData, NiNode* pkParent);
    // The mark and its picture take the size; the picture starts at the mark's position.
    void SetAreaSize(std::int32_t w, std::int32_t h);

    void SetQuest(std::uint16_t usQuest) { m_usQuest = usQuest; }
    std::uint16_t GetQuest() const { return m_usQuest; }
    void SetMob(std::uint16_t usMob) { m_usMob = usMob; }
    std::uint16_t GetMob() const { return m_usMob; }
    void SetPoint(float x, float y) {
        m_fX = x;
        m_fY = y;
    }
    float GetPointX() const { return m_fX; }
    float GetPointY() const { return m_fY; }

private:
    std::uint16_t m_usQuest = 0xFFFF;
    std::uint16_t m_usMob = 0xFFFF;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};
