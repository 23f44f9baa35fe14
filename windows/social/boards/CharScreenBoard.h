#pragma once
// The text that floats over a character: its name, its title left of the name and its
// guild line above, with the guild's emblem left of the guild line in the large style.
// The board stands at the screen projection of the character's name-board point, fades
// out between 700 and 1,000 units from the camera and declares itself stale when what it
// shows no longer matches the character, so that the manager builds it again.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "ui/GuildEmblemIcon.h"
#include "windows/social/boards/ScreenBoardGeometry.h"

#include <cstdint>
#include <memory>
#include <string>

class Char;
class NiCamera;
class ScreenBoardManager;

// The character of a handle in the character manager; null when none.
Char* FindBoardChar(std::uint16_t usHandle);
// The ground point of a dropped item; bFound false (and the origin) when none has the handle.
NiPoint3 GetDropItemBoardPoint(std::uint16_t usHandle, bool& bFound);
// Where a box over a character stands this frame: the character's name-board point raised
// by 3 units, projected through the camera (pixels, y down, and a depth), and the box's
// alpha by the distance. Gone: no character, or beyond 1,000 units; behind: not in front
// of the camera.
struct BoardAnchor {
    enum State { kGone, kBehind, kShown };
    State m_eState = kGone;
    const Char* m_pkChar = nullptr;
    NiPoint3 m_kWorld;
    NiPoint3 m_kScreen;
    float m_fAlpha = 0.0f;
};
BoardAnchor ProjectOverChar(const ScreenBoardManager& kOwner, std::uint16_t usHandle,
                            const NiCamera* pkCamera);
// The alpha of a board at a distance from the camera: whole within 700 units, fading out
// to 1,000 and gone beyond.
float BoardFadeAlpha(float fDistance);

class CharScreenBoardBase {
public:
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    static constexpr float kFadeStart = 700.0f;
    static constexpr float kFadeEnd = 1000.0f;
    // The large style stands higher, the main character's board higher again.
    static constexpr float kLargeStyleLift = 15.0f;
    static constexpr float kMainCharLift = 8.0f;

    explicit CharScreenBoardBase(ScreenBoardManager& kOwner) : m_kOwner(kOwner) {}
    // The node leaves the manager's root.
    virtual ~CharScreenBoardBase();
    CharScreenBoardBase(const CharScreenBoardBase&) = delete;
    CharScreenBoardBase& operator=(const CharScreenBoardBase&) = delete;

    virtual bool Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) = 0;
    virtual void Update(float fTime, const NiCamera* pkCamera) = 0;
    virtual bool IsValid() const = 0;
    virtual void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }

    std::uint16_t GetHandle() const { return m_usHandle; }
    // The node every quad of the board hangs under; the manager attaches it.
    NiNode* GetNode() const { return m_spNode; }
    // The projected anchor of the last frame (pixels, y down) and its depth.
    const NiPoint3& GetScreenPoint() const { return m_kScreenPoint; }
    bool IsShown() const { return m_bShown; }
    float GetScale() const { return m_fScale; }
    float GetAlpha() const { return m_fAlpha; }

protected:
    // Projects the anchor and places the board; false (hidden) behind the camera, for a
    // mover and for a rider of a seat that is not active.
    bool PlaceOnScreen(const NiPoint3& kAnchor, const NiCamera* pkCamera);
    void FadeByDistance(const NiPoint3& kPoint, const NiCamera* pkCamera);
    // The node culled until the next placing.
    void Hide();
    // The node's transforms at the time while it shows, when no root's pass gives them.
    void UpdateNode(float fTime);
    // A new empty node in place of the old one (which leaves the owner's root).
    void NewNode();
    // Hangs the line's quad under the node.
    void AttachLine(const ScreenBoardGeometry* pkLine);
    // A line on the cache in the manager's style.
    std::unique_ptr<ScreenBoardGeometry> MakeLine(ScreenBoardTexture& kCache,
                                                  const BoardLineDesc& kDesc) const;

    ScreenBoardManager& m_kOwner;
    // A board over a character hides while the character drives a mover or rides an
    // inactive seat; other boards share handles with no character.
    bool m_bOverChar = true;
    NiNodePtr m_spNode;
    std::uint16_t m_usHandle = kNoHandle;
    NiPoint3 m_kScreenPoint;
    bool m_bShown = false;
    float m_fScale = 1.0f;
    float m_fAlpha = 1.0f;
};

class CharScreenBoardUserChar : public CharScreenBoardBase {
public:
    static constexpr std::uint32_t kDisguisedNameText = 0x93B1FCE9; // TextData
    static constexpr std::uint32_t kAcademyText = 0x86A3E3E4;       // TextData
    static constexpr float kEmblemSize = 32.0f;
    static constexpr float kEmblemGap = 3.0f;
    // The emblem number that shows no emblem.
    static constexpr std::uint8_t kNoEmblemNumber = 255;

    using CharScreenBoardBase::CharScreenBoardBase;

    bool Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) override;
    void Update(float fTime, const NiCamera* pkCamera) override;
    bool IsValid() const override;
    void SetAlpha(float fAlpha) override;
    bool HasTextChanged() const;
    bool HasColorChanged() const;

    const ScreenBoardGeometry* GetNameLine() const { return m_spName.get(); }
    const ScreenBoardGeometry* GetTitleLine() const { return m_spTitle.get(); }
    const ScreenBoardGeometry* GetGuildLine() const { return m_spGuild.get(); }
    bool HasEmblemIcon() const { return m_bEmblemIcon; }
    // The emblem drawn left of the guild line (the large style; null otherwise).
    const GuildEmblemIcon* GetEmblemIcon() const { return m_spEmblem; }
    std::uint8_t GetEmblemNumber() const { return m_ucEmblemNumber; }
    std::uint8_t GetEmblemFrame() const { return m_ucEmblemFrame; }
    // The emblem's square on the screen where it was placed last; false while the board
    // shows no emblem (the small style, none known, emblem 255, hidden).
    bool GetEmblemRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const;

    // What the board shows of a character, as it would build it now.
    static std::string GetDisplayName(const Char& kChar);
    static std::string GetTitleText(const Char& kChar);
    // Empty while the guild's name is unknown (it is asked for once).
    static std::string GetGuildText(const Char& kChar);
    static std::uint32_t GetNameColor(const Char* pkChar);
    static std::uint32_t GetGuildColor(const Char* pkChar);

private:
    // The emblem's icon left of the guild line, under the board's node.
    void MakeEmblemIcon();
    static bool ShowsTitle(const Char& kChar);
    static bool ShowsGuild(const Char& kChar);
    Char* FindChar() const;

    std::unique_ptr<ScreenBoardGeometry> m_spName;
    std::unique_ptr<ScreenBoardGeometry> m_spTitle;
    std::unique_ptr<ScreenBoardGeometry> m_spGuild;
    GuildEmblemIconPtr m_spEmblem;
    bool m_bEmblemKnown = false;
    bool m_bEmblemIcon = false;
    // Built before the guild's name or emblem was known: the board is stale again only
    // once the name cache has taken something new (or the guild changed), not every frame.
    bool m_bWaitingForGuild = false;
    std::uint32_t m_uiGuildRevision = 0;
    std::uint32_t m_uiBuiltGuild = 0;
    std::uint8_t m_ucEmblemNumber = kNoEmblemNumber;
    std::uint8_t m_ucEmblemFrame = 0;
    // The emblem's top-left relative to the board, before the board's scale.
    float m_fEmblemX = 0.0f;
    float m_fEmblemY = 0.0f;
};

// The name of a dropped item, coloured by the item's grade.
class CharScreenBoardDropItem : public CharScreenBoardBase {
public:
    // Items stand this far below their names.
    static constexpr float kNameRaise = 12.0f;
    // The colour of an item that has no item row.
    static constexpr std::uint32_t kUnknownItemColour = 0x0032F3FF; // RGB 255, 243, 50

    using CharScreenBoardBase::CharScreenBoardBase;

    bool Create(std::uint16_t usHandle, ScreenBoardTexture& kCache) override;
    void Update(float fTime, const NiCamera* pkCamera) override;
    bool IsValid() const override;
    void SetAlpha(float fAlpha) override;

    const ScreenBoardGeometry* GetNameLine() const { return m_spName.get(); }
    // The colour of an item grade (the grade value of its item row).
    static std::uint32_t GetGradeColor(std::int32_t iGrade);

private:
    std::unique_ptr<ScreenBoardGeometry> m_spName;
};
